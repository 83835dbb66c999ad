/*
 * Scores how alike two items are and lists a database's items most like a given one. The score is
 * a base built from word-list overlaps between keywords and lower-cased title words, plus a bonus
 * for shared type, folder, recent change, priority and start. OrgFindSimilarItems keeps an item
 * only when its base exceeds kOrgSimilarThreshold and adds the bonus afterwards, so the bonus
 * alone never qualifies an item.
 */
#include "links/similarity.h"

#include "base/shell_sort.h"
#include "links/stop_words.h"
#include "store/document.h"
#include "store/folder_path.h"

#include <QElapsedTimer>
#include <cmath>
#include <mutex>

namespace {
constexpr int kMinWordLength = 3;

double Base(const QStringList& keywordsX, const QStringList& titleX, const QStringList& keywordsY,
            const QStringList& titleY) {
    // Keyword-to-keyword counts fully and each title pairing half, so the base runs from 0 to 2.5.
    return OrgWordListSimilarity(keywordsX, keywordsY) + 0.5 * OrgWordListSimilarity(titleX, titleY) +
           0.5 * OrgWordListSimilarity(titleX, keywordsY) + 0.5 * OrgWordListSimilarity(keywordsX, titleY);
}

double RecencyBonus(const COrgDateTime& x, const COrgDateTime& y) {
    if (!x.IsValid() || !y.IsValid())
        return 0.0;
    // Whole hours toward zero, after half a second is added in the direction of the difference.
    const double seconds = (y.GetDouble() - x.GetDouble()) * 86400.0;
    const double hours = std::fabs(std::trunc((seconds + (seconds < 0 ? -0.5 : 0.5)) / 3600.0));
    if (hours < 5)
        return 0.08;
    if (hours < 24)
        return 0.05;
    if (hours < 168)
        return 0.01;
    return 0.0;
}

bool SameStart(const COrgDateTime& a, const COrgDateTime& b) {
    // Two empty dates count as the same start; otherwise both must be valid and exactly equal.
    if (a.IsEmptyDate() && b.IsEmptyDate())
        return true;
    return a.IsValid() && b.IsValid() && a.GetDouble() == b.GetDouble();
}
} // namespace

// With partial matching, a = {"meeting", "plan"} and b = {"meetings"} score 0.5 because "meeting"
// is contained in "meetings", while "plan" scores nothing; 0.5 / 2 gives 0.25, provided "meetings"
// is not a stop word.
double OrgWordListSimilarity(const QStringList& a, const QStringList& b, bool partial) {
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    double score = 0.0;
    for (const QString& wordA : a) {
        if (wordA.size() < kMinWordLength)
            continue;
        for (const QString& wordB : b) {
            if (wordB == wordA) {
                if (!OrgIsStopWord(wordB))
                    score += 1.0;
            } else if (partial && wordB.size() >= kMinWordLength &&
                       (wordA.contains(wordB) || wordB.contains(wordA)) && !OrgIsStopWord(wordB)) {
                score += 0.5;
            }
        }
    }
    if (score == 0.0)
        return 0.0;
    return std::min(1.0, score / static_cast<double>(std::max(a.size(), b.size())));
}

QStringList OrgTitleWords(const QString& title) {
    // Only spaces split words; punctuation stays attached, so "plan," and "plan" differ.
    return title.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

double OrgSimilarityBase(const COrgItem& x, const COrgItem& y) {
    return Base(x.GetKeywords(), OrgTitleWords(x.GetTitle()), y.GetKeywords(), OrgTitleWords(y.GetTitle()));
}

double OrgSimilarityBonus(const COrgItem& x, const COrgItem& y) {
    double bonus = 0.0;
    const bool sameType = x.GetType() == y.GetType();
    if (sameType)
        bonus += 0.1;
    // Only x's first folder is compared, against all of y's, and the folder bonus counts once; the
    // whole bonus tops out at 0.54.
    if (!x.GetFolders().isEmpty()) {
        const QString& first = x.GetFolders().first();
        for (const QString& folder : y.GetFolders()) {
            if (OrgFolderPathsEqual(folder, first)) {
                bonus += 0.3;
                break;
            }
        }
    }
    bonus += RecencyBonus(x.GetModified(), y.GetModified());
    if (sameType && (x.GetType() == OrgItemTask || x.GetType() == OrgItemToDo)) {
        if (x.GetPriority() == y.GetPriority())
            bonus += 0.03;
        if (x.GetType() == OrgItemTask && SameStart(x.GetTaskStart(), y.GetTaskStart()))
            bonus += 0.03;
    }
    return bonus;
}

COrgRelationList OrgFindSimilarItems(const COrgItem& x, int budgetMs, COrgDocument* docArg) {
    QElapsedTimer clock;
    clock.start();
    COrgRelationList rows;
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    const QStringList titleX = OrgTitleWords(x.GetTitle());
    const QStringList& keywordsX = x.GetKeywords();
    {
        std::lock_guard guard(doc->Lock());
        for (int i = 0; i < doc->GetItemCount(); ++i) {
            const COrgItem& y = doc->GetItemAt(i);
            if (y.GetGuid().compare(x.GetGuid(), Qt::CaseInsensitive) != 0) {
                const double base = Base(keywordsX, titleX, y.GetKeywords(), OrgTitleWords(y.GetTitle()));
                if (base > kOrgSimilarThreshold) {
                    COrgRelation row;
                    row.kind = OrgRelationSimilar;
                    row.target = y.GetGuid();
                    row.title = y.GetTitle();
                    row.score = base + OrgSimilarityBonus(x, y);
                    rows.append(row);
                }
            }
            // The budget is checked after each candidate, including the item itself; a budget of 0
            // or less never stops the scan.
            if (budgetMs > 0 && clock.elapsed() > budgetMs)
                break;
        }
    }
    // The comparator returns 1 when a has the lower score, which ranks higher scores first; ties
    // compare as 0.
    OrgShellSort(rows, [](const COrgRelation& a, const COrgRelation& b) {
        return a.score < b.score ? 1 : (a.score > b.score ? -1 : 0);
    });
    return rows;
}

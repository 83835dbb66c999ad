#include "finding/quick_search.h"

#include "finding/search_index.h"
#include "finding/text_match.h"
#include "platform/desktop.h"
#include "store/document.h"

#include <QElapsedTimer>
#include <algorithm>
#include <mutex>

namespace {
// What the passes of one search know of an item.
constexpr char kUnseen = 0;
constexpr char kNoMatch = 1;           // scored 0 with its note read
constexpr char kNoMatchUnreadNote = 2; // scored 0 after the note budget ran out
constexpr char kListed = 3;

// The clock is read once every so many items: often enough for the budget, rarely enough not to
// cost more than the items themselves.
constexpr int kClockStride = 32;

// 1 when text holds the whole query, 0.5 when it holds every word, else 0.
double TextScore(const QString& text, const SOrgQuickQuery& query) {
    if (OrgLowerContains(text, query.text))
        return 1.0;
    // A query of one word was just looked for.
    if (query.words.size() == 1 && query.words.first() == query.text)
        return 0.0;
    for (const QString& word : query.words) {
        if (!OrgLowerContains(text, word))
            return 0.0;
    }
    return 0.5;
}

QString EntryText(const COrgItem& item, bool outOfScope) {
    QString text = item.GetTitle();
    if (text.size() > kOrgQuickSearchTitleLength)
        text = text.left(kOrgQuickSearchTitleLength) + QStringLiteral("...");
    if (outOfScope)
        text += QStringLiteral("  [") + OrgItemTypeDisplayName(item.GetType()) + QLatin1Char(']');
    return text;
}
} // namespace

double OrgQuickSearchKeywordScore(const QStringList& keywords, const SOrgQuickQuery& query, bool partial) {
    if (keywords.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (const QString& word : query.words) {
        for (const QString& keyword : keywords) {
            if (OrgLowerEquals(keyword, word)) {
                sum += 1.0;
                break;
            }
            if (partial && OrgLowerContains(keyword, word))
                sum += 0.5;
        }
    }
    return qMin(1.0, sum / query.words.size());
}

SOrgQuickQuery::SOrgQuickQuery(const QString& typed) : text(typed.toLower()), words(OrgSplitWords(text)) {
    for (const QString& word : words)
        numbersMatter = numbersMatter || OrgMayOccurInNumberText(word);
}

double OrgQuickSearchScore(const COrgItem& item, const SOrgQuickQuery& query,
                           const SOrgQuickScoring& scoring) {
    if (query.words.isEmpty())
        return 0.0;
    if (const double title = TextScore(item.GetTitle(), query))
        return title;
    if (const double keywords = OrgQuickSearchKeywordScore(item.GetKeywords(), query, scoring.partialWords))
        return keywords;

    const COrgVarSet& vars = item.Vars();
    // Which words some variable holds, for the weak score of a one-type pass.
    std::vector<char> wordFound(scoring.oneType ? query.words.size() : 0, 0);
    for (int i = 0; i < vars.GetCount(); ++i) {
        const COrgVar& var = vars.GetAt(i);
        if (!query.numbersMatter && (var.GetType() == OrgVarDouble || var.GetType() == OrgVarInt64))
            continue;
        const QString value = var.ToText();
        if (value.isEmpty())
            continue;
        if (OrgLowerContains(value, query.text))
            return 0.2;
        for (size_t w = 0; w < wordFound.size(); ++w) {
            if (!wordFound[w] && OrgLowerContains(value, query.words[static_cast<qsizetype>(w)]))
                wordFound[w] = 1;
        }
    }
    if (scoring.notes) {
        if (const double note = TextScore(item.GetPlainText(), query))
            return note;
    }
    // The weakest evidence comes last, so that it never hides a note that holds the text.
    if (scoring.oneType && std::find(wordFound.begin(), wordFound.end(), 0) == wordFound.end())
        return 0.01;
    return 0.0;
}

void COrgQuickSearch::SetScope(const QString& folderPath, int itemType) {
    m_folder = folderPath.isEmpty() ? QStringLiteral("\\") : folderPath;
    m_type = itemType;
}

void COrgQuickSearch::Search(const QString& typed, COrgDocument* doc) {
    m_results.clear();
    m_separator = -1;
    const SOrgQuickQuery query(typed);
    doc = OrgDocOrCurrent(doc);
    if (query.words.isEmpty() || !doc)
        return;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    if (!m_useIndex) {
        RunPasses(*doc, query, nullptr, nullptr, -1);
        return;
    }
    if (m_plainReads > 0 && RunPasses(*doc, query, nullptr, nullptr, m_plainReads))
        return;

    // An item scores only with every word of the query in its title, its variables or its note,
    // or with a keyword equal to a word (in the partial pass, holding one). The index names the
    // items where that may be, and the passes read only those: a keystroke of a word found
    // nowhere reads no item at all.
    std::optional<std::vector<char>> mayScore;
    std::optional<std::vector<char>> mayScorePartly;
    const std::shared_ptr<COrgSearchIndex> index = COrgSearchIndex::For(*doc);
    if (const std::optional<std::vector<char>> allWords = index->MayContainAll(query.words)) {
        mayScore = index->KeywordMatches(query.words, false);
        mayScorePartly = index->KeywordMatches(query.words, true);
        for (size_t i = 0; i < mayScore->size(); ++i) {
            (*mayScore)[i] = (*mayScore)[i] | (*allWords)[i];
            (*mayScorePartly)[i] = (*mayScorePartly)[i] | (*mayScore)[i];
        }
    }
    RunPasses(*doc, query, mayScore ? &*mayScore : nullptr, mayScorePartly ? &*mayScorePartly : nullptr, -1);
}

bool COrgQuickSearch::RunPasses(const COrgDocument& doc, const SOrgQuickQuery& query,
                                const std::vector<char>* mayScore, const std::vector<char>* mayScorePartly,
                                int reads) {
    m_results.clear();
    m_separator = -1;
    std::vector<char> seen(static_cast<size_t>(doc.GetItemCount()), kUnseen);

    SOrgQuickScoring scoring;
    scoring.oneType = m_type != 0;
    if (!Pass(doc, query, scoring, true, kOrgQuickSearchScopeCap, 0, seen, mayScore, reads))
        return false;

    if (m_results.size() >= static_cast<size_t>(kOrgQuickSearchEverywhereBelow))
        return true;
    m_separator = static_cast<int>(m_results.size());
    scoring.oneType = false;
    if (!Pass(doc, query, scoring, false, kOrgQuickSearchEverywhereCap, m_separator, seen, mayScore, reads))
        return false;

    if (m_results.size() >= static_cast<size_t>(kOrgQuickSearchPartialBelow))
        return true;
    scoring.partialWords = true;
    return Pass(doc, query, scoring, false, kOrgQuickSearchPartialCap, m_separator, seen, mayScorePartly,
                reads);
}

bool COrgQuickSearch::Pass(const COrgDocument& doc, const SOrgQuickQuery& query, SOrgQuickScoring scoring,
                           bool scoped, int cap, int segmentStart, std::vector<char>& seen,
                           const std::vector<char>* mayMatch, int& reads) {
    QElapsedTimer timer;
    timer.start();
    int added = 0;
    int scored = 0;
    for (int i = 0; i < doc.GetItemCount() && added < cap; ++i) {
        if (seen[i] == kListed)
            continue;
        if (mayMatch && !(*mayMatch)[i]) {
            seen[i] = kNoMatch;
            continue;
        }
        const COrgItem& item = doc.GetItemAt(i);
        if (scoped && ((m_type != 0 && item.GetType() != m_type) || !OrgItemIsInFolder(item, m_folder, true)))
            continue;
        // Read to the end by an earlier pass and found wanting: only what this pass adds, the
        // keywords that merely contain a word, can change that (a pass over every type has no
        // weak variable score to lose).
        if (seen[i] == kNoMatch && !scoring.partialWords)
            continue;
        if (reads == 0)
            return false;
        if (reads > 0)
            --reads;
        double score = 0.0;
        if (seen[i] == kNoMatch) {
            score = OrgQuickSearchKeywordScore(item.GetKeywords(), query, true);
        } else {
            if (scoring.notes && scored++ % kClockStride == 0)
                scoring.notes = timer.elapsed() < m_noteBudgetMs;
            score = OrgQuickSearchScore(item, query, scoring);
        }
        if (score <= 0.0) {
            seen[i] = scoring.notes ? kNoMatch : kNoMatchUnreadNote;
            continue;
        }
        // After the results that score as much or more: equal scores keep the store's order.
        auto place = m_results.begin() + segmentStart;
        while (place != m_results.end() && place->score >= score)
            ++place;
        m_results.insert(place, {item.GetGuid(), EntryText(item, !scoped), score, !scoped});
        seen[i] = kListed;
        ++added;
    }
    return true;
}

int COrgQuickSearch::SeparatorPosition() const {
    return m_separator >= 0 && m_separator < static_cast<int>(m_results.size()) ? m_separator : -1;
}

QStringList COrgQuickSearch::EntryTexts() const {
    QStringList texts;
    const int separator = SeparatorPosition();
    for (int i = 0; i < static_cast<int>(m_results.size()); ++i) {
        if (i == separator)
            texts << kOrgQuickSearchSeparator;
        texts << m_results[i].text;
    }
    return texts;
}

QString COrgQuickSearch::EntryGuid(int entry) const {
    const int separator = SeparatorPosition();
    if (separator >= 0) {
        if (entry == separator)
            return QString();
        if (entry > separator)
            --entry;
    }
    return entry >= 0 && entry < static_cast<int>(m_results.size()) ? m_results[entry].guid : QString();
}

bool COrgQuickSearch::Choose(int entry) const {
    const QString guid = EntryGuid(entry);
    COrgMainWindow* window = OrgMainWindow();
    if (guid.isEmpty() || !window)
        return false;
    window->LocateItem(guid);
    window->OpenItemEditor(guid);
    return true;
}

void COrgQuickSearch::FocusGained() {
    if (COrgMainWindow* window = OrgMainWindow())
        window->SetAdvisorText(kOrgQuickSearchHint);
}

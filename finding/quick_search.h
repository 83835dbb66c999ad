#pragma once
// The quick search of the main window's toolbar without its combo box: on every change of the
// typed text it lists matching items ranked by relevance, first those of the current tab in the
// current folder, then, when those are few, items from anywhere after a separator entry.

#include <QString>
#include <QStringList>
#include <vector>

class COrgDocument;
class COrgItem;

// Written to the advisor window when the box gets the focus.
inline const QString kOrgQuickSearchHint = QStringLiteral("Quick search: simply start entering words.\r\n");
// The entry that stands between the results of the current scope and the others.
inline const QString kOrgQuickSearchSeparator = QStringLiteral(" -- Out of current scope :");

// The caps of the three passes, the count below which the next pass runs, and the time the notes
// of one pass may take.
inline constexpr int kOrgQuickSearchScopeCap = 30;
inline constexpr int kOrgQuickSearchEverywhereCap = 30;
inline constexpr int kOrgQuickSearchPartialCap = 10;
inline constexpr int kOrgQuickSearchEverywhereBelow = 10;
inline constexpr int kOrgQuickSearchPartialBelow = 3;
inline constexpr qint64 kOrgQuickSearchNoteBudgetMs = 1500;
// Items a search reads before it asks the word index instead: a common word fills the list from
// the first few items, sooner than the index could name them.
inline constexpr int kOrgQuickSearchPlainReads = 256;
// Titles longer than this are cut and "..." appended.
inline constexpr int kOrgQuickSearchTitleLength = 50;

// A query: the typed text lower-cased, and its words (split at blanks).
struct SOrgQuickQuery {
    explicit SOrgQuickQuery(const QString& typed);
    QString text;
    QStringList words;
    // Some word could occur in a number's display text (else number variables are skipped).
    bool numbersMatter = false;
};

// How one pass scores.
struct SOrgQuickScoring {
    bool partialWords = false; // keywords that contain a word count half
    bool oneType = false;      // the pass is limited to one item type
    bool notes = true;         // the note may still be read (the pass is within its budget)
};

// The relevance of an item, 0 when it does not match. The first test that gives more than 0
// decides: the title (1 for the whole text, 0.5 for every word), the keywords (1 for each word a
// keyword equals, and in the partial pass 0.5 for each keyword containing it, over the number of
// words, at most 1), the item's variables (0.2 when one contains the whole text), the note scored
// like the title, and last, in a pass limited to one type, 0.01 when the variables together hold
// every word.
double OrgQuickSearchScore(const COrgItem& item, const SOrgQuickQuery& query,
                           const SOrgQuickScoring& scoring);

// The keyword part of the score alone.
double OrgQuickSearchKeywordScore(const QStringList& keywords, const SOrgQuickQuery& query,
                                  bool partialWords);

struct SOrgQuickSearchResult {
    QString guid;
    QString text; // the entry's text: the title, cut, with the type after the separator
    double score = 0.0;
    bool outOfScope = false;
};

class COrgQuickSearch {
public:
    // The current folder and the current tab's item type (0: every type); set by the main window.
    void SetScope(const QString& folderPath, int itemType);
    const QString& ScopeFolder() const { return m_folder; }
    int ScopeType() const { return m_type; }

    // How long the notes of one pass may be read.
    void SetNoteBudgetMs(qint64 ms) { m_noteBudgetMs = ms; }
    // Whether the document's word index may skip the items that cannot match (on by default);
    // off, every item is read, which finds the same.
    void SetUseIndex(bool use) { m_useIndex = use; }
    // How many items a search reads before it asks the index (0: it asks at once).
    void SetPlainReads(int reads) { m_plainReads = reads; }

    // The text changed: the results are found again. A text without words lists nothing.
    void Search(const QString& typed, COrgDocument* doc = nullptr);

    const std::vector<SOrgQuickSearchResult>& Results() const { return m_results; }
    // The index of the first out-of-scope result; -1 when none was found.
    int SeparatorPosition() const;

    // The drop-down's entries: the results' texts with the separator entry in its place.
    QStringList EntryTexts() const;
    // The item behind an entry; empty for the separator and outside the list.
    QString EntryGuid(int entry) const;
    // Choosing an entry: the main window locates the item and opens it. False for the separator.
    bool Choose(int entry) const;
    // The box got the focus: the hint goes to the advisor.
    static void FocusGained();

private:
    // The three passes. mayScore and mayScorePartly, when given, mark (by index) the only items
    // that can score in the exact passes and in the partial one. reads: how many items may be
    // read (-1: any number); false when they ran out before the search was done.
    bool RunPasses(const COrgDocument& doc, const SOrgQuickQuery& query, const std::vector<char>* mayScore,
                   const std::vector<char>* mayScorePartly, int reads);
    // One pass over the items: adds at most cap new results, ordered by descending score from
    // segmentStart on. listed marks the items (by index) already in the list. mayMatch, when
    // given, marks the only items that can score in this pass; the others count as read and
    // found wanting. False when reads ran out.
    bool Pass(const COrgDocument& doc, const SOrgQuickQuery& query, SOrgQuickScoring scoring, bool scoped,
              int cap, int segmentStart, std::vector<char>& listed, const std::vector<char>* mayMatch,
              int& reads);

    QString m_folder = QStringLiteral("\\");
    int m_type = 0;
    qint64 m_noteBudgetMs = kOrgQuickSearchNoteBudgetMs;
    bool m_useIndex = true;
    int m_plainReads = kOrgQuickSearchPlainReads;
    std::vector<SOrgQuickSearchResult> m_results;
    int m_separator = -1;
};

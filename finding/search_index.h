#pragma once
// Which items could hold a text, without reading them: every item's searchable text (title,
// keywords, the display texts of all its variables, the note's plain text), lower-cased and cut
// into words, with a list of the items that hold each distinct word. A lower-cased text that
// occurs in one of those texts has each of its words inside a word of it, so an item none of
// whose words contains them cannot match; the finding tools read only the others, with their
// usual tests, and so find exactly what reading every item finds.
//
// Words here are runs of ASCII letters and digits and of any character beyond ASCII; every other
// character separates them, in the texts and in the needles alike.
//
// The index follows the items by their revisions: an item whose revision changed is read again
// before the next question, one whose revision was seen before (a copy, or an item moved in the
// array) is recognised without reading it.

#include "finding/keyword_table.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class COrgDocument;
class COrgItem;

class COrgSearchIndex {
public:
    // The index of doc, brought up to date with its items. The caller holds the document lock
    // while it uses the index. The indexes of the last two documents asked about are kept.
    static std::shared_ptr<COrgSearchIndex> For(const COrgDocument& doc);
    // Drops every kept index (their memory), e.g. when a database closes.
    static void ReleaseAll();
    // Reads up to maxItems of doc's items that its index has not seen yet, so that the first
    // search on a large database finds the index made (the program spreads this over idle
    // moments after opening). True when every item is in. The caller holds the document lock.
    static bool Prepare(const COrgDocument& doc, int maxItems);

    // Per item index: whether the item may contain the lower-cased needle (in one of its
    // searchable texts). Empty when the index cannot narrow the search: a needle without a word
    // character, or one whose words are so common that reading the items is as quick.
    std::optional<std::vector<char>> MayContain(const QString& loweredNeedle) const;
    // Items that may contain at least one of the needles; empty as above for any of them.
    std::optional<std::vector<char>> MayContainAny(const QStringList& loweredNeedles) const;
    // Items that may contain every one of the needles; needles the index cannot narrow are left
    // out, and empty when none can.
    std::optional<std::vector<char>> MayContainAll(const QStringList& loweredNeedles) const;

    // Per item index: whether one of the item's keywords, lower-cased, equals one of the
    // lower-cased words (or, with contains, holds one of them).
    std::vector<char> KeywordMatches(const QStringList& loweredWords, bool contains) const;

    // About how many bytes the index holds, for the benchmarks.
    size_t MemoryBytes() const;

    // The words of a lower-cased text, as the index cuts them.
    static QStringList Words(const QString& lowered);

    // The keyword table of the items in scope, as OrgCountKeywords counts it (the same entries
    // in the same order), from the keywords, type and folders the index keeps of each item.
    std::vector<SOrgKeywordEntry> CountKeywords(const SOrgFilterScope& scope) const;

    explicit COrgSearchIndex(const COrgDocument& doc) : m_doc(&doc) {}

private:
    // Reads what changed; with a limit, at most that many items. True when nothing is left.
    bool Refresh(int limit = -1);
    static std::shared_ptr<COrgSearchIndex> Kept(const COrgDocument& doc);
    void Rebuild();
    quint32 AddEntry(const COrgItem& item);
    quint32 TokenId(const QChar* begin, qsizetype length);
    // Marks the entries (with mark) whose words contain piece, when they are few enough.
    bool MarkEntries(const QString& piece, int pass, std::vector<int>& marks) const;

    const COrgDocument* m_doc;
    // The distinct words, each followed by a blank, and where each begins.
    QString m_words;
    std::vector<qsizetype> m_wordStart;
    // Open addressing from a word's hash to its id + 1 (0: free).
    std::vector<quint32> m_wordTable;
    // For each word, the entries (one per item content) that hold it, ascending.
    std::vector<std::vector<quint32>> m_postings;
    // For each word, the last entry listed for it.
    std::vector<quint32> m_wordLastEntry;
    // For each entry, the revision it was read from.
    std::vector<quint64> m_entryRevision;
    // For each entry, the item's type, and where its folders and its distinct keywords (in the
    // item's order) begin in the two lists below; the entry after it says where they end.
    std::vector<int> m_entryType;
    std::vector<quint32> m_entryFolderStart = {0};
    std::vector<quint32> m_entryKeywordStart = {0};
    std::vector<quint32> m_entryFolders;
    std::vector<quint32> m_entryKeywords;
    // The distinct folder paths and keywords (exactly as written) the items name.
    QHash<QString, quint32> m_folderIds;
    QStringList m_folderPaths;
    QHash<QString, quint32> m_keywordIds;
    QStringList m_keywords;
    QStringList m_keywordsLower;
    // For each item index, its revision when last seen and its entry.
    std::vector<quint64> m_slotRevision;
    std::vector<quint32> m_slotEntry;
    // Entries by revision, to recognise an item seen before at another index.
    QHash<quint64, quint32> m_entryByRevision;
};

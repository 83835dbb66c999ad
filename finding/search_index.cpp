/*
 * Keeps a word index per document so that searches can skip items that cannot hold a text. Each
 * item's title, keywords, variable texts and note are split into lower-cased words, and each
 * distinct word keeps a posting list of the entries holding it. Entries are keyed by item revision
 * and only dropped by Rebuild. Slots, one per item position, point at the entry for the item's
 * current revision. For and Prepare reach an index through a registry that keeps the two most
 * recently asked documents, and the query methods answer with one flag per slot.
 */
#include "finding/search_index.h"

#include "store/document.h"
#include "store/folder_path.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <mutex>

namespace {
// Digits, ASCII letters and every unit from 0x80 up belong to words, so non-ASCII punctuation
// stays inside a word and a blank never does.
bool IsWordUnit(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
           (unit >= u'A' && unit <= u'Z') || unit >= 0x80;
}

bool IsAscii(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Applies the 64-bit FNV-1a steps over the units, then folds the high bits down, since TokenId
// keeps only the low bits as the slot.
quint64 HashUnits(const QChar* units, qsizetype length) {
    quint64 hash = 14695981039346656037ULL;
    for (qsizetype i = 0; i < length; ++i) {
        hash ^= units[i].unicode();
        hash *= 1099511628211ULL;
    }
    return hash ^ (hash >> 29);
}

// Calls take(begin, length) for each word of text lower-cased (already lower-cased when lower is
// false). ASCII text is folded on the fly; anything else is lower-cased as a whole first, as the
// finding tools' own tests do.
template <typename Take>
void ForEachWord(const QString& text, bool lower, Take&& take) {
    if (text.isEmpty())
        return;
    const bool ascii = IsAscii(text);
    // Only text that is not pure ASCII and still needs lowering gets a lowered copy; the view
    // reads either that copy or the text itself.
    const QString lowered = ascii || !lower ? QString() : text.toLower();
    const QStringView view = ascii || !lower ? QStringView(text) : QStringView(lowered);
    QVarLengthArray<QChar, 128> word;
    for (qsizetype i = 0; i < view.size();) {
        if (!IsWordUnit(view[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < view.size() && IsWordUnit(view[i].unicode()))
            ++i;
        // Non-ASCII words are handed out in place, already lowered as a whole. ASCII words are
        // copied into word with A to Z folded, so "Box" gives "box".
        if (!ascii) {
            take(view.data() + start, i - start);
            continue;
        }
        word.resize(i - start);
        for (qsizetype k = start; k < i; ++k) {
            const char16_t unit = view[k].unicode();
            word[k - start] =
                QChar(unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit);
        }
        take(word.constData(), word.size());
    }
}

// Reading the items costs about this many posting steps per item; past it the index gives up.
constexpr qsizetype kWorkPerItem = 2;
constexpr qsizetype kWorkFloor = 1024;
// Entries of contents no item holds any more, tolerated before the index is built anew.
constexpr size_t kStaleFloor = 4096;
// Documents whose indexes are kept.
constexpr size_t kKeptIndexes = 2;

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::vector<std::shared_ptr<COrgSearchIndex>>& Registry() {
    static std::vector<std::shared_ptr<COrgSearchIndex>> registry;
    return registry;
}
} // namespace

// Refreshes fully before handing the index back, so its slots match the document's current items.
std::shared_ptr<COrgSearchIndex> COrgSearchIndex::For(const COrgDocument& doc) {
    std::shared_ptr<COrgSearchIndex> index = Kept(doc);
    index->Refresh();
    return index;
}

// Indexes at most maxItems new entries, at least one, so each call that returns false has added
// one. The result tells whether the index caught up; false means more calls are needed.
bool COrgSearchIndex::Prepare(const COrgDocument& doc, int maxItems) {
    return Kept(doc)->Refresh(std::max(maxItems, 1));
}

// Moves the document's index to the front of the registry, creating it when absent. It drops the
// last index once more than kKeptIndexes are kept. The lock covers only the registry; the index is
// used outside it.
std::shared_ptr<COrgSearchIndex> COrgSearchIndex::Kept(const COrgDocument& doc) {
    std::shared_ptr<COrgSearchIndex> index;
    {
        std::lock_guard<std::mutex> lock(RegistryLock());
        auto& registry = Registry();
        auto found = std::find_if(registry.begin(), registry.end(),
                                  [&doc](const auto& kept) { return kept->m_doc == &doc; });
        if (found != registry.end()) {
            index = *found;
            registry.erase(found);
        } else {
            // A document at the address of a closed one finds nothing stale here: entries are
            // matched by revision, and revisions are never handed out twice.
            index = std::make_shared<COrgSearchIndex>(doc);
        }
        registry.insert(registry.begin(), index);
        if (registry.size() > kKeptIndexes)
            registry.pop_back();
    }
    return index;
}

// Indexes still held by callers live on through their shared pointers; only the registry lets go
// of them.
void COrgSearchIndex::ReleaseAll() {
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry().clear();
}

QStringList COrgSearchIndex::Words(const QString& lowered) {
    QStringList words;
    ForEachWord(lowered, false,
                [&words](const QChar* begin, qsizetype length) { words << QString(begin, length); });
    return words;
}

// Points each slot at the entry for its item's current revision. A revision that is already
// indexed reuses its entry and does not count as read; a new revision adds an entry that counts
// toward limit. Returns false when limit new entries were added and more remain.
bool COrgSearchIndex::Refresh(int limit) {
    const int count = m_doc->GetItemCount();
    m_slotRevision.resize(static_cast<size_t>(count), 0);
    m_slotEntry.resize(static_cast<size_t>(count), 0);
    int read = 0;
    for (int i = 0; i < count; ++i) {
        const COrgItem& item = m_doc->GetItemAt(i);
        const quint64 revision = item.Revision();
        if (m_slotRevision[i] == revision)
            continue;
        // Slots not reached keep a revision no item has, so the next call takes them up.
        if (limit >= 0 && read == limit)
            return false;
        const auto known = m_entryByRevision.constFind(revision);
        if (known != m_entryByRevision.constEnd()) {
            m_slotEntry[i] = *known;
        } else {
            m_slotEntry[i] = AddEntry(item);
            ++read;
        }
        m_slotRevision[i] = revision;
    }
    // Edits leave stale entries behind. Past twice the item count plus kStaleFloor, e.g. 6096
    // entries for 1000 items, everything is indexed again from empty.
    if (m_entryRevision.size() > 2 * static_cast<size_t>(count) + kStaleFloor)
        Rebuild();
    return true;
}

// Empties every table, the slots included, so the Refresh at its end indexes each item anew. The
// start arrays keep their leading 0, so entry e's folders and keywords lie between start[e] and
// start[e+1].
void COrgSearchIndex::Rebuild() {
    m_words.clear();
    m_wordStart.clear();
    m_wordTable.clear();
    m_postings.clear();
    m_wordLastEntry.clear();
    m_entryRevision.clear();
    m_entryType.clear();
    m_entryFolderStart = {0};
    m_entryKeywordStart = {0};
    m_entryFolders.clear();
    m_entryKeywords.clear();
    m_folderIds.clear();
    m_folderPaths.clear();
    m_keywordIds.clear();
    m_keywords.clear();
    m_keywordsLower.clear();
    m_entryByRevision.clear();
    m_slotRevision.clear();
    m_slotEntry.clear();
    Refresh();
}

// Finds or adds a word's id in an open-addressing table that holds ids plus one, so 0 marks a free
// slot. Words sit back to back in m_words, each followed by a blank, and m_wordStart holds where
// each begins; e.g. "red" and "box" give "red box " with starts 0 and 4.
quint32 COrgSearchIndex::TokenId(const QChar* begin, qsizetype length) {
    // Rebuilt, to a power of two of at least 1024 and of four times the words, once it falls below
    // twice the words. The power of two lets the mask pick the slot.
    if (m_wordTable.size() < 2 * (m_wordStart.size() + 1)) {
        // Grown to twice the words at least, so probes stay short.
        size_t size = 1024;
        while (size < 4 * (m_wordStart.size() + 1))
            size *= 2;
        std::vector<quint32> table(size, 0);
        const size_t mask = table.size() - 1;
        for (size_t id = 0; id < m_wordStart.size(); ++id) {
            const qsizetype start = m_wordStart[id];
            // The end excludes the blank after the word: for "box" above it is 8 - 1 = 7, a length
            // of 3.
            const qsizetype end = (id + 1 < m_wordStart.size() ? m_wordStart[id + 1] : m_words.size()) - 1;
            size_t slot = HashUnits(m_words.constData() + start, end - start) & mask;
            while (table[slot])
                slot = (slot + 1) & mask;
            table[slot] = static_cast<quint32>(id + 1);
        }
        m_wordTable = std::move(table);
    }
    const size_t mask = m_wordTable.size() - 1;
    size_t slot = HashUnits(begin, length) & mask;
    const QStringView word(begin, length);
    while (const quint32 held = m_wordTable[slot]) {
        const size_t id = held - 1;
        const qsizetype start = m_wordStart[id];
        const qsizetype end = (id + 1 < m_wordStart.size() ? m_wordStart[id + 1] : m_words.size()) - 1;
        if (end - start == length && QStringView(m_words).mid(start, length) == word)
            return static_cast<quint32>(id);
        slot = (slot + 1) & mask;
    }
    // A new word gets the next id, an empty posting list and a last entry that no entry has, and
    // it takes the free slot where the probe stopped.
    const quint32 id = static_cast<quint32>(m_wordStart.size());
    m_wordStart.push_back(m_words.size());
    m_words.append(begin, length);
    m_words.append(QLatin1Char(' '));
    m_postings.emplace_back();
    m_wordLastEntry.push_back(std::numeric_limits<quint32>::max());
    m_wordTable[slot] = id + 1;
    return id;
}

// Appends one entry for the item's current revision. Its words feed the postings. Its folders and
// distinct keywords are interned into shared lists and appended as the entry's ranges.
quint32 COrgSearchIndex::AddEntry(const COrgItem& item) {
    const quint32 entry = static_cast<quint32>(m_entryRevision.size());
    // A word the item holds twice is listed once for it: the entry is the last one listed.
    const auto take = [this, entry](const QChar* begin, qsizetype length) {
        const quint32 id = TokenId(begin, length);
        if (m_wordLastEntry[id] != entry) {
            m_wordLastEntry[id] = entry;
            m_postings[id].push_back(entry);
        }
    };
    ForEachWord(item.GetTitle(), true, take);
    for (const QString& keyword : item.GetKeywords())
        ForEachWord(keyword, true, take);
    const COrgVarSet& vars = item.Vars();
    for (int i = 0; i < vars.GetCount(); ++i)
        ForEachWord(vars.GetAt(i).ToText(), true, take);
    ForEachWord(item.GetPlainText(), true, take);

    m_entryRevision.push_back(item.Revision());
    m_entryType.push_back(item.GetType());
    // Returns text's id, adding text at the end of texts when it is new, so each id indexes texts.
    const auto intern = [](QHash<QString, quint32>& ids, QStringList& texts, const QString& text) {
        const auto found = ids.constFind(text);
        if (found != ids.constEnd())
            return *found;
        const quint32 id = static_cast<quint32>(texts.size());
        ids.insert(text, id);
        texts << text;
        return id;
    };
    for (const QString& folder : item.GetFolders())
        m_entryFolders.push_back(intern(m_folderIds, m_folderPaths, folder));
    m_entryFolderStart.push_back(static_cast<quint32>(m_entryFolders.size()));
    const QStringList& keywords = item.GetKeywords();
    for (qsizetype k = 0; k < keywords.size(); ++k) {
        // An item counts once for a keyword it names twice.
        if (keywords.indexOf(keywords[k]) != k)
            continue;
        const quint32 id = intern(m_keywordIds, m_keywords, keywords[k]);
        // Keeps m_keywordsLower parallel to m_keywords: a lowered copy is added only when the
        // keyword was just interned.
        if (id == static_cast<quint32>(m_keywordsLower.size()))
            m_keywordsLower << keywords[k].toLower();
        m_entryKeywords.push_back(id);
    }
    m_entryKeywordStart.push_back(static_cast<quint32>(m_entryKeywords.size()));
    m_entryByRevision.insert(item.Revision(), entry);
    return entry;
}

// Finds piece inside the stored words. For each word that holds it, entries marked pass - 1 move
// to pass, so an entry reaches pass only if every earlier piece was found in it. Pieces hold no
// blanks and each stored word ends with one, so a find never spans two words.
bool COrgSearchIndex::MarkEntries(const QString& piece, int pass, std::vector<int>& marks) const {
    // Work counts the postings read plus one per word. Past 2 per slot plus 1024, e.g. 3024 for
    // 1000 items, false is returned and MayContain gives no answer.
    const qsizetype limit = kWorkPerItem * static_cast<qsizetype>(m_slotEntry.size()) + kWorkFloor;
    qsizetype work = 0;
    const QStringView words(m_words);
    qsizetype from = 0;
    while (from < words.size()) {
        const qsizetype at = words.indexOf(piece, from);
        if (at < 0)
            break;
        // upper_bound finds the last word start not past at, which is the word the find fell in.
        const size_t id = static_cast<size_t>(std::upper_bound(m_wordStart.begin(), m_wordStart.end(), at) -
                                              m_wordStart.begin() - 1);
        const std::vector<quint32>& entries = m_postings[id];
        work += static_cast<qsizetype>(entries.size()) + 1;
        if (work > limit)
            return false;
        for (const quint32 entry : entries) {
            if (marks[entry] == pass - 1)
                marks[entry] = pass;
        }
        // Jumps to the next word, so a word that holds the piece twice is read once.
        from = id + 1 < m_wordStart.size() ? m_wordStart[id + 1] : words.size();
    }
    return true;
}

// Splits the needle into word pieces and flags the slots whose entry holds every piece within its
// words. Returns nullopt when the needle has no words or the work limit was reached.
std::optional<std::vector<char>> COrgSearchIndex::MayContain(const QString& loweredNeedle) const {
    QStringList pieces = Words(loweredNeedle);
    if (pieces.isEmpty())
        return std::nullopt;
    // The longest first: it holds the fewest words, and the others only narrow what it found.
    std::sort(pieces.begin(), pieces.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    pieces.removeDuplicates();
    // Marks start at -1, so the first pass takes any entry that holds the longest piece.
    std::vector<int> marks(m_entryRevision.size(), -1);
    for (int pass = 0; pass < pieces.size(); ++pass) {
        if (!MarkEntries(pieces[pass], pass, marks))
            return std::nullopt;
    }
    // With three pieces, only entries that hold all three end at mark 2.
    const int last = static_cast<int>(pieces.size()) - 1;
    std::vector<char> result(m_slotEntry.size(), 0);
    for (size_t i = 0; i < m_slotEntry.size(); ++i)
        result[i] = marks[m_slotEntry[i]] == last ? 1 : 0;
    return result;
}

// ORs the needles' flags. A needle the index cannot answer makes the whole answer nullopt, since
// any item could then match it.
std::optional<std::vector<char>> COrgSearchIndex::MayContainAny(const QStringList& loweredNeedles) const {
    std::optional<std::vector<char>> result;
    for (const QString& needle : loweredNeedles) {
        std::optional<std::vector<char>> some = MayContain(needle);
        if (!some)
            return std::nullopt;
        if (!result) {
            result = std::move(some);
            continue;
        }
        for (size_t i = 0; i < result->size(); ++i)
            (*result)[i] = (*result)[i] | (*some)[i];
    }
    return result;
}

// ANDs the needles' flags. A needle the index cannot answer is left out, which only widens the
// result; nullopt comes back when no needle could be answered.
std::optional<std::vector<char>> COrgSearchIndex::MayContainAll(const QStringList& loweredNeedles) const {
    std::optional<std::vector<char>> result;
    for (const QString& needle : loweredNeedles) {
        std::optional<std::vector<char>> some = MayContain(needle);
        if (!some)
            continue;
        if (!result) {
            result = std::move(some);
            continue;
        }
        for (size_t i = 0; i < result->size(); ++i)
            (*result)[i] = (*result)[i] & (*some)[i];
    }
    return result;
}

// Counts, for each keyword, the items of the scope's type (0: any) filed in at least one folder in
// scope: at or below the scope folder with subfolders, or equal to it without. Keywords come in
// the order they are first met over the slots. Each keyword counts once per item.
std::vector<SOrgKeywordEntry> COrgSearchIndex::CountKeywords(const SOrgFilterScope& scope) const {
    // Each distinct folder is tested once, not once for every item filed in it.
    std::vector<char> folderInScope(static_cast<size_t>(m_folderPaths.size()));
    for (qsizetype f = 0; f < m_folderPaths.size(); ++f) {
        folderInScope[static_cast<size_t>(f)] =
            scope.includeSubfolders ? OrgFolderPathIsAtOrBelow(m_folderPaths[f], scope.folderPath)
                                    : OrgFolderPathsEqual(m_folderPaths[f], scope.folderPath);
    }
    std::vector<int> counts(static_cast<size_t>(m_keywords.size()), 0);
    std::vector<quint32> order;
    for (const quint32 entry : m_slotEntry) {
        const quint32 firstKeyword = m_entryKeywordStart[entry];
        const quint32 endKeyword = m_entryKeywordStart[entry + 1];
        // Items without keywords are skipped before their folders are read.
        if (firstKeyword == endKeyword || (scope.itemType != 0 && m_entryType[entry] != scope.itemType))
            continue;
        bool inScope = false;
        for (quint32 f = m_entryFolderStart[entry]; f < m_entryFolderStart[entry + 1] && !inScope; ++f)
            inScope = folderInScope[m_entryFolders[f]];
        if (!inScope)
            continue;
        for (quint32 k = firstKeyword; k < endKeyword; ++k) {
            if (counts[m_entryKeywords[k]]++ == 0)
                order.push_back(m_entryKeywords[k]);
        }
    }
    std::vector<SOrgKeywordEntry> table;
    table.reserve(order.size());
    for (const quint32 keyword : order)
        table.push_back({m_keywords[keyword], counts[keyword]});
    return table;
}

// Tests each distinct keyword once against the words, for equality or, with contains, for
// containing one of them. Each slot is then flagged whose entry holds a matching keyword.
std::vector<char> COrgSearchIndex::KeywordMatches(const QStringList& loweredWords, bool contains) const {
    std::vector<char> keywordMatches(static_cast<size_t>(m_keywordsLower.size()), 0);
    for (qsizetype k = 0; k < m_keywordsLower.size(); ++k) {
        for (const QString& word : loweredWords) {
            if (contains ? m_keywordsLower[k].contains(word) : m_keywordsLower[k] == word) {
                keywordMatches[static_cast<size_t>(k)] = 1;
                break;
            }
        }
    }
    std::vector<char> result(m_slotEntry.size(), 0);
    for (size_t i = 0; i < m_slotEntry.size(); ++i) {
        const quint32 entry = m_slotEntry[i];
        for (quint32 k = m_entryKeywordStart[entry]; k < m_entryKeywordStart[entry + 1] && !result[i]; ++k)
            result[i] = keywordMatches[m_entryKeywords[k]];
    }
    return result;
}

// Estimates the memory from capacities, with the hash of revisions counted as two 64-bit values
// per element.
size_t COrgSearchIndex::MemoryBytes() const {
    size_t bytes = static_cast<size_t>(m_words.capacity()) * sizeof(QChar) +
                   m_wordStart.capacity() * sizeof(qsizetype) + m_wordTable.capacity() * sizeof(quint32) +
                   m_entryRevision.capacity() * sizeof(quint64) + m_entryType.capacity() * sizeof(int) +
                   (m_entryFolderStart.capacity() + m_entryKeywordStart.capacity() +
                    m_entryFolders.capacity() + m_entryKeywords.capacity() + m_slotEntry.capacity()) *
                       sizeof(quint32) +
                   m_slotRevision.capacity() * sizeof(quint64) +
                   m_wordLastEntry.capacity() * sizeof(quint32) +
                   static_cast<size_t>(m_entryByRevision.size()) * 2 * sizeof(quint64);
    // Each posting list adds its own vector header as well as its stored ids.
    for (const std::vector<quint32>& postings : m_postings)
        bytes += sizeof(postings) + postings.capacity() * sizeof(quint32);
    return bytes;
}

#pragma once
// The live filter's keyword table: every distinct keyword of the items in a scope with the number
// of those items that carry it, in one of two orders. Keywords are compared exactly: "Work" and
// "work" are two entries.

#include <QString>
#include <vector>

class COrgDocument;
class COrgItem;

enum EOrgKeywordOrder {
    OrgKeywordsByPopularity = 0, // larger counts first
    OrgKeywordsAlphabetical = 1, // letter case aside, in the user's collation
};

struct SOrgKeywordEntry {
    QString keyword;
    int count = 0;
    bool operator==(const SOrgKeywordEntry&) const = default;
};

// Where the live filter looks: a folder (with or without its subfolders) and one item type (0 =
// every type).
struct SOrgFilterScope {
    QString folderPath = QStringLiteral("\\");
    int itemType = 0;
    bool includeSubfolders = true;
    bool operator==(const SOrgFilterScope&) const = default;
};

// The item is filed in the scope's folder (or below it, when subfolders are included) and, for a
// scope of one type, has that type.
bool OrgItemInFilterScope(const COrgItem& item, const SOrgFilterScope& scope);

// Counts the keywords of the items in scope, in order of first appearance: each entry's count is
// the number of items in scope that carry the keyword. The caller holds the document lock.
std::vector<SOrgKeywordEntry> OrgCountKeywords(const COrgDocument& doc, const SOrgFilterScope& scope);

// Puts the table in the order asked for with the lists' Shell sort (not stable: entries that
// compare equal may come in any order).
void OrgSortKeywordTable(std::vector<SOrgKeywordEntry>& table, int order);

// The list box text of an entry: "keyword (count)".
QString OrgKeywordEntryText(const SOrgKeywordEntry& entry);

#include "finding/keyword_table.h"

#include "base/shell_sort.h"
#include "finding/text_match.h"
#include "store/document.h"

#include <QCollator>
#include <QHash>
#include <numeric>

bool OrgItemInFilterScope(const COrgItem& item, const SOrgFilterScope& scope) {
    if (scope.itemType != 0 && item.GetType() != scope.itemType)
        return false;
    return OrgItemIsInFolder(item, scope.folderPath, scope.includeSubfolders);
}

std::vector<SOrgKeywordEntry> OrgCountKeywords(const COrgDocument& doc, const SOrgFilterScope& scope) {
    std::vector<SOrgKeywordEntry> table;
    // A hash from text to entry instead of a walk along the table for every keyword: a database
    // with thousands of distinct keywords would otherwise cost items times keywords.
    QHash<QString, int> position;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const COrgItem& item = doc.GetItemAt(i);
        if (item.GetKeywords().isEmpty() || !OrgItemInFilterScope(item, scope))
            continue;
        const QStringList& keywords = item.GetKeywords();
        for (qsizetype k = 0; k < keywords.size(); ++k) {
            const QString& keyword = keywords[k];
            // The count is of items: a keyword an item names twice counts once for it.
            if (keywords.indexOf(keyword) < k)
                continue;
            const auto found = position.constFind(keyword);
            if (found != position.constEnd()) {
                ++table[*found].count;
            } else {
                position.insert(keyword, static_cast<int>(table.size()));
                table.push_back({keyword, 1});
            }
        }
    }
    return table;
}

void OrgSortKeywordTable(std::vector<SOrgKeywordEntry>& table, int order) {
    if (order != OrgKeywordsAlphabetical) {
        OrgShellSort(table, [](const SOrgKeywordEntry& a, const SOrgKeywordEntry& b) {
            return b.count < a.count ? -1 : (b.count > a.count ? 1 : 0);
        });
        return;
    }
    // Collating the lower-cased texts keeps the order blind to letter case whatever the locale's
    // collator does with case (in the C locale it compares code points). Keys are made once per
    // entry, not once per comparison.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(table.size());
    for (const SOrgKeywordEntry& entry : table)
        keys.push_back(collator.sortKey(entry.keyword.toLower()));
    std::vector<int> permutation(table.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    OrgShellSort(permutation, [&keys](int a, int b) { return keys[a].compare(keys[b]); });
    std::vector<SOrgKeywordEntry> sorted;
    sorted.reserve(table.size());
    for (int index : permutation)
        sorted.push_back(std::move(table[index]));
    table = std::move(sorted);
}

QString OrgKeywordEntryText(const SOrgKeywordEntry& entry) {
    return entry.keyword + QStringLiteral(" (") + QString::number(entry.count) + QLatin1Char(')');
}

/*
 * Matches columns to item variables without regard to letter case, and converts column lists to
 * and from table text through the store's table codec. OrgColumnListAdd replaces an entry in
 * place, so a list built only through it holds one column per variable. Encoding pads every row to
 * eight fields; decoding skips short rows and replaces widths outside its range.
 */
#include "views/column_def.h"

#include "store/table_codec.h"
#include "store/var.h"

namespace {
const QString kUserYes = QStringLiteral("user_yes");
const QString kUserNo = QStringLiteral("user_no");
constexpr int kStoredFields = 8;
constexpr int kRequiredFields = 5;
} // namespace

const QStringList& OrgColumnKinds() {
    static const QStringList kinds = {kOrgColumnKindString, kOrgColumnKindEmail, kOrgColumnKindLink,
                                      kOrgColumnKindNumber, kOrgColumnKindBool};
    return kinds;
}

int OrgColumnListFind(const COrgColumnList& list, const QString& variable) {
    // The first match wins, so a list that holds the same variable twice only ever yields the
    // earlier index.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].IsFor(variable))
            return static_cast<int>(i);
    }
    return -1;
}

void OrgColumnListAdd(COrgColumnList& list, const COrgColumnDef& column) {
    const int index = OrgColumnListFind(list, column.variable);
    if (index >= 0)
        list[index] = column;
    else
        list.push_back(column);
}

int OrgListColumnWidth(int storedWidth) {
    // A stored width of -1 or 2500 gives 100; 0 and 2000 are kept as they are.
    return storedWidth < 0 || storedWidth > 2000 ? 100 : storedWidth;
}

QString OrgEncodeColumns(const COrgColumnList& list) {
    COrgStringTable table;
    table.reserve(static_cast<qsizetype>(list.size()));
    for (const COrgColumnDef& column : list) {
        QStringList row = {column.variable, column.displayName, QString::number(column.width),
                           column.user ? kUserYes : kUserNo, column.kind};
        while (row.size() < kStoredFields)
            row << QString();
        table << row;
    }
    return OrgEncodeTable(table);
}

COrgColumnList OrgDecodeColumns(const QString& text, const QString& origin) {
    COrgColumnList list;
    if (text.isEmpty())
        return list;
    for (const QStringList& row : OrgDecodeTable(text)) {
        if (row.size() < kRequiredFields)
            continue;
        COrgColumnDef column;
        column.variable = row[0];
        column.displayName = row[1];
        const qint64 width = OrgTextToInt64(row[2]);
        // Decoding keeps -1, which OrgListColumnWidth later turns into 100 for a list view; 900
        // reads as 100 here.
        column.width = width < -1 || width > 800 ? 100 : static_cast<int>(width);
        // Any text other than exactly "user_yes" reads as a built-in column.
        column.user = row[3] == kUserYes;
        column.kind = row[4];
        column.origin = origin;
        list.push_back(column);
    }
    return list;
}

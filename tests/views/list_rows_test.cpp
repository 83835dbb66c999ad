/*
 * Checks COrgItemListRows, the row model behind the item lists: which items it holds, how column
 * clicks and SetSort order them, and how selection and scroll state are kept across refills. Rows
 * are filled from OrgListCollectItems while the document lock is held, and rows look up their
 * items in the document again on each access, so a removed item shows up as a null row. SaveState
 * records selected items by GUID and RestoreState maps them back to rows after the list has
 * changed. Two tests without the fixture measure a 100000-row refill and check that a refill of a
 * sorted list matches a fresh sort after edits.
 */
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/item_compare.h"
#include "support/item_builder.h"
#include "views/list_columns_default.h"
#include "views/list_rows.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <mutex>

namespace {
// Lists the titles in row order, writing "<gone>" for a row whose item the document no longer has.
QStringList Titles(const COrgItemListRows& rows, COrgDocument& doc) {
    QStringList titles;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const COrgItem* item = rows.ItemAt(row, &doc);
        titles << (item ? item->GetTitle() : QStringLiteral("<gone>"));
    }
    return titles;
}

// Collection and refill both run while the document's recursive mutex is held, as callers of
// Refill are expected to; the root folder "\\" takes items from every folder.
void Refill(COrgItemListRows& rows, COrgDocument& doc, const QString& folder = QStringLiteral("\\")) {
    std::lock_guard<std::recursive_mutex> lock(doc.Lock());
    rows.Refill(OrgListCollectItems(&doc, folder, rows.ListType()));
}

class ListRowsTest : public ::testing::Test {
protected:
    // Four notes with mixed-case titles in store order, plus a task that a note list must leave
    // out.
    void SetUp() override {
        for (const char* title : {"Cherry", "apple", "Banana", "date"})
            doc.AddItem(COrgTestItem(OrgItemNote, title));
        doc.AddItem(COrgTestItem(OrgItemTask, "a task"));
        rows.SetColumns(OrgListDefaultColumns(OrgItemNote)); // Title, Folders, Created, Modified
    }

    // Scans the store linearly and returns the first item with that title, or an empty string if
    // none matches.
    QString GuidOf(const QString& title) {
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            if (doc.GetItemAt(i).GetTitle() == title)
                return doc.GetItemAt(i).GetGuid();
        }
        return QString();
    }

    COrgDocument doc;
    // A list of notes; its sort state persists across the Refill calls within a test.
    COrgItemListRows rows{OrgItemNote};
};
} // namespace

// Rows keep store order until a sort is set, a click on column 0 keeps it, and the variable name
// in SetSort matches without regard to case. The title sort ignores letter case too: apple,
// Banana, Cherry, date.
TEST_F(ListRowsTest, RefillListsTheTypeInStoreOrderUntilAColumnIsClicked) {
    Refill(rows, doc);
    EXPECT_EQ(Titles(rows, doc), QStringList({"Cherry", "apple", "Banana", "date"}));
    EXPECT_FALSE(rows.IsSorted());

    // Column 0 is the title here, yet it always means "original order".
    EXPECT_TRUE(rows.ColumnClick(0).accepted);
    Refill(rows, doc);
    EXPECT_EQ(Titles(rows, doc), QStringList({"Cherry", "apple", "Banana", "date"}));

    rows.SetSort(QStringLiteral("ORG_TITLE"), true);
    Refill(rows, doc);
    EXPECT_TRUE(rows.IsSorted());
    EXPECT_EQ(Titles(rows, doc), QStringList({"apple", "Banana", "Cherry", "date"}));

    // A sort variable that no column shows leaves the original order.
    rows.SetSort(QStringLiteral("org_keywords"), true);
    Refill(rows, doc);
    EXPECT_FALSE(rows.IsSorted());
    EXPECT_EQ(Titles(rows, doc).first(), QStringLiteral("Cherry"));
}

// The steps trace the rules: clicking a new column keeps the direction, clicking the same column
// again reverses it. Column 0 clears the sort variable; a second click on it reverses the
// direction, which the next column then keeps.
TEST_F(ListRowsTest, ColumnClicksFollowTheDirectionRules) {
    COrgItemListRows list(OrgItemToDo);
    list.SetColumns(OrgListDefaultColumns(OrgItemToDo)); // Completion, Priority, Title, ...
    EXPECT_TRUE(list.Ascending());

    struct Step {
        int column;
        const char* variable;
        bool ascending;
    } steps[] = {
        {2, "org_title", true},    // a new column keeps the direction
        {2, "org_title", false},   // the same column again turns it round
        {3, "org_folders", false}, // another column keeps it
        {0, "", false},            // column 0: original order, the direction kept
        {0, "", true},             // a second click on it turns the direction round
        {1, "org_priority", true}, // the next column keeps that
    };
    for (const Step& step : steps) {
        const SOrgColumnClickResult result = list.ColumnClick(step.column);
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(list.SortVariable(), QString::fromLatin1(step.variable)) << "column " << step.column;
        EXPECT_EQ(list.Ascending(), step.ascending) << "column " << step.column;
    }

    // Outside the columns nothing happens.
    for (int column : {-1, 7, 100}) {
        const SOrgColumnClickResult result = list.ColumnClick(column);
        EXPECT_FALSE(result.accepted);
        EXPECT_TRUE(result.notice.isEmpty());
    }
    EXPECT_EQ(list.SortVariable(), QStringLiteral("org_priority"));
    EXPECT_TRUE(list.Ascending());
}

// A click on column 0 gives the to-do list its own notice and the other typed lists the common
// one; the undefined list gives none, and other columns never give a notice.
TEST_F(ListRowsTest, ColumnZeroWritesTheNoticeOfItsList) {
    struct Case {
        int listType;
        QString notice;
    } cases[] = {{OrgItemTask, kOrgListUnsortedNotice},
                 {OrgItemToDo, kOrgToDoListUnsortedNotice},
                 {OrgItemNote, kOrgListUnsortedNotice},
                 {OrgItemContact, kOrgListUnsortedNotice},
                 {OrgItemUndefined, QString()}};
    for (const Case& c : cases) {
        COrgItemListRows list(c.listType);
        // OrgItemUndefined is zero here, so it takes the any-item columns instead of a typed
        // default set.
        list.SetColumns(c.listType ? OrgListDefaultColumns(c.listType) : OrgAnyItemListColumns());
        EXPECT_EQ(list.ColumnClick(0).notice, c.notice) << "list " << c.listType;
        EXPECT_TRUE(list.ColumnClick(1).notice.isEmpty());
    }
    EXPECT_EQ(kOrgToDoListUnsortedNotice,
              QStringLiteral("Now the items are unsorted. If you wanted to sort by 'completion' click the "
                             "'completion' column instead."));

    // A fake main window records what OrgListPostNotice sends; it is detached before it goes out
    // of scope, so no later call reaches a dead window.
    COrgFakeMainWindow window;
    OrgSetMainWindow(&window);
    OrgListPostNotice(kOrgListUnsortedNotice);
    // An empty notice is not passed on, so the window records only the first one.
    OrgListPostNotice(QString());
    OrgSetMainWindow(nullptr);
    EXPECT_EQ(window.m_advisorTexts, QStringList({kOrgListUnsortedNotice}));
}

TEST_F(ListRowsTest, SelectionAndFocusFollowTheItemsAcrossARefill) {
    Refill(rows, doc); // Cherry, apple, Banana, date
    // Rows 1 and 3 (apple, date) are selected, row 3 is focused, row 2 is at the top and the
    // horizontal scroll is 40; the selection is stored as GUIDs, not row numbers.
    const SOrgListViewState state = rows.SaveState({1, 3}, 3, 2, 40);
    EXPECT_EQ(state.selectedGuids, QStringList({GuidOf("apple"), GuidOf("date")}));

    // The list is sorted now, and "apple" has gone from the store.
    doc.RemoveItemAt(doc.FindItemByGuid(GuidOf("apple"))->GetIndex());
    doc.AddItem(COrgTestItem(OrgItemNote, "0 first"));
    rows.SetSort(QStringLiteral("org_title"), false);
    Refill(rows, doc);
    // Descending by title, "0 first" ends up last because digits sort before letters.
    ASSERT_EQ(Titles(rows, doc), QStringList({"date", "Cherry", "Banana", "0 first"}));

    // Only date survives of the selection, now at row 0, so focus follows it there. The top row
    // stays the index 2 rather than following an item.
    const SOrgListRestore restore = rows.RestoreState(state);
    EXPECT_EQ(restore.selectedRows, std::vector<int>({0}));
    EXPECT_EQ(restore.focusedRow, 0);
    EXPECT_EQ(restore.topRow, 2); // the view stays where it was
    EXPECT_EQ(restore.horizontalScroll, 40);

    // A top row beyond the new end is held to the last row.
    SOrgListViewState far = state;
    // With four rows, 50 is held to the last row, 3.
    far.topRow = 50;
    EXPECT_EQ(rows.RestoreState(far).topRow, 3);
    // GUIDs match without regard to letter case, as the store's do.
    EXPECT_EQ(rows.RowOf(GuidOf("Banana").toLower()), 2);
    EXPECT_EQ(rows.RowOf(QStringLiteral("{nope}")), -1);
}

// A row whose item was removed stays in the list: its cell and detail text are empty, and only a
// to-do list has text for such a row. The other rows still draw their items.
TEST_F(ListRowsTest, ARowWhoseItemHasGoneDrawsNothingButTheToDoWarning) {
    Refill(rows, doc);
    const QString gone = rows.GuidAt(0);
    doc.RemoveItemAt(doc.FindItemByGuid(gone)->GetIndex());
    EXPECT_EQ(rows.ItemAt(0, &doc), nullptr);
    EXPECT_TRUE(rows.Cell(0, 0, {}, &doc).text.isEmpty());
    EXPECT_TRUE(rows.DetailText(0, &doc).isEmpty());
    EXPECT_TRUE(rows.InvalidRowText().isEmpty());
    EXPECT_EQ(COrgItemListRows(OrgItemToDo).InvalidRowText(), QStringLiteral("error, item invalid"));
    EXPECT_EQ(rows.Cell(1, 0, {}, &doc).text, QStringLiteral("apple"));
}

// Folder matching ignores case ("\\work\\A" counts under "\\Work") and includes subfolders, while
// "\\Workshop" is not taken as inside "\\Work". Items of other types are left out, an optional
// predicate filters further, and type 0 takes every type.
TEST_F(ListRowsTest, ItemsOfTheFolderAndItsSubfoldersPassingTheFilter) {
    COrgDocument d;
    d.AddItem(COrgTestItem(OrgItemNote, "work").In({"\\Work"}));
    d.AddItem(COrgTestItem(OrgItemNote, "deep").In({"\\Home", "\\work\\A"}));
    d.AddItem(COrgTestItem(OrgItemNote, "workshop").In({"\\Workshop"}));
    d.AddItem(COrgTestItem(OrgItemTask, "task").In({"\\Work"}));
    d.AddItem(COrgTestItem(OrgItemNote, "hidden").In({"\\Work"}));
    const auto titles = [](const std::vector<const COrgItem*>& items) {
        QStringList out;
        for (const COrgItem* item : items)
            out << item->GetTitle();
        return out;
    };
    EXPECT_EQ(titles(OrgListCollectItems(&d, QStringLiteral("\\Work"), OrgItemNote)),
              QStringList({"work", "deep", "hidden"}));
    EXPECT_EQ(titles(OrgListCollectItems(&d, QStringLiteral("\\Work"), OrgItemNote,
                                         [](const COrgItem& item) { return item.GetTitle() != "hidden"; })),
              QStringList({"work", "deep"}));
    EXPECT_EQ(titles(OrgListCollectItems(&d, QStringLiteral("\\"), 0)).size(), 5);
}

// Widths from 0 to 2000 are kept as they are; anything outside, negative or 2001 and more, becomes
// 100.
TEST_F(ListRowsTest, WidthsOutsideTheShownRangeBecomeAHundred) {
    COrgItemListRows list(OrgItemNote);
    list.SetColumns({COrgColumnDef("a", "", 3000), COrgColumnDef("b", "", -5), COrgColumnDef("c", "", -1),
                     COrgColumnDef("d", "", 0), COrgColumnDef("e", "", 2000), COrgColumnDef("f", "", 2001)});
    const int expected[] = {100, 100, 100, 0, 2000, 100};
    for (int column = 0; column < list.ColumnCount(); ++column)
        EXPECT_EQ(list.ColumnWidth(column), expected[column]) << "column " << column;
}

// Titles use i * 7919 % 100000, which, with 7919 prime and coprime to 100000, gives each number
// once in a scrambled order. qint64 keeps i * 104729 from overflowing an int, since it reaches
// about 1.05e10.
TEST(ListRowsSpeed, AHundredThousandRowsRefillAndSortQuickly) {
    COrgDocument doc;
    for (qint64 i = 0; i < 100000; ++i) {
        doc.AddItem(COrgTestItem(OrgItemToDo, QStringLiteral("to do %1").arg(i * 7919 % 100000))
                        .Var("size", QString::number(i * 104729 % 1000 / 10.0)));
    }
    COrgItemListRows rows(OrgItemToDo);
    COrgColumnList columns = OrgListDefaultColumns(OrgItemToDo);
    columns.push_back(COrgColumnDef(QStringLiteral("size"), QString(), 80, true));
    rows.SetColumns(columns);

    std::vector<int> selected;
    // Every 1000th row is selected, 100 rows in all.
    for (int row = 0; row < 100000; row += 1000)
        selected.push_back(row);
    // The list is filled once before timing, so the timed refill replaces rows that already exist.
    Refill(rows, doc);
    // Focus and top row are both 500, and the horizontal scroll is left at its default.
    const SOrgListViewState state = rows.SaveState(selected, 500, 500);

    QElapsedTimer timer;
    timer.start();
    Refill(rows, doc);
    const qint64 unsortedMs = timer.restart();
    // Each variable is set and then refilled in turn, so the second measure covers three sorted
    // refills, each starting from the order the one before showed.
    for (const char* variable : {"org_title", "size", "org_priority"}) {
        rows.SetSort(QString::fromLatin1(variable), true);
        Refill(rows, doc);
    }
    const qint64 sortedMs = timer.restart();
    const SOrgListRestore restore = rows.RestoreState(state);
    const qint64 restoreMs = timer.elapsed();
    EXPECT_EQ(rows.RowCount(), 100000);
    EXPECT_EQ(restore.selectedRows.size(), selected.size());
    std::printf("refill 100000 rows: %lld ms unsorted, %lld ms for three sorted, %lld ms restore\n",
                static_cast<long long>(unsortedMs), static_cast<long long>(sortedMs),
                static_cast<long long>(restoreMs));
    // Generous bounds that only a walk over all rows per row would break.
    EXPECT_LT(unsortedMs, 1000);
    EXPECT_LT(sortedMs, 6000);
    EXPECT_LT(restoreMs, 1000);
}

// Each case fills 1500 to-dos, sorts them, applies one change and refills; a second list sorted
// from scratch gives the expected result.
TEST(ListRowsResort, ARefillAfterChangesOrdersRowsAsAFreshSortDoes) {
    // A sorted list refills from the order it showed last; whatever changed in between, the rows
    // must come out as a list sorting from scratch puts them (rows of equal value may differ).
    struct Case {
        const char* what;
        const char* variable;
        std::function<void(COrgDocument&)> change;
    };
    // Renames every n-th item, so retitle(500) touches three of the 1500 items and retitle(3)
    // touches 500.
    const auto retitle = [](int every) {
        return [every](COrgDocument& doc) {
            for (int i = 0; i < doc.GetItemCount(); i += every)
                doc.GetItemAt(i).SetTitle(QStringLiteral("renamed %1").arg(i * 31 % 997));
        };
    };
    const Case cases[] = {
        {"nothing changed", "org_title", [](COrgDocument&) {}},
        {"three titles", "org_title", retitle(500)},
        {"many titles", "org_title", retitle(3)},
        {"a title to the very front", "org_title",
         [](COrgDocument& doc) { doc.GetItemAt(700).SetTitle("0000"); }},
        {"a priority", "org_priority", [](COrgDocument& doc) { doc.GetItemAt(10).SetPriority(100); }},
        {"a user field", "size",
         [](COrgDocument& doc) { doc.GetItemAt(20).Vars().SetString(QStringLiteral("size"), "999"); }},
        {"an item gone", "org_title", [](COrgDocument& doc) { doc.RemoveItemAt(5); }},
        {"an item added", "org_title",
         [](COrgDocument& doc) { doc.AddItem(COrgTestItem(OrgItemToDo, "to do 500.5").Priority(50)); }},
    };
    for (const Case& c : cases) {
        COrgDocument doc;
        for (int i = 0; i < 1500; ++i) {
            // 7919 is coprime to 1500 as well, so the titles are a scrambled permutation of 0 to
            // 1499; priorities cycle through 0, 25, 50, 75, 100, and sizes fall in 0 to 99.
            doc.AddItem(COrgTestItem(OrgItemToDo, QStringLiteral("to do %1").arg(i * 7919 % 1500))
                            .Priority(i % 5 * 25)
                            .Var("size", QString::number(i * 104729 % 100)));
        }
        COrgColumnList columns = OrgListDefaultColumns(OrgItemToDo);
        columns.push_back(COrgColumnDef(QStringLiteral("size"), QString(), 80, true));
        COrgItemListRows shown(OrgItemToDo);
        shown.SetColumns(columns);
        shown.SetSort(QString::fromLatin1(c.variable), true);
        Refill(shown, doc);
        // The change comes between the two refills of the shown list, so the second refill starts
        // from an order that is stale for the changed items.
        c.change(doc);
        Refill(shown, doc);
        COrgItemListRows fresh(OrgItemToDo);
        fresh.SetColumns(columns);
        fresh.SetSort(QString::fromLatin1(c.variable), true);
        Refill(fresh, doc);
        ASSERT_EQ(shown.RowCount(), fresh.RowCount()) << c.what;
        QStringList shownGuids, freshGuids;
        for (int row = 0; row < shown.RowCount(); ++row) {
            const COrgItem* a = shown.ItemAt(row, &doc);
            const COrgItem* b = fresh.ItemAt(row, &doc);
            ASSERT_TRUE(a && b) << c.what;
            // Rows only have to agree on the sort key, which OrgCompareItems reports as 0, because
            // equal keys may come in any order.
            ASSERT_EQ(OrgCompareItems(*a, *b, QString::fromLatin1(c.variable), true), 0)
                << c.what << ", row " << row << ": " << qPrintable(a->GetTitle()) << " / "
                << qPrintable(b->GetTitle());
            shownGuids << a->GetGuid();
            freshGuids << b->GetGuid();
        }
        // The sorted GUID lists must match, which shows both lists hold the same items, including
        // the removed and added cases.
        shownGuids.sort();
        freshGuids.sort();
        EXPECT_EQ(shownGuids, freshGuids) << c.what;
    }
}

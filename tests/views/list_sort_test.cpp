#include "base/merge_sort.h"
#include "base/shell_sort.h"
#include "store/item.h"
#include "store/item_compare.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
const QString kSize = QStringLiteral("size");

// A to-do due at end, counted as a deadline or not.
COrgTestItem ToDo(const QString& title, double end, bool deadline) {
    return COrgTestItem(OrgItemToDo, title).To(COrgDateTime(end)).Flag(kOrgFlagDeadline, deadline);
}

QStringList Titles(const std::vector<const COrgItem*>& items) {
    QStringList titles;
    for (const COrgItem* item : items)
        titles << (item ? item->GetTitle() : QStringLiteral("<gone>"));
    return titles;
}

std::vector<const COrgItem*> Pointers(const std::vector<COrgItem>& items) {
    std::vector<const COrgItem*> pointers;
    for (const COrgItem& item : items)
        pointers.push_back(&item);
    return pointers;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}
} // namespace

TEST(ListSort, ShellSortOrdersLikeTheStandardSortForEverySize) {
    std::mt19937 random(7);
    for (int size : {0, 1, 2, 3, 4, 5, 13, 14, 40, 41, 121, 1000}) {
        std::vector<int> values(size);
        for (int& value : values)
            value = static_cast<int>(random() % 50);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        OrgShellSort(values, [](int a, int b) { return a - b; });
        EXPECT_EQ(values, expected) << "size " << size;
    }
}

TEST(ListSort, ShellSortSurvivesAComparisonThatIsNoOrder) {
    // Mixed-type user data need not compare consistently; the sort must still end, stay in
    // bounds and keep every element.
    std::mt19937 random(11);
    std::vector<int> values(5000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i);
    OrgShellSort(values, [&](int, int) { return static_cast<int>(random() % 3) - 1; });
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<int>(i));
}

TEST(ListSort, MergeSortOrdersLikeTheStandardSortAndKeepsEqualsInOrder) {
    std::mt19937 random(5);
    // Sizes around the insertion runs and the merge widths, and input in order and reversed.
    for (int size : {0, 1, 2, 23, 24, 25, 47, 48, 49, 97, 1000, 4099}) {
        for (int shape : {0, 1, 2}) {
            std::vector<std::pair<int, int>> values(size); // (key, place it came from)
            for (int i = 0; i < size; ++i)
                values[i] = {shape == 0 ? int(random() % 50) : shape == 1 ? i / 3 : (size - i) / 3, i};
            std::vector<std::pair<int, int>> expected = values;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            OrgMergeSort(values, [](const auto& a, const auto& b) { return a.first - b.first; });
            EXPECT_EQ(values, expected) << "size " << size << " shape " << shape;
        }
    }
}

TEST(ListSort, MergeSortSurvivesAComparisonThatIsNoOrder) {
    std::mt19937 random(13);
    std::vector<int> values(5000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i);
    OrgMergeSort(values, [&](int, int) { return static_cast<int>(random() % 3) - 1; });
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<int>(i));
}

namespace {
// Items as a large list holds them: titles of words and numbers in mixed case and scripts, priorities with
// many ties, dates, to-dos with and without deadlines, a user column of numbers written as text
// and of words, a column of numbers, and items lacking them.
std::vector<COrgItem> MixedItems(int count) {
    static const char* const kWords[] = {"Buy",
                                         "milk",
                                         "call",
                                         "Report",
                                         "write",
                                         "plan",
                                         "MEETING",
                                         "review",
                                         "invoice",
                                         "garden",
                                         "car",
                                         "book",
                                         "Ärger",
                                         "öl",
                                         "Жук",
                                         "日本",
                                         "buy milk call report garden"};
    std::mt19937 random(count);
    std::vector<COrgItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString title;
        for (int w = 1 + int(random() % 4); w > 0; --w)
            title += QString::fromUtf8(kWords[random() % std::size(kWords)]) + QLatin1Char(' ');
        if (random() % 2)
            title += QString::number(random() % 100);
        const int type = random() % 3 == 0 ? OrgItemToDo : OrgItemTask;
        COrgTestItem item(type, title);
        item.Priority(int(random() % 5) * 25).To(COrgDateTime(45000.0 + double(random() % 400) / 4.0));
        if (type == OrgItemToDo)
            item.Flag(kOrgFlagDeadline, random() % 2 == 0);
        // Numbers against words that read as none do not compare as an order, so the numbers
        // stored as numbers have a column of their own.
        if (random() % 2)
            item.Var(QStringLiteral("weight"), COrgVar(double(random() % 1000) / 8.0));
        switch (random() % 3) {
        case 0:
            item.Var(kSize, QString::number(double(random() % 1000) / 8.0));
            break;
        case 1:
            item.Var(kSize, QString::fromUtf8(kWords[random() % std::size(kWords)]));
            break;
        default:
            break; // lacks the column
        }
        items.push_back(item);
    }
    return items;
}
} // namespace

TEST(ListSort, MergeSortPutsEveryRowWhereTheShellSortDid) {
    // Both sorts order by the one comparison; they may differ only in how rows that compare
    // equal are arranged, so place by place the two results must compare equal.
    const std::vector<COrgItem> items = MixedItems(6000);
    const std::vector<const COrgItem*> original = Pointers(items);
    for (const char* variable :
         {"org_title", "org_priority", "org_taskend", "size", "weight", "org_completion"}) {
        for (const bool ascending : {true, false}) {
            const QString name = QString::fromLatin1(variable);
            std::vector<const COrgItem*> shell = original;
            OrgShellSort(shell, [&](const COrgItem* a, const COrgItem* b) {
                return OrgCompareItems(*a, *b, name, ascending);
            });
            std::vector<const COrgItem*> merged = original;
            OrgSortItems(merged, name, ascending);
            int differences = 0;
            for (size_t i = 0; i < merged.size(); ++i)
                differences += OrgCompareItems(*shell[i], *merged[i], name, ascending) != 0 ? 1 : 0;
            EXPECT_EQ(differences, 0) << variable << (ascending ? " ascending" : " descending");
            // Rows of equal values stay in the order the store gave them.
            for (size_t i = 1; i < merged.size(); ++i) {
                if (OrgCompareItems(*merged[i - 1], *merged[i], name, ascending) == 0) {
                    ASSERT_LT(merged[i - 1], merged[i]) << variable << " place " << i;
                }
            }
            std::sort(merged.begin(), merged.end());
            ASSERT_EQ(merged, original);
        }
    }
}

TEST(ListSort, NumericTextsCompareAsNumbersOnlyWhenBothStartWithANumber) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"10", "9.5", 1},
        {"9.5", "10", -1},
        {"100", "10", 1},
        {"10", "10.0", 0},
        {"a10", "9", 1},   // a letter first: compared as texts ('a' after '9')
        {"10 kg", "9", 1}, // the number at the start counts
        {"  50", "6", 1},  // leading blanks are no letter
        {"1e3", "999", 1},
        {"-3", "2", -1},
        {".5", "0.4", 1},
        {".", "1", -1},          // no digits: compared as texts
        {"", "5", -1},           // empty texts never count as numbers
        {"apple", "Banana", -1}, // letter case is ignored first
        {"b", "B", 1},           // and decides ties
        {"same", "same", 0},
        {"a long common start, then x", "a long common start, then y", -1},
        {"A LONG COMMON START", "a long common start", -1}, // ties on case are settled exactly
        {"twelve chars", "twelve chars!", -1},
    };
    for (const Case& c : cases) {
        const COrgItem a = COrgTestItem(OrgItemNote, "A").Var(kSize, c.a);
        const COrgItem b = COrgTestItem(OrgItemNote, "B").Var(kSize, c.b);
        EXPECT_EQ(Sign(OrgCompareItems(a, b, kSize, true)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(OrgCompareItems(a, b, kSize, false)), -c.expected) << c.a << " vs " << c.b;
    }
}

TEST(ListSort, UserColumnOfNumbersAndWordsSortsNumbersNumerically) {
    const std::vector<COrgItem> items = {COrgTestItem(OrgItemNote, "a10").Var(kSize, "a10"),
                                         COrgTestItem(OrgItemNote, "100").Var(kSize, "100"),
                                         COrgTestItem(OrgItemNote, "9.5").Var(kSize, "9.5"),
                                         COrgTestItem(OrgItemNote, "10").Var(kSize, "10")};
    std::vector<const COrgItem*> sorted = Pointers(items);
    OrgSortItems(sorted, kSize, true);
    EXPECT_EQ(Titles(sorted), QStringList({"9.5", "10", "100", "a10"}));
    OrgSortItems(sorted, kSize, false);
    EXPECT_EQ(Titles(sorted), QStringList({"a10", "100", "10", "9.5"}));
}

TEST(ListSort, ItemsWithoutTheVariableComeFirstAscendingAndLastDescending) {
    const std::vector<COrgItem> items = {
        COrgTestItem(OrgItemNote, "b").Var(kSize, "2"), COrgTestItem(OrgItemNote, "none1"),
        COrgTestItem(OrgItemNote, "a").Var(kSize, "1"),
        COrgTestItem(OrgItemNote, "empty").Var(kSize, QString()), COrgTestItem(OrgItemNote, "none2")};
    std::vector<const COrgItem*> sorted = Pointers(items);
    OrgSortItems(sorted, kSize, true);
    QStringList titles = Titles(sorted);
    // An empty text is a value, not a missing one.
    EXPECT_EQ(titles.mid(2), QStringList({"empty", "a", "b"}));
    EXPECT_TRUE(titles.mid(0, 2).contains("none1") && titles.mid(0, 2).contains("none2"));

    OrgSortItems(sorted, kSize, false);
    titles = Titles(sorted);
    EXPECT_EQ(titles.mid(0, 3), QStringList({"b", "a", "empty"}));
    EXPECT_TRUE(titles.mid(3).contains("none1") && titles.mid(3).contains("none2"));
}

TEST(ListSort, DeadlineFlagDecidesBeforeTheDateForToDos) {
    const QString end = QStringLiteral("org_taskend");
    const std::vector<COrgItem> items = {ToDo("none early", 100.0, false), ToDo("late", 46000.0, true),
                                         ToDo("none late", 50000.0, false), ToDo("early", 45000.0, true)};
    std::vector<const COrgItem*> sorted = Pointers(items);
    OrgSortItems(sorted, end, true);
    QStringList titles = Titles(sorted);
    EXPECT_EQ(titles.mid(0, 2), QStringList({"early", "late"}));
    EXPECT_EQ(titles.mid(2), QStringList({"none early", "none late"}));

    OrgSortItems(sorted, end, false);
    titles = Titles(sorted);
    EXPECT_EQ(titles.mid(0, 2), QStringList({"none late", "none early"}));
    EXPECT_EQ(titles.mid(2), QStringList({"late", "early"}));

    // The flag only counts for the deadline variable.
    const QString start = QStringLiteral("org_taskstart");
    EXPECT_EQ(OrgCompareItems(items[0], items[1], start, true), 0);
}

TEST(ListSort, DeadlineRuleAnswersTheSameWhicheverItemComesFirst) {
    const COrgItem todo = ToDo("todo", 50000.0, true);
    const COrgItem task = COrgTestItem(OrgItemTask, "task").To(COrgDateTime(40000.0));
    const QString end = QStringLiteral("org_taskend");
    const int forward = OrgCompareItems(todo, task, end, true);
    const int backward = OrgCompareItems(task, todo, end, true);
    EXPECT_LT(forward, 0);
    EXPECT_EQ(Sign(backward), -Sign(forward));
}

TEST(ListSort, ValuesOfOtherTypesAreConvertedToTheFirstOnesType) {
    struct Case {
        COrgVar a;
        COrgVar b;
        int expected;
        const char* what;
    };
    COrgVar bytes;
    bytes.SetType(OrgVarByteMem, true);
    COrgVar flag;
    flag.SetBool(true);
    const Case cases[] = {
        {COrgVar(qint64(5)), COrgVar(QStringLiteral("10")), -1, "int against numeric text"},
        // The int becomes the text "5", and two texts of which one was converted compare as texts.
        {COrgVar(QStringLiteral("10")), COrgVar(qint64(5)), -1, "numeric text against int"},
        {COrgVar(QStringLiteral("9")), COrgVar(10.0), 1, "numeric text against double"},
        {COrgVar(2.5), COrgVar(qint64(2)), 1, "double against int"},
        {COrgVar(2.0), COrgVar(QStringLiteral("abc")), 1, "unreadable text reads as 0"},
        {COrgVar(QStringLiteral("abc")), COrgVar(2.0), 1, "number as text against a word"},
        {flag, COrgVar(qint64(0)), 1, "boolean against int"},
        {bytes, COrgVar(QStringLiteral("x")), 0, "byte blocks have no order"},
        {COrgVar(QStringLiteral("x")), bytes, 0, "a byte block cannot become text"},
        {COrgVar(45000.5), COrgVar(45000.25), 1, "dates by value"},
    };
    for (const Case& c : cases) {
        const COrgItem a = COrgTestItem(OrgItemNote, "A").Var(kSize, c.a);
        const COrgItem b = COrgTestItem(OrgItemNote, "B").Var(kSize, c.b);
        EXPECT_EQ(Sign(OrgCompareItems(a, b, kSize, true)), c.expected) << c.what;
    }
}

TEST(ListSort, StandardVariablesSortByTheirValues) {
    std::vector<COrgItem> items;
    for (int priority : {50, 0, 100, 30})
        items.push_back(COrgTestItem(OrgItemTask, QString::number(priority)).Priority(priority));
    std::vector<const COrgItem*> sorted = Pointers(items);
    OrgSortItems(sorted, QStringLiteral("ORG_PRIORITY"), false);
    EXPECT_EQ(Titles(sorted), QStringList({"100", "50", "30", "0"}));
}

TEST(ListSort, GoneItemsCompareEqualToEverything) {
    const COrgItem a = COrgTestItem(OrgItemNote, "a").Var(kSize, "1");
    EXPECT_EQ(OrgCompareSortKeys(COrgSortKey(), COrgSortKey(a, kSize), true), 0);
    EXPECT_EQ(OrgCompareSortKeys(COrgSortKey(a, kSize), COrgSortKey(), false), 0);

    const std::vector<COrgItem> items = {COrgTestItem(OrgItemNote, "b").Var(kSize, "2"),
                                         COrgTestItem(OrgItemNote, "a").Var(kSize, "1")};
    std::vector<const COrgItem*> sorted = {&items[0], nullptr, &items[1]};
    OrgSortItems(sorted, kSize, true);
    EXPECT_EQ(sorted.size(), 3u);
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), nullptr), 1);
}

TEST(ListSort, TextsCompareByFoldedTextThenExactly) {
    // The keys compare texts from packed prefixes of two widths before reading them; every pair
    // must still come out as the plain rule says. Texts share long beginnings, differ in case,
    // mix scripts and run shorter and longer than the prefixes.
    const QStringList parts = {"a", "A", "b", "meeting ", "Meeting ", "é", "É",
                               "ß", "Ж", "ж", "日",       "zz",       ""};
    std::mt19937 random(3);
    std::vector<COrgItem> items;
    for (int i = 0; i < 300; ++i) {
        QString text = QStringLiteral("x");
        for (int n = int(random() % 12); n > 0; --n)
            text += parts[int(random() % parts.size())];
        items.push_back(COrgTestItem(OrgItemNote, text).Var(kSize, text));
    }
    for (const COrgItem& a : items) {
        for (const COrgItem& b : items) {
            const QString ta = a.GetTitle();
            const QString tb = b.GetTitle();
            const int folded = ta.toCaseFolded().compare(tb.toCaseFolded());
            const int expected = Sign(folded != 0 ? folded : ta.compare(tb));
            ASSERT_EQ(Sign(OrgCompareItems(a, b, kSize, true)), expected) << qPrintable(ta + " | " + tb);
        }
    }
}

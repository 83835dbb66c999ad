/*
 * Checks the text form in which column lists are stored. OrgEncodeColumns writes each column as
 * one row of comma-separated fields with rows joined by '|'. OrgDecodeColumns reads such text
 * back, sets each column's origin from its second argument and skips rows it cannot use. The
 * caption and kind fallbacks of COrgColumnDef and the list helpers OrgColumnListAdd and
 * OrgColumnListFind are covered too.
 */
#include "store/table_codec.h"
#include "views/column_def.h"

#include <gtest/gtest.h>

TEST(ColumnStorage, WritesEightFieldsPerColumn) {
    const COrgColumnList list = {COrgColumnDef("org_title", "Title", 200),
                                 COrgColumnDef("Size", "", 80, true, "number")};
    const QString text = OrgEncodeColumns(list);
    // The fields are variable, display name, width, user_yes or user_no, kind, then three empty
    // ones; an empty display name or kind is written as an empty field.
    EXPECT_EQ(text, QStringLiteral("org_title,Title,200,user_no,,,,|Size,,80,user_yes,number,,,"));
    // An empty list encodes to an empty string.
    EXPECT_TRUE(OrgEncodeColumns({}).isEmpty());
}

TEST(ColumnStorage, NamesWithSeparatorsAndLineBreaksSurviveARoundTrip) {
    // Commas, '|' and line breaks inside names must come back unchanged, and so must text that
    // already looks like an escape, so literal '&#44;' is never taken for an escaped comma.
    const COrgColumnList list = {
        COrgColumnDef("a,b", "Price, net | gross\r\nper unit", 120, true, "number"),
        COrgColumnDef("x&#44;y", "&amp; literally", 50, true, "string"),
    };
    const COrgColumnList back = OrgDecodeColumns(OrgEncodeColumns(list), QStringLiteral("here"));
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < back.size(); ++i) {
        COrgColumnDef expected = list[i];
        // Decoding sets the origin, so only that field may differ from the input.
        expected.origin = QStringLiteral("here");
        EXPECT_EQ(back[i], expected) << i;
    }
}

TEST(ColumnStorage, ReadingRules) {
    struct Case {
        const char* row;
        bool read;
        int width;
        bool user;
        const char* kind;
    } cases[] = {
        {"v,d,900,user_yes,number,,,", true, 100, true, "number"},
        {"v,d,800,user_yes,number,,,", true, 800, true, "number"},
        {"v,d,-1,user_no,,,,", true, -1, false, ""},
        {"v,d,-2,user_no,,,,", true, 100, false, ""},
        {"v,d,wide,user_no,string", true, 0, false, "string"}, // five fields are enough
        {"v,d,99999999999,user_no,x", true, 100, false, "x"},  // no overflow on the way
        {"v,d,10,USER_YES,bool,,,", true, 10, false, "bool"},  // only the exact word counts
        {"v,d,10,user_yes", false, 0, false, ""},              // four fields: skipped
        {"", false, 0, false, ""},
    };
    // Each row is decoded alone: widths 800 and -1 are kept, while 900, -2 and an overflowing
    // number read as 100, and non-numeric text gives 0; the user flag needs the exact lower-case
    // word, and fewer than five fields drops the row.
    for (const Case& c : cases) {
        const COrgColumnList list = OrgDecodeColumns(QString::fromLatin1(c.row), QStringLiteral("o"));
        ASSERT_EQ(list.size(), c.read ? 1u : 0u) << c.row;
        if (!c.read)
            continue;
        EXPECT_EQ(list[0].width, c.width) << c.row;
        EXPECT_EQ(list[0].user, c.user) << c.row;
        EXPECT_EQ(list[0].kind, QString::fromLatin1(c.kind)) << c.row;
        EXPECT_EQ(list[0].origin, QStringLiteral("o"));
    }
    // A bad row among good ones is skipped alone.
    EXPECT_EQ(OrgDecodeColumns(QStringLiteral("a,,1,user_no,|bad|b,,2,user_no,"), QString()).size(), 2u);
}

TEST(ColumnStorage, KindAndCaptionDefaults) {
    COrgColumnDef column("price", "", 100, true, "");
    // An empty kind counts as string and an empty display name makes the caption fall back to the
    // variable; the numeric test ignores case.
    EXPECT_EQ(column.EffectiveKind(), QStringLiteral("string"));
    EXPECT_EQ(column.Caption(), QStringLiteral("price"));
    EXPECT_FALSE(column.IsNumeric());
    column.kind = QStringLiteral("Number");
    EXPECT_TRUE(column.IsNumeric());
    column.displayName = QStringLiteral("Price");
    EXPECT_EQ(column.Caption(), QStringLiteral("Price"));
}

TEST(ColumnStorage, AddingReplacesTheColumnOfTheSameVariableInPlace) {
    COrgColumnList list = {COrgColumnDef("a", "A", 1), COrgColumnDef("b", "B", 2),
                           COrgColumnDef("c", "C", 3)};
    // 'B' matches 'b' without regard to case and replaces it in its slot, taking the new spelling,
    // while 'd' matches nothing and is appended. Find is case-insensitive too and gives -1 when a
    // name is absent.
    OrgColumnListAdd(list, COrgColumnDef("B", "new", 9));
    OrgColumnListAdd(list, COrgColumnDef("d", "D", 4));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].displayName, QStringLiteral("new"));
    EXPECT_EQ(list[1].variable, QStringLiteral("B"));
    EXPECT_EQ(list[3].variable, QStringLiteral("d"));
    EXPECT_EQ(OrgColumnListFind(list, QStringLiteral("C")), 2);
    EXPECT_EQ(OrgColumnListFind(list, QStringLiteral("z")), -1);
}

/*
 * Tests the text codec for string tables and relation lists. Cells are joined with commas and rows
 * with bars, and commas, bars, ampersands and line breaks inside a cell become character entities,
 * so decoding gives back the same table. Relations are stored as such rows: back links are left
 * out, and an empty title is stored as "no title".
 */
#include "store/relation.h"
#include "store/table_codec.h"

#include <gtest/gtest.h>

TEST(TableCodec, EncodingExamples) {
    struct Case {
        COrgStringTable table;
        QString text;
    };
    // An existing entity in a cell survives because only its ampersand is escaped, so decoding
    // does not unescape it a second time.
    const Case cases[] = {
        {{{"a,b", "c|d"}, {"", "x&y"}}, "a&#44;b,c&#124;d|,x&amp;y"},
        {{{"line\r\nbreak"}}, "line&#13;&#10;break"},
        {{{"&#124;"}}, "&amp;#124;"},
        {{{"&#44;", "&amp;"}}, "&amp;#44;,&amp;amp;"},
        {{}, ""},
        {{{"only"}}, "only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(OrgEncodeTable(c.table), c.text);
        // An empty table encodes to an empty string but cannot decode back to itself, because that
        // string gives one row holding one empty cell.
        if (!c.table.isEmpty()) {
            EXPECT_EQ(OrgDecodeTable(c.text), c.table);
        }
    }
}

TEST(TableCodec, EmptyPiecesCount) {
    EXPECT_EQ(OrgDecodeTable(QString()), (COrgStringTable{{""}}));
    EXPECT_EQ(OrgDecodeTable(QStringLiteral("|")), (COrgStringTable{{""}, {""}}));
    EXPECT_EQ(OrgDecodeList(QStringLiteral("a,,b,")), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(OrgEncodeList({}), QString());
    EXPECT_EQ(OrgDecodeList(QString()), QStringList{""});
}

TEST(Relations, StoredFormAndDecodingStops) {
    COrgRelation item{OrgRelationItem, QStringLiteral("{G}"), QString(), QStringLiteral("see"), 0};
    COrgRelation file{OrgRelationFile, QStringLiteral("C:\\x,y.txt"), QStringLiteral("doc"), QString(), 0};
    COrgRelation back{OrgRelationBackLink, QStringLiteral("{H}"), QStringLiteral("b"), QString(), 0};
    const QString text = OrgEncodeRelations({item, file, back});
    EXPECT_EQ(text, QStringLiteral("1,{G},no title,see,,,|2,C:\\x&#44;y.txt,doc,,,,"));
    const COrgRelationList decoded = OrgDecodeRelations(text);
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(decoded[0].title, QStringLiteral("no title"));
    EXPECT_EQ(decoded[1], file);

    // Short rows are skipped; a kind that is not a number ends the decoding.
    const COrgRelationList partial =
        OrgDecodeRelations(QStringLiteral("1,a,t,c,,,|1,short|x,b,t,c,,,|2,c,t,c,,,"));
    ASSERT_EQ(partial.size(), 1);
    EXPECT_EQ(partial[0].target, QStringLiteral("a"));
    EXPECT_TRUE(OrgDecodeRelations(QString()).isEmpty());
}

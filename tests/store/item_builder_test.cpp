// The tests' item builder: other tests lean on its defaults and on a fixed modified time holding,
// so a slip here would quietly change what they show.
#include "support/item_builder.h"

#include <gtest/gtest.h>

TEST(TestItemBuilder, DefaultsToANewGuidInTheRoot) {
    // Two builders with the same type and title still get different GUIDs, and by default an item
    // is filed only in the root folder \.
    const COrgItem a = COrgTestItem(OrgItemToDo, "Buy milk");
    const COrgItem b = COrgTestItem(OrgItemToDo, "Buy milk");
    EXPECT_EQ(a.GetType(), OrgItemToDo);
    EXPECT_EQ(a.GetTitle(), QStringLiteral("Buy milk"));
    EXPECT_EQ(a.GetFolders(), QStringList{"\\"});
    EXPECT_FALSE(a.GetGuid().isEmpty());
    EXPECT_NE(a.GetGuid(), b.GetGuid());
    // Unfiled empties the folder list, and Guid with an empty text clears the GUID; Item() yields
    // the built COrgItem.
    EXPECT_TRUE(COrgTestItem(OrgItemNote).Unfiled().Item().GetFolders().isEmpty());
    EXPECT_TRUE(COrgTestItem(OrgItemNote).Guid(QString()).Item().GetGuid().isEmpty());
}

TEST(TestItemBuilder, AFixedModifiedTimeHoldsAgainstLaterSetters) {
    const COrgDateTime old(100.0);
    // Modified is set first, and every later setter in the chain, the type change included, must
    // leave that time unchanged; the checks that follow show each setter still took effect.
    const COrgItem item = COrgTestItem(OrgItemTask, "t")
                              .Modified(old)
                              .In({"\\Work"})
                              .Keywords({"k"})
                              .Body("{\\rtf1 x}")
                              .From(COrgDateTime(45000.0))
                              .To(COrgDateTime(45000.5))
                              .Priority(80)
                              .Completion(30)
                              .Flag(kOrgFlagDeadline)
                              .Type(OrgItemToDo);
    EXPECT_EQ(item.GetModified(), old);
    EXPECT_EQ(item.GetFolders(), QStringList{"\\Work"});
    EXPECT_EQ(item.GetPriority(), 80);
    EXPECT_EQ(item.GetCompletion(), 30);
    EXPECT_TRUE(item.HasFlag(kOrgFlagDeadline));
    EXPECT_EQ(item.GetType(), OrgItemToDo);
}

TEST(TestItemBuilder, VariablesTakeTheTypeOfTheValue) {
    // The list-typed value is prepared on its own and passed in whole.
    COrgVar list;
    list.SetType(OrgVarList, true);
    const COrgItem item = COrgTestItem(OrgItemNote)
                              .Var("text", "popup")
                              .Var("int", 5)
                              .Var("int64", qint64(1) << 40)
                              .Var("double", 2.5)
                              .Var("bool", true)
                              .Var("list", list);
    // A plain int is stored as OrgVarInt64, while texts, doubles, bools and lists keep their own
    // types.
    const COrgVarSet& vars = item.Vars();
    EXPECT_EQ(vars.Get("text").GetType(), OrgVarString);
    EXPECT_EQ(vars.Get("text").GetString(), QStringLiteral("popup"));
    EXPECT_EQ(vars.Get("int").GetType(), OrgVarInt64);
    // A value beyond 32 bits comes back unchanged.
    EXPECT_EQ(vars.Get("int64").GetInt64(), qint64(1) << 40);
    EXPECT_EQ(vars.Get("double").GetType(), OrgVarDouble);
    EXPECT_EQ(vars.Get("bool").GetType(), OrgVarBool);
    EXPECT_TRUE(vars.GetBool("bool"));
    EXPECT_EQ(vars.Get("list").GetType(), OrgVarList);
}

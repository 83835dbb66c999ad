/*
 * Tests two parts of inline title editing: a trigger that decides from press and release times and
 * row focus whether a click on a title opens an editor, and the function that writes an edited
 * title into a document. The trigger takes Press, then Release, which returns the time the editor
 * is due; Due reports whether that time has come. Committing returns false when nothing changes,
 * and adds one undo step when the title does change.
 */
#include "store/document.h"
#include "store/undo_log.h"
#include "support/item_builder.h"
#include "views/list_title_edit.h"

#include <gtest/gtest.h>

// The press lands on the already focused title. The release at 1100 with an interval of 500 sets
// the editor due at 1100 + 500 = 1600, which leaves room for a second click to make a double click
// first.
TEST(ListTitleEdit, ASlowSecondClickOnTheFocusedTitleOpensTheEditor) {
    COrgTitleEditTrigger trigger(OrgItemTask);
    trigger.Press(1000, true);
    const qint64 due = trigger.Release(1100, 500);
    EXPECT_EQ(due, 1600);
    EXPECT_FALSE(trigger.Due(1599));
    EXPECT_TRUE(trigger.Due(1600));
    EXPECT_FALSE(trigger.Due(1700)); // only once
}

// Each case presses at 0 and checks long afterwards that no editor ever came due. The 100 ms
// releases pass while 151 does not, so the limit for a plain click lies between those times.
TEST(ListTitleEdit, ClicksThatDoNotEdit) {
    struct Case {
        const char* what;
        int listType;
        bool onFocusedTitle;
        qint64 releaseAt;   // press at 0
        qint64 secondPress; // -1: none
    } cases[] = {
        {"a contact", OrgItemContact, true, 100, -1},
        {"the any-item list", OrgItemUndefined, true, 100, -1},
        {"a row that had no focus", OrgItemNote, false, 100, -1},
        {"held as for a drag", OrgItemToDo, true, 151, -1},
        {"a double click", OrgItemNote, true, 100, 300},
    };
    for (const Case& c : cases) {
        COrgTitleEditTrigger trigger(c.listType);
        trigger.Press(0, c.onFocusedTitle);
        trigger.Release(c.releaseAt, 500);
        if (c.secondPress >= 0) {
            trigger.Press(c.secondPress, true);
            trigger.Release(c.secondPress + 50, 500);
        }
        EXPECT_FALSE(trigger.Due(10000)) << c.what;
    }
    // A press after the double-click time has passed starts afresh.
    COrgTitleEditTrigger trigger(OrgItemNote);
    trigger.Press(0, true);
    trigger.Release(100, 500);
    // This press comes 600 after the release at 100, beyond the 500 window, so it counts as a new
    // first click: 750 + 500 = 1250.
    trigger.Press(700, true);
    EXPECT_EQ(trigger.Release(750, 500), 1250);
    EXPECT_TRUE(trigger.Due(1250));
}

TEST(ListTitleEdit, CommitChangesTheTitleWithAnUndoStep) {
    COrgDocument doc;
    const QString guid =
        doc.AddItem(COrgTestItem(OrgItemNote, "old").Modified(COrgDateTime(100.0))).GetGuid();
    // The undo count is global, so it is read before the commits and compared by difference.
    const int undoBefore = OrgUndoLog().GetCount();

    // The same title is no change: false and no undo step. An unknown guid also gives false.
    EXPECT_FALSE(OrgListCommitTitleEdit(guid, QStringLiteral("old"), &doc));
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore);
    EXPECT_FALSE(OrgListCommitTitleEdit(QStringLiteral("{gone}"), QStringLiteral("x"), &doc));

    ASSERT_TRUE(OrgListCommitTitleEdit(guid, QStringLiteral("new"), &doc));
    const COrgItem* stored = doc.FindItemByGuid(guid);
    EXPECT_EQ(stored->GetTitle(), QStringLiteral("new"));
    // The commit also moves the modified time past the stored 100.0.
    EXPECT_GT(stored->GetModified().GetDouble(), 100.0);
    ASSERT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);
    // The new step sits at the old count's index, and its description names the title it replaced.
    EXPECT_TRUE(OrgUndoLog().Describe(undoBefore).contains(QStringLiteral("old")));
}

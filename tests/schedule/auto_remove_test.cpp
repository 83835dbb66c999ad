/*
 * Tests that expired temporary tasks are selected and then removed. A task is picked only if it
 * carries the temporary flag, is of task type and ended more than five minutes before the given
 * time. Removal drops every picked task as a single undoable operation and traces one line per
 * title. When nothing qualifies, removal adds no undo step.
 */
#include "base/trace.h"
#include "schedule/auto_remove.h"
#include "schedule/schedule_fixtures.h"
#include "store/undo_log.h"

#include <gtest/gtest.h>

namespace {
// A task marked to be removed once it has ended (or not marked, or of another type).
COrgTestItem Temporary(const QString& title, const COrgDateTime& end, int type = OrgItemTask,
                       bool marked = true) {
    // Every helper task starts at 08:00 on 10 June 2024, so only the end, the type and the flag
    // vary between cases.
    return Task(title, At(2024, 6, 10, 8), end).Type(type).Flag(kOrgFlagTemporaryTask, marked);
}

// Maps GUIDs back to titles so that expectations read as task names, in the order the selection
// returned them.
QStringList Titles(const COrgDocument& doc, const QStringList& guids) {
    QStringList titles;
    for (const QString& guid : guids)
        titles << const_cast<COrgDocument&>(doc).FindItemByGuid(guid)->GetTitle();
    return titles;
}
} // namespace

// With now at 12:00, an end at 11:55:00 is exactly five minutes old and is left out, while
// 11:54:59 is one second past and is picked. The boundary is therefore strict.
TEST(AutoRemove, SelectsMarkedTasksFiveMinutesPastTheirEnd) {
    // Now: 10 June 2024 12:00.
    COrgDocument doc;
    doc.AddItem(Temporary("ended 10 minutes ago", At(2024, 6, 10, 11, 50)));
    doc.AddItem(Temporary("ended exactly 5 minutes ago", At(2024, 6, 10, 11, 55)));
    doc.AddItem(Temporary("ended 5 minutes and a second ago", At(2024, 6, 10, 11, 54, 59)));
    doc.AddItem(Temporary("not marked", At(2024, 6, 1), OrgItemTask, false));
    doc.AddItem(Temporary("a marked to-do", At(2024, 6, 1), OrgItemToDo));
    doc.AddItem(Temporary("ends tomorrow", At(2024, 6, 11)));
    doc.AddItem(Temporary("no valid end", COrgDateTime(0.0, COrgDateTime::Invalid)));
    // Its first end, 3 June 09:00, has long passed, and the test expects it to be picked even
    // though the task repeats daily.
    COrgItem repeating = Temporary("repeating, first end passed", At(2024, 6, 3, 9));
    Repeat(repeating, "day(s)");
    doc.AddItem(repeating);

    // The expected list follows the order in which the tasks were added, not the order of their
    // end times.
    EXPECT_EQ(Titles(doc, OrgSelectExpiredTemporaryTasks(doc, At(2024, 6, 10, 12))),
              (QStringList{"ended 10 minutes ago", "ended 5 minutes and a second ago",
                           "repeating, first end passed"}));
}

TEST(AutoRemove, RemovesInOneOperationAndTraces) {
    COrgDocument doc;
    doc.AddItem(Temporary("old one", At(2024, 6, 9)));
    doc.AddItem(Temporary("kept", At(2024, 6, 11)));
    doc.AddItem(Temporary("older one", At(2024, 6, 8)));
    COrgStoppedClock clock(At(2024, 6, 10, 12));
    QStringList trace;
    OrgSetTraceListener([&](const QString& line) {
        // Only lines with this prefix, spelled as it stands, are kept, so unrelated trace output
        // does not affect the comparison.
        if (line.startsWith("cleaing"))
            trace << line;
    });
    // The undo log is read before the call so that the check counts steps added by the removal
    // alone.
    const int undoBefore = OrgUndoLog().GetCount();

    EXPECT_EQ(OrgRemoveExpiredTemporaryTasks(&doc), 2);
    // The listener captures the local list by reference, so it is cleared before that list goes
    // out of scope.
    OrgSetTraceListener({});
    EXPECT_EQ(trace, (QStringList{"cleaing, will be removed:old one", "cleaing, will be removed:older one"}));
    ASSERT_EQ(doc.GetItemCount(), 1);
    EXPECT_EQ(doc.GetItemAt(0).GetTitle(), "kept");
    // Two tasks were removed, yet the log grows by exactly one step, which shows the removals were
    // grouped.
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);

    // Nothing to do: no operation, no undo step.
    EXPECT_EQ(OrgRemoveExpiredTemporaryTasks(&doc), 0);
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);
}

/*
 * Drives the item and folder operations, the item commands, link text and the undo log against a
 * COrgDocument. Fake main-window and desktop objects record messages, beeps, clipboard text,
 * opened targets and queued answers. The fixture seeds a folder tree, collects trace lines into a
 * list, and clears the process-wide undo log before and after each test so no entries carry over.
 * Tests check the items' resulting folder lists, the texts shown or traced, and the undo entries
 * each operation leaves.
 */
#include "app/item_commands.h"
#include "base/trace.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "store/undo_log.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

namespace {
class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrgUndoLog().Clear();
        m_doc.SetMainFilePath(QStringLiteral("/db/_main_data.organizer"));
        // Sibling names share leading letters, such as A beside AB, so any match that ignores the
        // backslash boundary shows up in the results.
        for (const char* path : {"A\\B", "A\\x", "AB", "B", "Work\\x", "Work\\y", "Home"})
            m_doc.Tree().FindOrCreatePath(QString::fromLatin1(path));
        // The main window and the trace listener are global hooks, so TearDown resets both before
        // the fixture's members go away.
        OrgSetMainWindow(&m_window);
        OrgSetTraceListener([this](const QString& line) { m_trace << line; });
    }
    void TearDown() override {
        OrgSetMainWindow(nullptr);
        OrgSetTraceListener({});
        OrgUndoLog().Clear();
    }
    QString Add(const QString& title, const QStringList& folders, int type = OrgItemNote) {
        return m_doc.AddItem(COrgTestItem(type, title).In(folders)).GetGuid();
    }
    COrgItem* Item(const QString& guid) { return m_doc.FindItemByGuid(guid); }
    // Gives an empty list once the item is gone, so deleted items can be checked without a null
    // test.
    QStringList Folders(const QString& guid) { return Item(guid) ? Item(guid)->GetFolders() : QStringList(); }
    QStringList Titles() {
        QStringList titles;
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            titles << m_doc.GetItemAt(i).GetTitle();
        return titles;
    }

    COrgDocument m_doc;
    COrgFakeMainWindow m_window;
    COrgChangeRecorder m_changes;
    COrgFakeDesktop m_ui;
    // m_guard is declared after m_ui and built with its address, so the operations' messages,
    // beeps, clipboard and opened targets reach m_ui.
    COrgDesktopGuard m_guard{&m_ui};
    QStringList m_trace;
};
} // namespace

TEST_F(OperationsTest, RemoveFromOneFolderOrSeveral) {
    const QString only = Add("only", {"\\A"});
    const QString two = Add("two", {"\\A", "\\B"});
    // From one source folder, an item filed only in \A is deleted outright, while an item also in
    // \B only loses \A. One refresh follows for the whole batch, and the last trace line says
    // which of the two happened to each item.
    ASSERT_TRUE(OrgOperationItems({only, two}, OrgOpRemove, "\\A", QString(), OrgOpFlagRefresh, &m_doc));
    EXPECT_EQ(Item(only), nullptr);
    EXPECT_EQ(Folders(two), QStringList{"\\B"});
    EXPECT_EQ(m_changes.Refreshes(), 1);
    EXPECT_TRUE(m_trace.last().startsWith("remove from current folder operation\r\n\r\n src folder:\\A"));
    EXPECT_TRUE(m_trace.last().contains("\r\nitem title:only removed completely\r\n"));
    EXPECT_TRUE(m_trace.last().contains("\r\nitem title:two removed from cur folder only\r\n"));
}

TEST_F(OperationsTest, RemoveBelowStopsAtTheBackslashBoundary) {
    const QString item = Add("i", {"\\A", "\\A\\B", "\\AB"});
    // OrgOpFlagBelow strips \A and everything under it; \AB only shares the leading letters, so it
    // stays.
    ASSERT_TRUE(OrgOperationItems({item}, OrgOpRemove, "\\A", QString(), OrgOpFlagBelow, &m_doc));
    EXPECT_EQ(Folders(item), QStringList{"\\AB"});
    // The last entry going deletes the item.
    const QString last = Add("last", {"\\A", "\\A\\B"});
    ASSERT_TRUE(OrgOperationItems({last}, OrgOpRemove, "\\A", QString(), OrgOpFlagBelow, &m_doc));
    EXPECT_EQ(Item(last), nullptr);
    EXPECT_TRUE(m_trace.last().contains(" correction - now its folder list is empty, and so item is removed "
                                        "completely\r\n"));
}

TEST_F(OperationsTest, MoveFromAParentFolderIsRefusedForThatItemOnly) {
    const QString stuck = Add("stuck", {"\\A\\x", "\\B"});
    const QString single = Add("single", {"\\A\\x"});
    QStringList moved;
    // Seen from the parent \A, the item filed in \A\x and \B gives no single entry to move, so
    // only that item is refused, with one message. The single-folder item still moves, and only
    // its GUID goes into moved.
    ASSERT_TRUE(OrgOperationItems({stuck, single}, OrgOpMove, "\\A", "\\Home", 0, &m_doc, &moved));
    EXPECT_EQ(Folders(stuck), (QStringList{"\\A\\x", "\\B"}));
    EXPECT_EQ(Folders(single), QStringList{"\\Home"});
    EXPECT_EQ(moved, QStringList{single});
    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_EQ(
        m_ui.Messages()[0],
        "could not move:stuck\r\n\r\nreason: item belongs to many folders, but currently you are not in one "
        "of them, but instead in a parent folder. This means I don't know from where to where should I move "
        "this item.\r\n\r\nsolution: go to the folder to which this item directly belongs, and from which "
        "you'd like to move it. I'm really sorry for displaying so long and complicated message, I really "
        "don't like doing this.\r\n\r\n");
    // From the folder it directly belongs to, it moves.
    ASSERT_TRUE(OrgOperationItems({stuck}, OrgOpMove, "\\A\\x", "\\Home", 0, &m_doc));
    // The \A\x entry is replaced where it stood, so \Home takes the first place, ahead of \B.
    EXPECT_EQ(Folders(stuck), (QStringList{"\\Home", "\\B"}));
    // Into a folder it already holds: the source entry just goes.
    ASSERT_TRUE(OrgOperationItems({stuck}, OrgOpMove, "\\Home", "\\B", 0, &m_doc));
    EXPECT_EQ(Folders(stuck), QStringList{"\\B"});
}

TEST_F(OperationsTest, AddAndCopy) {
    const QString item = Add("Report", {"\\Work", "\\Home"});
    // Adding puts the target at the end of the list; a second add changes nothing and so returns
    // false.
    ASSERT_TRUE(OrgOperationItems({item}, OrgOpAdd, "\\Work", "\\B", 0, &m_doc));
    ASSERT_FALSE(OrgOperationItems({item}, OrgOpAdd, "\\Work", "\\B", 0, &m_doc)); // held already
    EXPECT_EQ(Folders(item), (QStringList{"\\Work", "\\Home", "\\B"}));

    struct Case {
        const char* label;
        QString target;
        int flags;
        QString title;
        QStringList folders;
    };
    // Each copy gets a new GUID. With OrgOpFlagKeepTitle the title stays; without it, the copy is
    // titled "Copy of" plus the old title. Copying into a folder the item already holds (\Home
    // here) gives the copy the source's whole folder list; any other target gives it only the
    // target.
    const Case cases[] = {
        {"paste elsewhere", "\\AB", OrgOpFlagKeepTitle, "Report", {"\\AB"}},
        {"paste into own folder", "\\Home", OrgOpFlagKeepTitle, "Report", {"\\Work", "\\Home", "\\B"}},
        {"ctrl-drop", "\\AB", 0, "Copy of Report", {"\\AB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList created;
        ASSERT_TRUE(OrgOperationItems({item}, OrgOpCopy, "\\Work", c.target, c.flags, &m_doc, &created));
        ASSERT_EQ(created.size(), 1);
        EXPECT_NE(created[0], item);
        EXPECT_EQ(Item(created[0])->GetTitle(), c.title);
        EXPECT_EQ(Folders(created[0]), c.folders);
    }
}

TEST_F(OperationsTest, MissingReferencesAreSkippedAndNothingChangedLeavesNoUndo) {
    // A GUID that matches nothing is traced and skipped; since no item changed, the call returns
    // false and the undo log stays empty.
    EXPECT_FALSE(OrgOperationItems({"{00000000-0000-0000-0000-000000000000}"}, OrgOpDelete, "\\", QString(),
                                   0, &m_doc));
    EXPECT_TRUE(m_trace.contains("OrgOperationItems : Could not find an item"));
    EXPECT_EQ(OrgUndoLog().GetCount(), 0);
}

TEST_F(OperationsTest, RenameRewritesPathsAndRefusesNewParents) {
    const QString x = Add("x", {"\\Work\\x", "\\Home"});
    const QString w = Add("w", {"\\Work"});
    const QString other = Add("o", {"\\Workshop"});
    // Renaming \Work rewrites every item path at or below it and renames the tree node, so \Job\x
    // resolves. \Workshop shares only a prefix and stays. The main window's current folder becomes
    // \Job.
    ASSERT_TRUE(OrgOperationFolderRename("\\Work", "\\Job", OrgOpFlagRefresh, &m_doc));
    EXPECT_EQ(Folders(x), (QStringList{"\\Job\\x", "\\Home"}));
    EXPECT_EQ(Folders(w), QStringList{"\\Job"});
    EXPECT_EQ(Folders(other), QStringList{"\\Workshop"});
    EXPECT_NE(m_doc.Tree().FindByPath("\\Job\\x"), nullptr);
    EXPECT_EQ(m_window.m_folder, QStringLiteral("\\Job"));
    EXPECT_TRUE(m_trace.contains("new title is:Job"));

    struct Case {
        const char* from;
        const char* to;
        const char* message; // nullptr: only traced
    };
    // Each refusal returns false and shows exactly one message: a move under another parent, the
    // root, a missing source, a name a sibling already has, and a title starting with a brace.
    const Case refusals[] = {
        {"\\Job\\x", "\\Home\\x", "OrgOperationFolderRename :: OrgOperationFolderRename,different parents"},
        {"\\", "\\", "You can't rename the '' (root) folder"},
        {"\\Nope", "\\Yes", "OrgOperationFolderRename :: src folder pointer not found."},
        {"\\Job", "\\Home", "folder with that name already exists. Please enter a different name"},
        {"\\Job", "\\{x", "Unacceptable folder name"},
    };
    for (const Case& c : refusals) {
        m_ui.Clear();
        EXPECT_FALSE(OrgOperationFolderRename(c.from, c.to, 0, &m_doc)) << c.from;
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message});
    }
    EXPECT_FALSE(OrgOperationFolderRename("\\Job", "", 0, &m_doc));
    EXPECT_TRUE(m_trace.contains("Can't rename folder to \"\""));
    // Only the letter case changes: the same folder, a rename.
    EXPECT_TRUE(OrgOperationFolderRename("\\Job", "\\JOB", 0, &m_doc));
    EXPECT_EQ(Folders(w), QStringList{"\\JOB"});
}

TEST_F(OperationsTest, MoveAndDeleteFolders) {
    const QString x = Add("x", {"\\Work\\x"});
    ASSERT_TRUE(OrgOperationFolder("\\Work\\x", OrgOpMove, "\\Home", 0, &m_doc));
    EXPECT_EQ(Folders(x), QStringList{"\\Home\\x"});
    EXPECT_EQ(m_doc.Tree().FindByPath("\\Work\\x"), nullptr);

    struct Case {
        const char* path;
        const char* target;
        QString message;
    };
    // \B\x is made so that moving \Home\x under \B meets a name already there.
    m_doc.Tree().FindOrCreatePath("B\\x");
    // Refused moves: a folder onto itself, into its own subfolder, onto a path that already
    // exists, and any move of the root; each shows one message.
    const Case refusals[] = {
        {"\\Home", "\\Home", "You can't move a folder to itself"},
        {"\\Home", "\\Home\\x", "You can't move a parent folder to one of its subfolders"},
        {"\\Home\\x", "\\B", "Folder:\\B\\x\r\nalready exists."},
        {"\\", "\\Home", "\\ (root) folder can't be moved/deleted or anything"},
    };
    for (const Case& c : refusals) {
        m_ui.Clear();
        EXPECT_FALSE(OrgOperationFolder(c.path, OrgOpMove, c.target, 0, &m_doc)) << c.path;
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message});
    }
    EXPECT_FALSE(OrgOperationFolder("\\", OrgOpDelete, QString(), 0, &m_doc));
    EXPECT_FALSE(OrgOperationFolder("\\Home", OrgOpRemove, QString(), 0, &m_doc));

    // Deleting a folder deletes its single-folder items and unlinks the others.
    const QString inside = Add("inside", {"\\A\\B"});
    const QString both = Add("both", {"\\A", "\\Home"});
    // Deleting \A also covers \A\B: inside is filed only there and is deleted, while both keeps
    // \Home.
    ASSERT_TRUE(OrgOperationFolder("\\A", OrgOpDelete, QString(), OrgOpFlagRefresh, &m_doc));
    EXPECT_EQ(Item(inside), nullptr);
    EXPECT_EQ(Folders(both), QStringList{"\\Home"});
    EXPECT_EQ(m_doc.Tree().FindByPath("\\A"), nullptr);
    EXPECT_GE(m_changes.TreeRefreshes(), 1);
    EXPECT_FALSE(OrgOperationFolder("\\A", OrgOpDelete, QString(), 0, &m_doc));
    EXPECT_TRUE(m_trace.contains("deleting folder: folder not found"));
}

TEST_F(OperationsTest, ItemLinks) {
    const QString guid = Add("Plan [v2]", {"\\Home"});
    // Both the database path and the title hold brackets, yet parsing gives back the path, GUID
    // and title unchanged.
    const QString link = OrgMakeItemLink("/db/[odd]/_main_data.organizer", guid, false, "Plan [v2]");
    COrgItemLink parsed;
    ASSERT_TRUE(OrgParseItemLink(link, parsed));
    EXPECT_EQ(parsed.databasePath, QStringLiteral("/db/[odd]/_main_data.organizer"));
    EXPECT_EQ(parsed.guid, guid);
    EXPECT_FALSE(parsed.isFolder);
    EXPECT_EQ(parsed.title, QStringLiteral("Plan [v2]"));

    struct Case {
        QString line;
        bool ok;
    };
    // A link line ends with the braced GUID and then i or f inside brackets; here f carries a
    // comma and text after it, and text before the path is allowed. A GUID without its opening
    // brace, with a non-hex letter, or followed by another letter fails, as does a line with no
    // closing bracket.
    const Case cases[] = {
        {"C:\\db\\_main_data.organizer[" + guid + "i]", true},
        {"Divaveviv.exe C:\\db[" + guid + "f,Work]", true},
        {"C:\\db[" + guid.mid(1) + "i]", false},
        {"C:\\db[{ABCDEF01-ABCD-abcd-ABCD-EF012345678Z}i]", false},
        {"C:\\db[" + guid + "x]", false},
        {"C:\\db[" + guid + "i", false},
        {"plain text", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgParseItemLink(c.line, parsed), c.ok) << c.line.toStdString();
    EXPECT_FALSE(parsed.databasePath.startsWith("Divaveviv"));

    QList<COrgItemLink> links;
    // The list parser fails as a whole when any line is not a link; two good lines give two
    // entries.
    EXPECT_FALSE(OrgParseItemLinks(link + "\r\nnot a link\r\n", links));
    EXPECT_TRUE(OrgParseItemLinks(link + "\r\n" + link + "\r\n", links));
    EXPECT_EQ(links.size(), 2);
}

TEST_F(OperationsTest, PasteAndDrop) {
    const QString guid = Add("Item", {"\\Home"});
    // The link text for items ends in ]\r\n, the shape the parsers accept. Copying from it with
    // OrgOpFlagKeepTitle keeps the title.
    const QString text = OrgItemLinksText({guid}, &m_doc);
    EXPECT_TRUE(text.endsWith("]\r\n"));
    QStringList created;
    ASSERT_TRUE(OrgItemsOperation(text, OrgOpCopy, "\\Home", "\\B", OrgOpFlagKeepTitle, &m_doc, &created));
    EXPECT_EQ(Item(created.value(0))->GetTitle(), QStringLiteral("Item"));

    // Text that is not a link, and a link to an unknown GUID, both fail and leave their own trace
    // lines.
    EXPECT_FALSE(OrgItemsOperation("hello", OrgOpCopy, "\\", "\\B", 0, &m_doc));
    EXPECT_TRUE(m_trace.contains("OrgItemsOperation::illegal text format dropped/pasted:hello"));
    EXPECT_FALSE(OrgItemsOperation(OrgMakeItemLink("x", "{00000000-0000-0000-0000-000000000000}", false, "t"),
                                   OrgOpCopy, "\\", "\\B", 0, &m_doc));
    EXPECT_TRUE(m_trace.contains("OrgItemsOperation::links not found"));

    // A folder link moves that folder; the root refuses.
    const QString work = m_doc.Tree().FindByPath("\\Work")->GetGuid();
    ASSERT_TRUE(
        OrgItemsOperation(OrgMakeItemLink("x", work, true, "Work"), OrgOpMove, "\\", "\\Home", 0, &m_doc));
    EXPECT_NE(m_doc.Tree().FindByPath("\\Home\\Work\\y"), nullptr);
    const QString root = m_doc.Tree().GetRoot()->GetGuid();
    // The root is given a known GUID so a link to it can be built; moving it is then refused with
    // the root message.
    m_doc.Tree().GetRoot()->SetGuid(QStringLiteral("{00000000-0000-0000-0000-0000000000AA}"));
    EXPECT_FALSE(OrgItemsOperation(OrgMakeItemLink("x", "{00000000-0000-0000-0000-0000000000AA}", true, "\\"),
                                   OrgOpMove, "\\", "\\Home", 0, &m_doc));
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("\\ (root) folder can't be moved/deleted or anything"));
    (void)root;
}

TEST(DropKeys, Precedence) {
    struct Case {
        bool shift, ctrl, alt;
        int code;
    };
    // Alt wins over everything, then Ctrl gives a copy; Shift alone, or no key at all, moves.
    const Case cases[] = {{false, false, false, OrgOpMove}, {true, false, false, OrgOpMove},
                          {false, true, false, OrgOpCopy},  {true, true, false, OrgOpCopy},
                          {false, false, true, OrgOpAdd},   {true, true, true, OrgOpAdd}};
    for (const Case& c : cases)
        EXPECT_EQ(OrgDropOperation(c.shift, c.ctrl, c.alt), c.code);
}

TEST_F(OperationsTest, Commands) {
    const QString a = Add("a", {"\\Home"}, OrgItemToDo);
    const QString b = Add("b", {"\\Home"}, OrgItemToDo);
    // Toggling sets a finished item (100) to 0 and an unfinished one (30 here) to 100.
    Item(a)->SetCompletion(100);
    Item(b)->SetCompletion(30);
    ASSERT_TRUE(OrgItemsCommand({a, b}, OrgCmdCompletedToggle, 0, &m_doc));
    EXPECT_EQ(Item(a)->GetCompletion(), 0);
    EXPECT_EQ(Item(b)->GetCompletion(), 100);
    // Command codes step up from a base, ten per step: OrgCmdPriority0 + 7 sets priority 70 and
    // OrgCmdCompleted0 + 4 sets completion 40.
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdPriority0 + 7, 0, &m_doc));
    EXPECT_EQ(Item(a)->GetPriority(), 70);
    ASSERT_TRUE(OrgItemsCommand({b}, OrgCmdCompleted0 + 4, 0, &m_doc));
    EXPECT_EQ(Item(b)->GetCompletion(), 40);

    // A selection that holds a folder does nothing at all.
    const QString folder = m_doc.Tree().FindByPath("\\Home")->GetGuid();
    EXPECT_FALSE(OrgItemsCommand({a, folder}, OrgCmdCompletedToggle, 0, &m_doc));
    EXPECT_EQ(Item(a)->GetCompletion(), 0);

    // Remove asks first; Cancel keeps the items.
    m_window.m_folder = QStringLiteral("\\Home");
    m_ui.QueueAnswer(OrgIdCancel);
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdRemove, 0, &m_doc));
    EXPECT_NE(Item(a), nullptr);
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Are you sure you want to delete selected items?"));
    m_ui.QueueAnswer(OrgIdOk);
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdRemove, 0, &m_doc));
    EXPECT_EQ(Item(a), nullptr);

    // Open, locate and properties are each passed on to the main window, which records the GUID
    // once per command.
    EXPECT_TRUE(OrgItemsCommand({b}, OrgCmdOpen, 0, &m_doc));
    EXPECT_TRUE(OrgItemsCommand({b}, OrgCmdLocate, 0, &m_doc));
    EXPECT_TRUE(OrgItemsCommand({b}, OrgCmdProperties, 0, &m_doc));
    EXPECT_EQ(m_window.m_openedEditors, QStringList{b});
    EXPECT_EQ(m_window.m_located, QStringList{b});
    EXPECT_EQ(m_window.m_properties, QStringList{b});

    // Delete completely asks the same question and takes the item out of every folder; with
    // nothing selected either command only beeps.
    m_ui.QueueAnswer(OrgIdOk);
    ASSERT_TRUE(OrgItemsCommand({b}, OrgCmdDeleteCompletely, 0, &m_doc));
    EXPECT_EQ(Item(b), nullptr);
    // The message count is kept so the empty-selection calls can be shown to ask nothing.
    const int questions = m_ui.Messages().size();
    EXPECT_TRUE(OrgItemsCommand({}, OrgCmdRemove, 0, &m_doc));
    EXPECT_TRUE(OrgItemsCommand({}, OrgCmdDeleteCompletely, 0, &m_doc));
    EXPECT_EQ(m_ui.Beeps(), 2);
    EXPECT_EQ(m_ui.Messages().size(), questions);
}

TEST_F(OperationsTest, ConvertToTask) {
    // The clock is fixed at 10:00 and reset right after the command. The task therefore starts at
    // 10:15 and ends at 10:30, with a popup reminder set to 5 minutes (the count stored as
    // OrgVarInt64), and the converted item opens in an editor.
    OrgSetNowForTests([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    const QString note = Add("n", {"\\Home"});
    m_ui.QueueAnswer(OrgIdOk);
    ASSERT_TRUE(OrgItemsCommand({note}, OrgCmdConvertTask, 0, &m_doc));
    OrgSetNowForTests({});
    const COrgItem* task = Item(note);
    EXPECT_EQ(task->GetType(), OrgItemTask);
    EXPECT_EQ(task->GetTaskStart().ToQDateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 15)));
    EXPECT_EQ(task->GetTaskEnd().ToQDateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    EXPECT_EQ(task->Vars().GetString("reminder_s_type"), QStringLiteral("popup"));
    EXPECT_EQ(task->Vars().GetString("reminder_s_before_units"), QStringLiteral("minutes"));
    EXPECT_EQ(task->Vars().Find("reminder_n_before_count")->GetType(), OrgVarInt64);
    EXPECT_EQ(task->Vars().GetInt64("reminder_n_before_count"), 5);
    EXPECT_EQ(m_window.m_openedEditors, QStringList{note});
    EXPECT_EQ(m_ui.Messages(), QStringList{"Are you sure you want to convert selected items?"});
}

TEST_F(OperationsTest, CopyAsText) {
    const QString a = Add("First", {"\\Home"});
    const QString b = Add("Second", {"\\Home"});
    // The body is RTF; copying with contents turns it into the plain line Body line. Items are
    // joined by CRLF, with a row of asterisks between items when contents are included.
    Item(b)->SetBody("{\\rtf1 Body line\\par}");
    EXPECT_EQ(OrgItemsAsText({a}, OrgCmdCopyTitle, &m_doc), QStringLiteral("First"));
    EXPECT_EQ(OrgItemsAsText({a, b}, OrgCmdCopyTitle, &m_doc), QStringLiteral("First\r\nSecond"));
    EXPECT_EQ(OrgItemsAsText({a, b}, OrgCmdCopyTitleContents, &m_doc),
              QStringLiteral("First\r\n*********************\r\nSecond\r\nBody line"));
    // OrgCmdCopy puts link text holding the GUID on the fake clipboard. Paste with an empty
    // selection then copies that item into the window's current folder \B, keeping the title, and
    // appends it at the end.
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdCopyTitle, 0, &m_doc));
    EXPECT_EQ(m_ui.ClipboardText(), QStringLiteral("First"));
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdCopy, 0, &m_doc));
    EXPECT_TRUE(m_ui.ClipboardText().contains(a));
    m_window.m_folder = QStringLiteral("\\B");
    const int before = m_doc.GetItemCount();
    ASSERT_TRUE(OrgItemsCommand({}, OrgCmdPaste, 0, &m_doc));
    EXPECT_EQ(m_doc.GetItemCount(), before + 1);
    EXPECT_EQ(m_doc.GetItemAt(before).GetTitle(), QStringLiteral("First"));
    EXPECT_EQ(m_doc.GetItemAt(before).GetFolders(), QStringList{"\\B"});
}

TEST_F(OperationsTest, CopyEverythingListsTheFieldsWithValues) {
    const QString guid = Add("Ann Smith", {"\\Home"}, OrgItemContact);
    Item(guid)->Vars().SetString("First name", "Ann");
    Item(guid)->Vars().SetString("[Business] Phone", "+48 1");
    const QString text = OrgItemsAsText({guid}, OrgCmdCopyEverything, &m_doc);
    EXPECT_TRUE(text.startsWith("Ann Smith"));
    EXPECT_TRUE(text.contains("First name:Ann\r\n"));
    EXPECT_TRUE(text.contains("[Business] Phone:+48 1\r\n"));
    EXPECT_FALSE(text.contains("Middle name:"));    // empty fields are left out
    EXPECT_FALSE(text.contains("Title:Ann Smith")); // the title heads the text already
}

TEST_F(OperationsTest, ContactActionsAndTheContextMenu) {
    // The title holds a web address, and the contact holds an e-mail and a mobile number. Three
    // actions come back: the e-mail first, then the phone, then the address taken from the title.
    const QString guid = Add("Ann see https://example.org/x", {"\\Home"}, OrgItemContact);
    Item(guid)->Vars().SetString("[Business] E-mails", "ann@example.org");
    Item(guid)->Vars().SetString("[Personal] Mobile phone", "+48 600");
    const QList<COrgItemAction> actions = OrgItemActions(*Item(guid));
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0].MenuText(), QStringLiteral("Write e-mail to ann@example.org"));
    EXPECT_EQ(actions[0].Target(), QStringLiteral("mailto:ann@example.org"));
    EXPECT_EQ(actions[1].Target(), QStringLiteral("callto:+48 600"));
    EXPECT_EQ(actions[2].MenuText(), QStringLiteral("Visit https://example.org/x"));
    ASSERT_TRUE(OrgRunItemAction(actions[0]));
    EXPECT_EQ(m_ui.Opened(), QStringList{"mailto:ann@example.org"});

    // With the second argument false, Locate is left out; with it true, a single item gets Locate,
    // while two selected items lose both Locate and Properties. For one item, the last two entries
    // are the item-specific submenu, starting at OrgCmdItemActionFirst, and then Properties.
    QList<COrgMenuEntry> menu = OrgItemContextMenu({guid}, false, &m_doc);
    EXPECT_EQ(menu.last().command, int(OrgCmdProperties));
    EXPECT_EQ(menu[menu.size() - 2].text, QStringLiteral("Item specific"));
    EXPECT_EQ(menu[menu.size() - 2].submenu[0].command, int(OrgCmdItemActionFirst));
    const auto has = [](const QList<COrgMenuEntry>& m, int command) {
        return std::any_of(m.begin(), m.end(),
                           [command](const COrgMenuEntry& e) { return e.command == command; });
    };
    EXPECT_FALSE(has(menu, OrgCmdLocate));
    EXPECT_TRUE(has(OrgItemContextMenu({guid}, true, &m_doc), OrgCmdLocate));
    const QString plain = Add("plain", {"\\Home"});
    menu = OrgItemContextMenu({guid, plain}, true, &m_doc);
    EXPECT_FALSE(has(menu, OrgCmdLocate));
    EXPECT_FALSE(has(menu, OrgCmdProperties));
}

TEST_F(OperationsTest, UndoBringsDeletedItemsBackEverywhere) {
    const QString a = Add("a", {"\\Home", "\\B"});
    const QString b = Add("b", {"\\Work\\x"});
    const QString c = Add("c", {"\\Home"});
    // Deleting three items in one call makes a single undo entry, named with the count and every
    // title.
    ASSERT_TRUE(OrgOperationItems({a, b, c}, OrgOpDelete, "\\Home", QString(), 0, &m_doc));
    EXPECT_EQ(m_doc.GetItemCount(), 0);
    ASSERT_EQ(OrgUndoLog().GetCount(), 1);
    EXPECT_EQ(OrgUndoLog().Describe(0), QStringLiteral("Delete 3 items (\"a\", \"b\", \"c\")"));
    // Meanwhile the folder of b goes away: undo re-creates it from the root.
    ASSERT_TRUE(OrgOperationFolder("\\Work", OrgOpDelete, QString(), 0, &m_doc));
    // Undo brings every item back with its full folder list, makes \Work\x again after its
    // deletion, and takes the entry off the log.
    ASSERT_TRUE(OrgUndoLog().Undo(0, &m_doc));
    EXPECT_EQ(OrgUndoLog().GetCount(), 0);
    EXPECT_EQ(Folders(a), (QStringList{"\\Home", "\\B"}));
    EXPECT_EQ(Folders(b), QStringList{"\\Work\\x"});
    EXPECT_NE(m_doc.Tree().FindByPath("\\Work\\x"), nullptr);
    EXPECT_NE(Item(c), nullptr);
}

TEST_F(OperationsTest, UndoOfAFolderDeleteLeavesNoItemInAMissingFolder) {
    // "both" outlives the folder through its other folder; "only" goes with it.
    const QString both = Add("both", {"\\Work\\x", "\\Home"});
    const QString only = Add("only", {"\\Work\\y"});
    // The folder delete leaves one undo entry covering both items. After undo, every folder an
    // item names must exist in the tree, and both gets \Work\x back in first place.
    ASSERT_TRUE(OrgOperationFolder("\\Work", OrgOpDelete, QString(), 0, &m_doc));
    EXPECT_EQ(Folders(both), QStringList{"\\Home"});
    EXPECT_EQ(Item(only), nullptr);
    ASSERT_EQ(OrgUndoLog().GetCount(), 1);
    ASSERT_TRUE(OrgUndoLog().Undo(0, &m_doc));
    for (const QString& guid : {both, only}) {
        ASSERT_NE(Item(guid), nullptr);
        for (const QString& folder : Folders(guid))
            EXPECT_NE(m_doc.Tree().FindByPath(folder), nullptr) << folder.toStdString();
    }
    EXPECT_EQ(Folders(both), (QStringList{"\\Work\\x", "\\Home"}));
}

TEST_F(OperationsTest, UndoOfTheOlderModifyRestoresTheFirstState) {
    const QString a = Add("a", {"\\Home"}, OrgItemToDo);
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdCompleted0 + 5, 0, &m_doc)); // entry 0: before 50%
    ASSERT_TRUE(OrgItemsCommand({a}, OrgCmdCompleted0 + 9, 0, &m_doc)); // entry 1: before 90%
    ASSERT_EQ(OrgUndoLog().GetCount(), 2);
    EXPECT_EQ(OrgUndoLog().Describe(0), QStringLiteral("Modify 1 items (\"a\")"));
    // Undoing entry 0, the older one, restores completion to its value before both changes and
    // leaves one entry; undo at an index past the end fails with a beep.
    ASSERT_TRUE(OrgUndoLog().Undo(0, &m_doc));
    EXPECT_EQ(Item(a)->GetCompletion(), 0);
    EXPECT_EQ(OrgUndoLog().GetCount(), 1);
    EXPECT_FALSE(OrgUndoLog().Undo(5, &m_doc));
    EXPECT_EQ(m_ui.Beeps(), 1);
}

TEST_F(OperationsTest, UndoDescriptionIsCutAt220) {
    QStringList guids;
    // Twenty titles of 30 letters each run the description far past its limit. It is cut and
    // closed with "...)", so the line is 224 long: 220 characters plus those four.
    for (int i = 0; i < 20; ++i)
        guids << Add(QString(30, QChar('a' + i)), {"\\Home"});
    ASSERT_TRUE(OrgOperationItems(guids, OrgOpDelete, "\\Home", QString(), 0, &m_doc));
    const QString line = OrgUndoLog().Describe(0);
    EXPECT_EQ(line.size(), 224);
    EXPECT_TRUE(line.endsWith("...)"));
    EXPECT_TRUE(line.startsWith("Delete 20 items (\"aaaa"));
}

TEST_F(OperationsTest, UndoStopsOnAnUnacceptableFolderName) {
    // The undo entry is recorded by hand with a folder whose last step starts with a brace, so
    // undo cannot create it. It fails with one message and the entry stays in the log.
    const COrgItem item = COrgTestItem(OrgItemUndefined, "t").In({"\\Good\\{bad"});
    OrgUndoLog().Record({item}, OrgUndoDelete);
    EXPECT_FALSE(OrgUndoLog().Undo(0, &m_doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"#349sdhj3, Unacceptable folder name"});
    EXPECT_EQ(OrgUndoLog().GetCount(), 1);
}

TEST_F(OperationsTest, EveryOperationRecordsBeforeItChanges) {
    const QString a = Add("a", {"\\Home"});
    Item(a)->SetCompletion(20);
    // Completion is set directly on the item, so the move is the only change the log sees; undoing
    // it puts the item back in \Home.
    ASSERT_TRUE(OrgOperationItems({a}, OrgOpMove, "\\Home", "\\B", 0, &m_doc));
    ASSERT_EQ(OrgUndoLog().GetCount(), 1);
    ASSERT_TRUE(OrgUndoLog().Undo(0, &m_doc));
    EXPECT_EQ(Folders(a), QStringList{"\\Home"});
}

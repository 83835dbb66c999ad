// The editing core the four editors share: the save rules, read-only items, the timer, the image
// and the "Item..." commands.
#include "editors/item_edit_core.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/undo_log.h"
#include "support/item_builder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture makes \Work and \Home and one to-do, "Report", in \Work with keyword "q3". m_ui is
// declared before m_guard because the guard takes its address. The main window is unset in
// TearDown because m_window is destroyed with the fixture.
class EditCore : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc.Tree().FindOrCreatePath(QStringLiteral("Work"));
        m_doc.Tree().FindOrCreatePath(QStringLiteral("Home"));
        m_guid = m_doc.AddItem(COrgTestItem(OrgItemToDo, "Report").In({"\\Work"}).Keywords({"q3"})).GetGuid();
        OrgSetMainWindow(&m_window);
    }
    void TearDown() override { OrgSetMainWindow(nullptr); }
    // The item is looked up again on each call, so it reflects saves, undo and removal. The call
    // assumes the item is still stored.
    const COrgItem& Stored() { return *m_doc.FindItemByGuid(m_guid); }

    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgFakeMainWindow m_window;
    COrgDocument m_doc;
    QString m_guid;
};

// Each refused save shows one message, first for the empty title and then for the empty folder
// list. The document still holds only "Report".
TEST_F(EditCore, ATitleAndAFolderAreRequiredAndNothingIsSavedWithout) {
    COrgItemEditCore core(COrgTestItem(OrgItemNote).Guid(QString()).Unfiled(), true, "\\Work", &m_doc);
    EXPECT_FALSE(core.Save("", {"\\Work"}, ""));
    EXPECT_FALSE(core.Save("Ideas", {}, ""));
    EXPECT_EQ(m_ui.Messages(), (QStringList{kOrgEditNoTitle, kOrgEditNoFolder}));
    EXPECT_EQ(m_doc.GetItemCount(), 1);
}

// A new item starts in the folder it was opened from. The caption and the tip get their new-item
// suffixes. The keywords text is split at commas, each piece is trimmed and empty pieces are
// dropped. The item is given a GUID of 38 characters.
TEST_F(EditCore, ANewItemIsAddedWithAGuidItsFoldersAndItsKeywords) {
    COrgItemEditCore core(COrgTestItem(OrgItemNote).Guid(QString()).Unfiled(), true, "\\Home", &m_doc);
    EXPECT_EQ(core.InitialFolders(), QStringList{"\\Home"});
    EXPECT_EQ(core.Caption("Note editing"), "Note editing [New]");
    EXPECT_EQ(core.ItemMenuTip(), kOrgEditItemMenuTip + kOrgEditItemMenuNewTip);
    const int undo = OrgUndoLog().GetCount();
    ASSERT_TRUE(core.Save("Ideas", {"\\Home", "\\"}, " garden , seeds,, spring "));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    ASSERT_EQ(m_doc.GetItemCount(), 2);
    const COrgItem* added = m_doc.FindItemByGuid(core.SavedGuid());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetGuid().size(), 38);
    EXPECT_EQ(added->GetTitle(), "Ideas");
    EXPECT_EQ(added->GetFolders(), (QStringList{"\\Home", "\\"}));
    EXPECT_EQ(added->GetKeywords(), (QStringList{"garden", "seeds", "spring"}));
    EXPECT_EQ(OrgUndoLog().GetCount(), undo); // nothing existed before to undo to
}

// Saving an existing item adds one undo entry that names its old title. Undoing that entry brings
// back the old title and keywords.
TEST_F(EditCore, SavingAnExistingItemRecordsItsPreviousStateForUndo) {
    COrgItemEditCore core(Stored(), false, QString(), &m_doc);
    EXPECT_EQ(core.InitialFolders(), QStringList{"\\Work"});
    EXPECT_EQ(core.KeywordsText(), "q3");
    const int undo = OrgUndoLog().GetCount();
    ASSERT_TRUE(core.Save("Quarterly report", {"\\Work"}, "q3,finance"));
    EXPECT_EQ(Stored().GetTitle(), "Quarterly report");
    EXPECT_EQ(Stored().GetKeywords(), (QStringList{"q3", "finance"}));
    ASSERT_EQ(OrgUndoLog().GetCount(), undo + 1);
    EXPECT_TRUE(OrgUndoLog().Describe(undo).startsWith("Modify 1 items (\"Report\""));
    ASSERT_TRUE(OrgUndoLog().Undo(undo, &m_doc, false));
    EXPECT_EQ(Stored().GetTitle(), "Report");
    EXPECT_EQ(Stored().GetKeywords(), QStringList{"q3"});
}

// Saving with the same title, folders and keywords adds no undo entry and leaves the modified
// stamp at the set value.
TEST_F(EditCore, OkWithoutAChangeLeavesTheItemAndTheActivityLogAlone) {
    const COrgDateTime modified = COrgDateTime(40000.5);
    m_doc.FindItemByGuid(m_guid)->SetModified(modified);
    COrgItemEditCore core(Stored(), false, QString(), &m_doc);
    const int undo = OrgUndoLog().GetCount();
    ASSERT_TRUE(core.Save("Report", {"\\Work"}, "q3"));
    EXPECT_EQ(OrgUndoLog().GetCount(), undo);
    EXPECT_EQ(Stored().GetModified(), modified);

    // A variable alone is a change: the item is stamped.
    core.Item().Vars().SetString("Colour", "red");
    ASSERT_TRUE(core.Save("Report", {"\\Work"}, "q3"));
    EXPECT_EQ(OrgUndoLog().GetCount(), undo + 1);
    EXPECT_NE(Stored().GetModified(), modified);
    EXPECT_EQ(Stored().Vars().GetString("Colour"), "red");
}

// The stored item is removed while the editor still holds its copy. Save adds it back under the
// same GUID, shows the lost-item message and still succeeds.
TEST_F(EditCore, AnItemDeletedWhileEditedIsAddedBackWithTheMessage) {
    COrgItemEditCore core(Stored(), false, QString(), &m_doc);
    int index = -1;
    m_doc.FindItemByGuid(m_guid, &index);
    m_doc.RemoveItemAt(index);
    ASSERT_TRUE(core.Save("Report", {"\\Work"}, "q3"));
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgEditLostItem});
    ASSERT_NE(m_doc.FindItemByGuid(m_guid), nullptr);
    EXPECT_EQ(Stored().GetTitle(), "Report");
}

// A subscribed item and a read-only document each give their own reason. Save fails silently for
// both and leaves the stored title as "Report".
TEST_F(EditCore, SubscribedItemsAndReadOnlyDatabasesCannotBeSaved) {
    COrgItem subscribed = Stored();
    subscribed.SetSubscribed(true);
    COrgItemEditCore fromSubscription(subscribed, false, QString(), &m_doc);
    EXPECT_EQ(fromSubscription.ReadOnlyReason(), kOrgEditSubscribedReason);
    EXPECT_EQ(fromSubscription.Caption("To do"), "To do [Readonly]");
    EXPECT_FALSE(fromSubscription.Save("Changed", {"\\Work"}, ""));

    m_doc.SetReadOnly(true);
    COrgItemEditCore readOnly(Stored(), false, QString(), &m_doc);
    EXPECT_EQ(readOnly.ReadOnlyReason(), kOrgEditReadOnlyDocReason);
    EXPECT_FALSE(readOnly.Save("Changed", {"\\Work"}, ""));
    EXPECT_EQ(Stored().GetTitle(), "Report");
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// With edits at ticks 2 and 11, the similar items are due at ticks 5 and 15. Tick 10 stays quiet
// because nothing was edited between 5 and 10.
TEST_F(EditCore, TheSimilarItemsAreDueOnEveryFifthTickAfterTheKeywordsChanged) {
    COrgItemEditCore core(Stored(), false, QString(), &m_doc);
    QList<int> due;
    for (int tick = 1; tick <= 15; ++tick) {
        if (tick == 2 || tick == 11)
            core.KeywordsEdited();
        if (core.Tick())
            due << tick;
    }
    EXPECT_EQ(due, (QList<int>{5, 15}));
}

TEST_F(EditCore, TheImageIsReadBesideTheDatabaseAndClearedOnlyAfterYes) {
    QTemporaryDir dir;
    // The database file is placed in a temporary folder, so a relative image path is resolved
    // against that folder.
    m_doc.SetMainFilePath(QDir(dir.path()).filePath("_main_data.organizer"));
    COrgItemEditCore core(COrgTestItem(OrgItemContact, "Ann").Var(kOrgImageVar, "pictures/ann.png"), false,
                          QString(), &m_doc);
    EXPECT_EQ(core.ImagePath(), QDir(dir.path()).filePath("pictures/ann.png"));
    core.SetImageFile("/photos/ann.jpg");
    EXPECT_EQ(core.ImagePath(), "/photos/ann.jpg");
    // The queued answers are consumed in order. "No" keeps the image and "Yes" removes the image
    // variable, and each attempt shows the question.
    m_ui.QueueAnswer(OrgIdNo);
    EXPECT_FALSE(core.ClearImage());
    EXPECT_EQ(core.ImagePath(), "/photos/ann.jpg");
    m_ui.QueueAnswer(OrgIdYes);
    EXPECT_TRUE(core.ClearImage());
    EXPECT_EQ(core.Item().Vars().Find(kOrgImageVar), nullptr);
    EXPECT_EQ(m_ui.Messages(), (QStringList{kOrgImageClearQuestion, kOrgImageClearQuestion}));
}

TEST_F(EditCore, TheItemMenuCopiesRemovesAndLocatesTheEditedItem) {
    // A new item has nothing stored to copy, so the copy command fails.
    COrgItemEditCore newOne(COrgTestItem(OrgItemNote, "x"), true, QString(), &m_doc);
    EXPECT_FALSE(newOne.RunItemCommand(COrgItemEditCore::ItemCopy));

    COrgItemEditCore core(Stored(), false, QString(), &m_doc);
    ASSERT_TRUE(core.RunItemCommand(COrgItemEditCore::ItemCopy));
    QList<COrgItemLink> links;
    // Copying puts a link text on the clipboard that parses back to exactly this item's GUID.
    ASSERT_TRUE(OrgParseItemLinks(m_ui.ClipboardText(), links));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].guid, m_guid);

    ASSERT_TRUE(core.RunItemCommand(COrgItemEditCore::ItemLocate));
    EXPECT_EQ(m_window.m_located, QStringList{m_guid});

    // Removal is run with \Work as the window's folder. Cancel keeps the item, and OK removes it
    // from the document.
    m_window.m_folder = "\\Work";
    m_ui.QueueAnswer(OrgIdCancel);
    EXPECT_FALSE(core.RunItemCommand(COrgItemEditCore::ItemRemove));
    EXPECT_TRUE(core.ItemStillStored());
    m_ui.QueueAnswer(OrgIdOk);
    EXPECT_TRUE(core.RunItemCommand(COrgItemEditCore::ItemRemove));
    EXPECT_FALSE(core.ItemStillStored());
}

} // namespace

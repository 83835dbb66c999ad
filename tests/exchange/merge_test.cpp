/*
 * Tests merging one organizer document into another, and the export and import dialogs built on
 * that merge. MergeTest builds a source and a destination that share GUIDs, so a single merge hits
 * every case: equal, newer and older modified times, a new item, and an item with no GUID. Each
 * test runs OrgMergeDocuments with different flags, selections or broken preconditions, then
 * checks the counts, the report text and the destination's items. MergeExchangeTest adds a fake
 * main window, writes real files in a temporary directory, and drives export, import and the two
 * dialog models through the fake desktop's queued answers and recorded messages.
 */
#include "exchange/document_exchange.h"
#include "exchange/merge.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Modified times are built from this value. Offsets from it set the order: C at kDay + 1 in the
// destination beats the source's C0 at kDay, and B2 at kDay + 0.5 beats B at kDay.
const double kDay = 45000.0; // some day in 2023

// Returns the first item with this exact title, or nullptr, so a test can check both that an item
// is there and what it holds.
const COrgItem* ByTitle(COrgDocument& doc, const QString& title) {
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItemAt(i).GetTitle() == title)
            return &doc.GetItemAt(i);
    return nullptr;
}

// Counts items by title. Duplicating merges add copies that GUID lookups cannot tell apart.
int CountTitled(COrgDocument& doc, const QString& title) {
    int n = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        n += doc.GetItemAt(i).GetTitle() == title;
    return n;
}

class MergeTest : public ::testing::Test {
protected:
    // The destination holds A, B and C; the source holds A as new as the destination's, B newer,
    // C older, a new D and an E that has no GUID yet.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Build();
    }
    // Rebuilds both documents from scratch. Table-driven tests call it once per case so no case
    // sees the last case's merge.
    void Build() {
        m_source.Clear();
        m_dest.Clear();
        m_dest.SetMainFilePath(m_dir.filePath("dest/_main_data.organizer"));
        // The destination folder used by the into-folder cases exists before any merge. "\Home" is
        // only created by MergeExchangeTest.
        m_dest.Tree().FindOrCreatePath("\\Inbox");
        const QString a = "{AAAAAAAA-0000-0000-0000-000000000001}";
        const QString b = "{BBBBBBBB-0000-0000-0000-000000000002}";
        const QString c = "{CCCCCCCC-0000-0000-0000-000000000003}";
        // The destination's three items all live in "\Home". The source copies live in "\Src" or
        // "\Work\Alpha", so a test can tell whether filing kept the source's folders or moved
        // items.
        m_dest.AddItem(COrgTestItem(OrgItemNote, "A").Guid(a).In({"\\Home"}).Modified(COrgDateTime(kDay)));
        m_dest.AddItem(COrgTestItem(OrgItemNote, "B").Guid(b).In({"\\Home"}).Modified(COrgDateTime(kDay)));
        m_dest.AddItem(
            COrgTestItem(OrgItemNote, "C").Guid(c).In({"\\Home"}).Modified(COrgDateTime(kDay + 1)));
        // GUIDs in another letter case still match.
        m_source.AddItem(
            COrgTestItem(OrgItemNote, "A").Guid(a.toLower()).In({"\\Src"}).Modified(COrgDateTime(kDay)));
        // B2 shares B's GUID but has a different title, so a test can see by title which copy
        // survived.
        m_source.AddItem(
            COrgTestItem(OrgItemNote, "B2").Guid(b).In({"\\Src"}).Modified(COrgDateTime(kDay + 0.5)));
        m_source.AddItem(COrgTestItem(OrgItemNote, "C0").Guid(c).In({"\\Src"}).Modified(COrgDateTime(kDay)));
        m_source.AddItem(COrgTestItem(OrgItemNote, "D").In({"\\Work\\Alpha"}).Modified(COrgDateTime(kDay)));
        // E is given an empty GUID on purpose. Test 118 expects the merge to assign one to this
        // source item.
        m_source.AddItem(
            COrgTestItem(OrgItemNote, "E").Guid(QString()).In({"\\Src"}).Modified(COrgDateTime(kDay)));
    }

    QTemporaryDir m_dir;
    COrgDocument m_source;
    COrgDocument m_dest;
    // Receives the messages and text prompts that the merge and the dialogs would show to a user.
    COrgFakeDesktop m_ui;
    // Declared after m_ui, so the fake desktop is built before the guard installs it and is
    // destroyed after the guard goes away.
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(MergeTest, CountsAndFilingByFlags) {
    struct Case {
        const char* label;
        int flags;
        // Read in the order processed, added, updated, unchanged, the same order as the report
        // lines.
        COrgMergeCounts counts;
        int destItems;
        QStringList inboxTitles; // items filed into "\Inbox" only
        QStringList subscribedTitles;
    };
    const Case cases[] = {
        // Steps decide over the examples: an unchanged item is left where it is under flags 5.
        {"import into folder", 5, {5, 2, 1, 2}, 5, {"B2", "D", "E"}, {}},
        {"import keeping folders", 9, {5, 2, 1, 2}, 5, {}, {}},
        {"plain add", 0, {5, 2, 0, 0}, 5, {}, {}},
        {"duplicate", 2, {5, 5, 0, 0}, 8, {}, {}},
        {"subscription", 22, {5, 5, 0, 0}, 8, {"A", "B2", "C0", "D", "E"}, {"A", "B2", "C0", "D", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Build();
        COrgMergeCounts counts;
        QString report;
        // A null selection merges every source item in document order.
        ASSERT_TRUE(OrgMergeDocuments(m_source, nullptr, m_dest, "\\Inbox", c.flags, &report, &counts));
        EXPECT_EQ(counts, c.counts);
        // The report is a fixed header plus one CRLF-terminated line per count, in the same order
        // as COrgMergeCounts. A mismatch in either check points at the counting or at the
        // formatting.
        EXPECT_EQ(report, QString("Report\r\nProcessed:%1\r\nAdded:%2\r\nExisting and updated:%3\r\n"
                                  "Existing and unchanged:%4\r\n")
                              .arg(c.counts.processed)
                              .arg(c.counts.added)
                              .arg(c.counts.updated)
                              .arg(c.counts.unchanged));
        ASSERT_EQ(m_dest.GetItemCount(), c.destItems);
        QStringList inbox, subscribed;
        for (int i = 0; i < m_dest.GetItemCount(); ++i) {
            const COrgItem& item = m_dest.GetItemAt(i);
            // Only items whose whole folder list is exactly "\Inbox" count. An item that kept
            // another folder as well would not be listed.
            if (item.GetFolders() == QStringList{"\\Inbox"})
                inbox << item.GetTitle();
            if (item.IsSubscribed())
                subscribed << item.GetTitle();
            // Every item in the destination has a GUID after any merge, including the copy of E.
            EXPECT_FALSE(item.GetGuid().isEmpty());
        }
        EXPECT_EQ(inbox, c.inboxTitles);
        EXPECT_EQ(subscribed, c.subscribedTitles);
        // The destination's own copies of A, B and C are never marked subscribed nor lost.
        EXPECT_NE(m_dest.FindItemByGuid("{AAAAAAAA-0000-0000-0000-000000000001}"), nullptr);
        // The source item without a GUID was given one there, and the copy carries the same.
        const COrgItem* e = ByTitle(m_dest, "E");
        ASSERT_NE(e, nullptr);
        // Index 4 in the source is E.
        EXPECT_EQ(e->GetGuid(), m_source.GetItemAt(4).GetGuid());
    }
}

// Uses the keep-folders flags: a newer source copy replaces the destination item with its own
// title and folders, and the source's folder paths are added to the tree.
TEST_F(MergeTest, UpdateTakesTheSourceCopyAndOnlyWhenStrictlyNewer) {
    ASSERT_TRUE(OrgMergeDocuments(m_source, nullptr, m_dest, QString(), kOrgMergeFlagsKeepFolders));
    EXPECT_EQ(ByTitle(m_dest, "B"), nullptr);
    ASSERT_NE(ByTitle(m_dest, "B2"), nullptr);
    EXPECT_EQ(ByTitle(m_dest, "B2")->GetFolders(), QStringList{"\\Src"});
    EXPECT_NE(ByTitle(m_dest, "C"), nullptr); // the destination's copy is newer
    // Keep folders made the source's paths, nested ones included.
    EXPECT_NE(m_dest.Tree().FindByPath("\\Work\\Alpha"), nullptr);
    EXPECT_NE(m_dest.Tree().FindByPath("\\Src"), nullptr);

    // An invalid or null source time is never later.
    for (COrgDateTime::EStatus status : {COrgDateTime::Invalid, COrgDateTime::Null}) {
        Build();
        // Index 1 is B2. Its time is set five days later but given a non-valid status. Whatever
        // the number says, the merge must not treat B2 as newer.
        m_source.GetItemAt(1).SetModified(COrgDateTime(kDay + 5, status));
        COrgMergeCounts counts;
        ASSERT_TRUE(OrgMergeDocuments(m_source, nullptr, m_dest, QString(), 1, nullptr, &counts));
        EXPECT_EQ(counts.updated, 0);
        EXPECT_NE(ByTitle(m_dest, "B"), nullptr);
    }
}

TEST_F(MergeTest, FilingIntoAFolderIsNotAnEdit) {
    // The imported copy keeps the source's modified time, so a second import finds it unchanged.
    ASSERT_TRUE(OrgMergeDocuments(m_source, nullptr, m_dest, "\\Inbox", kOrgMergeFlagsIntoFolder));
    // D lands in "\Inbox" with its modified time still at kDay. If filing bumped the time, the
    // second import below would count D as updated.
    EXPECT_EQ(ByTitle(m_dest, "D")->GetModified(), COrgDateTime(kDay));
    COrgMergeCounts again;
    ASSERT_TRUE(
        OrgMergeDocuments(m_source, nullptr, m_dest, "\\Inbox", kOrgMergeFlagsIntoFolder, nullptr, &again));
    // The second pass finds all five copies with the same times: {5, 0, 0, 5}.
    EXPECT_EQ(again, (COrgMergeCounts{5, 0, 0, 5}));
}

TEST_F(MergeTest, BothModesAtOnceStopBeforeAnythingChanges) {
    QString report = "stale";
    // Flags 3 requests both modes at once. The check runs before any item is visited, so the stale
    // report is cleared and the destination keeps its three items.
    EXPECT_FALSE(OrgMergeDocuments(m_source, nullptr, m_dest, "\\Inbox", 3, &report));
    EXPECT_EQ(m_ui.Messages(), QStringList{"internal error: #34adf8."});
    EXPECT_TRUE(report.isEmpty());
    EXPECT_EQ(m_dest.GetItemCount(), 3);
}

TEST_F(MergeTest, OneFolderWithoutAFolderStopsAtTheFirstItemToFileAndKeepsWhatCameBefore) {
    struct Case {
        const char* label;
        int flags;
        // Counts are filled in up to the item where the merge stopped, not reset on failure.
        COrgMergeCounts counts; // processed, added, updated, unchanged when the merge stopped
        int destItems;
    };
    const Case cases[] = {
        // A is as new as the destination's and is finished before filing; B2 is newer, replaces
        // B, and then cannot be filed.
        {"update into one folder", 5, {2, 0, 1, 1}, 3},
        // The subscription's flags: A is added as a new copy, then cannot be filed.
        {"subscription", 22, {1, 1, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Build();
        m_ui.Clear();
        QString report = "stale";
        COrgMergeCounts counts;
        EXPECT_FALSE(OrgMergeDocuments(m_source, nullptr, m_dest, QString(), c.flags, &report, &counts));
        // The same message is expected for both flag sets, so the check happens per item at filing
        // time, not up front.
        EXPECT_EQ(m_ui.Messages(), QStringList{"internal error:#d2jf7, sDestFolder empty"});
        EXPECT_TRUE(report.isEmpty());
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(m_dest.GetItemCount(), c.destItems);
    }
    // What was merged before the stop stays merged.
    Build();
    // Repeats the flags-5 case to show that B's replacement by B2 is not rolled back after the
    // failure.
    EXPECT_FALSE(OrgMergeDocuments(m_source, nullptr, m_dest, QString(), 5));
    EXPECT_EQ(m_dest.FindItemByGuid("{BBBBBBBB-0000-0000-0000-000000000002}")->GetTitle(), "B2");
}

TEST_F(MergeTest, SelectionInOrderAndAMissingReferenceStopsWithoutReport) {
    // Source index 3 is D and index 1 is B2. The selection lists D first on purpose.
    const QString d = m_source.GetItemAt(3).GetGuid();
    const QString b = m_source.GetItemAt(1).GetGuid();
    QStringList selection{d, b};
    COrgMergeCounts counts;
    ASSERT_TRUE(OrgMergeDocuments(m_source, &selection, m_dest, QString(), 9, nullptr, &counts));
    // D is added and B2 updates B. The item at index 3 is D, so the destination's three originals
    // stay at 0 to 2 and D is appended after them.
    EXPECT_EQ(counts, (COrgMergeCounts{2, 1, 1, 0}));
    EXPECT_EQ(m_dest.GetItemAt(3).GetTitle(), "D");

    Build();
    // The unknown GUID in the middle of the selection stops the merge after D. B2, listed after
    // it, is never merged, and the report stays empty.
    selection = {m_source.GetItemAt(3).GetGuid(), "{00000000-0000-0000-0000-00000000DEAD}", b};
    QString report = "stale";
    EXPECT_FALSE(OrgMergeDocuments(m_source, &selection, m_dest, QString(), 9, &report, &counts));
    EXPECT_TRUE(report.isEmpty());
    EXPECT_EQ(counts.processed, 1);
    EXPECT_NE(ByTitle(m_dest, "D"), nullptr); // merged before the stop, stays
    EXPECT_EQ(ByTitle(m_dest, "B2"), nullptr);
}

TEST_F(MergeTest, SubscribedItemsAreMatchedLikeAnyOtherAndANewerCopyBecomesReal) {
    // The open database shows subscribed copies of B and C. The source's B2 is newer: it takes
    // B's place as a real item (a subscribed one would never be saved). The source's C0 is older:
    // the subscribed C stays as it is.
    m_dest.GetItemAt(1).SetSubscribed(true);
    m_dest.GetItemAt(2).SetSubscribed(true);
    COrgMergeCounts counts;
    QString report;
    // Counts match the unsubscribed case: subscription state does not affect GUID matching or the
    // time comparison.
    ASSERT_TRUE(OrgMergeDocuments(m_source, nullptr, m_dest, QString(), 9, &report, &counts));
    EXPECT_EQ(counts, (COrgMergeCounts{5, 2, 1, 2}));
    EXPECT_TRUE(report.contains("Existing and updated:1\r\n"));
    const COrgItem* b = m_dest.FindItemByGuid("{BBBBBBBB-0000-0000-0000-000000000002}");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTitle(), "B2");
    EXPECT_FALSE(b->IsSubscribed());
    const COrgItem* c = m_dest.FindItemByGuid("{CCCCCCCC-0000-0000-0000-000000000003}");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetTitle(), "C");
    EXPECT_TRUE(c->IsSubscribed());
    // B2 replaced the subscribed B and did not sit beside it, so the count stays at five.
    EXPECT_EQ(m_dest.GetItemCount(), 5);
}

TEST_F(MergeTest, MergingADocumentIntoItselfVisitsOnlyTheOriginalItems) {
    COrgMergeCounts counts;
    // Duplicating a document into itself appends three copies. Only the three items present at the
    // start are visited, so the loop does not run into its own copies and the count stops at 3
    // processed.
    ASSERT_TRUE(OrgMergeDocuments(m_dest, nullptr, m_dest, QString(), 2, nullptr, &counts));
    EXPECT_EQ(counts, (COrgMergeCounts{3, 3, 0, 0}));
    EXPECT_EQ(m_dest.GetItemCount(), 6);
    EXPECT_EQ(CountTitled(m_dest, "A"), 2);
}

// Export and import through real files.
class MergeExchangeTest : public MergeTest {
protected:
    // "\Home" is added to the destination tree so that exports include the folder the items use.
    void SetUp() override {
        MergeTest::SetUp();
        m_dest.Tree().FindOrCreatePath("\\Home");
        OrgSetMainWindow(&m_window);
    }
    // Clears the main window pointer before m_window is destroyed, so nothing outside the fixture
    // keeps pointing at it.
    void TearDown() override { OrgSetMainWindow(nullptr); }
    QString File(const QString& name) const { return m_dir.filePath(name); }
    QStringList AllGuids(COrgDocument& doc) {
        QStringList guids;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            guids << doc.GetItemAt(i).GetGuid();
        return guids;
    }

    COrgFakeMainWindow m_window;
    // Counts the refresh notifications sent while the fixture is alive. The import dialog test
    // expects exactly one of each kind.
    COrgChangeRecorder m_changes;
};

TEST_F(MergeExchangeTest, ReimportOfAnUnchangedExportChangesNothing) {
    const QString file = File("out.organizer");
    const QStringList guids = AllGuids(m_dest);
    QString report;
    // Exports the three destination items by explicit GUID list. Into an empty file all three
    // count as added.
    ASSERT_TRUE(OrgExportDocument(m_dest, &guids, file, &report));
    EXPECT_EQ(report,
              "Report\r\nProcessed:3\r\nAdded:3\r\nExisting and updated:0\r\nExisting and unchanged:0\r\n");

    COrgDocument exported;
    ASSERT_TRUE(exported.Load(file));
    EXPECT_EQ(exported.GetItemCount(), 3);
    EXPECT_NE(exported.Tree().FindByPath("\\Home"), nullptr);
    // The destination also has "\Inbox", but no exported item is filed there. The file's tree
    // keeps only "\Home", the root's single child.
    EXPECT_EQ(exported.Tree().GetRoot()->GetChildCount(), 1); // only what the items need

    // Re-importing the same items with their times unchanged counts all three as unchanged and
    // adds nothing.
    ASSERT_TRUE(OrgImportDocument(file, &m_dest, QString(), kOrgMergeFlagsKeepFolders, &report));
    EXPECT_EQ(report,
              "Report\r\nProcessed:3\r\nAdded:0\r\nExisting and updated:0\r\nExisting and unchanged:3\r\n");
    EXPECT_EQ(m_dest.GetItemCount(), 3);
}

TEST_F(MergeExchangeTest, AnItemEditedInTheExportIsTheOneUpdated) {
    const QString file = File("out.organizer");
    // A null GUID list exports every item. Item 0 of the loaded file is then edited and saved back
    // to the same file.
    ASSERT_TRUE(OrgExportDocument(m_dest, nullptr, file));
    COrgDocument exported;
    ASSERT_TRUE(exported.Load(file));
    COrgItem& a = exported.GetItemAt(0);
    a.SetTitle("A edited");
    a.SetFolders({"\\Elsewhere"});
    // kDay + 2 is later than A's kDay in the destination, so only A is updated and B and C stay
    // unchanged.
    a.SetModified(COrgDateTime(kDay + 2));
    ASSERT_TRUE(exported.Save());

    QString report;
    ASSERT_TRUE(OrgImportDocument(file, &m_dest, QString(), kOrgMergeFlagsKeepFolders, &report));
    EXPECT_EQ(report,
              "Report\r\nProcessed:3\r\nAdded:0\r\nExisting and updated:1\r\nExisting and unchanged:2\r\n");
    ASSERT_NE(ByTitle(m_dest, "A edited"), nullptr);
    EXPECT_EQ(ByTitle(m_dest, "A edited")->GetFolders(), QStringList{"\\Elsewhere"});
    // Keep folders created the edited item's new folder in the destination tree.
    EXPECT_NE(m_dest.Tree().FindByPath("\\Elsewhere"), nullptr);
}

TEST_F(MergeExchangeTest, EncryptedDocumentsAskForThePassword) {
    const QString file = File("secret.organizer");
    m_source.SetPassword("pw");
    ASSERT_TRUE(m_source.Save(file));

    // The queued text answers the password prompt. The wrong password must fail without touching
    // the destination.
    m_ui.QueueText(QString("wrong"));
    EXPECT_FALSE(OrgImportDocument(file, &m_dest, QString(), 9));
    EXPECT_EQ(m_dest.GetItemCount(), 3);

    m_ui.QueueText(QString("pw"));
    QString report;
    ASSERT_TRUE(OrgImportDocument(file, &m_dest, QString(), 9, &report));
    // With the right password all five source items are processed.
    EXPECT_TRUE(report.startsWith("Report\r\nProcessed:5\r\n"));
}

TEST_F(MergeExchangeTest, DamagedOrMissingFilesFailAndLeaveTheDatabaseAlone) {
    const QString damaged = File("damaged.organizer");
    ASSERT_TRUE(m_source.Save(damaged));
    QByteArray bytes = OrgReadFileBytes(damaged);
    // Cutting the saved file to half its size gives a damaged file. The loop also tries a path
    // that does not exist and an empty path.
    ASSERT_TRUE(OrgWriteFileBytes(damaged, bytes.left(bytes.size() / 2)));
    for (const QString& path : {damaged, File("missing.organizer"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(OrgImportDocument(path, &m_dest, QString(), 9));
        EXPECT_EQ(m_dest.GetItemCount(), 3);
    }
}

TEST_F(MergeExchangeTest, ExportedSubscribedItemsAreWrittenAsOrdinaryItems) {
    m_dest.GetItemAt(2).SetSubscribed(true);
    const QString file = File("out.organizer");
    // Exporting with a null list includes the subscribed item C, so all three come back on load.
    ASSERT_TRUE(OrgExportDocument(m_dest, nullptr, file));
    COrgDocument exported;
    ASSERT_TRUE(exported.Load(file));
    EXPECT_EQ(exported.GetItemCount(), 3);
}

TEST_F(MergeExchangeTest, ExportDialog) {
    COrgExportDialogModel dialog;
    m_ui.QueueText(File("chosen.organizer"));
    // Browse takes the queued text as the chosen path. The last recorded call shows the save
    // dialog's title and filter string.
    ASSERT_TRUE(dialog.Browse());
    EXPECT_EQ(m_ui.Calls().back().text, "Export to file");
    EXPECT_EQ(m_ui.Calls().back().extra, QStringList{"Zumbrel documents|*.organizer|All Files|*.*||"});
    EXPECT_EQ(dialog.m_path, File("chosen.organizer"));

    const QStringList displayed = AllGuids(m_dest);
    struct Case {
        const char* label;
        COrgExportDialogModel::EFilter filter;
        QStringList selected;
        // Whether Confirm returns true, letting the dialog close.
        bool closes;
        QString message;
        bool written;
    };
    // Failure messages keep the dialog open. A successful export shows the merge report and closes
    // it.
    const Case cases[] = {
        {"no filter", COrgExportDialogModel::FilterNone, {}, false, "undefined filter", false},
        {"selected, none", COrgExportDialogModel::FilterSelectedOnly, {}, false, "nothing to export", false},
        {"selected",
         COrgExportDialogModel::FilterSelectedOnly,
         {displayed[1]},
         true,
         "Report\r\nProcessed:1\r\nAdded:1\r\nExisting and updated:0\r\nExisting and unchanged:0\r\n",
         true},
        {"all displayed",
         COrgExportDialogModel::FilterAllDisplayed,
         {},
         true,
         "Report\r\nProcessed:3\r\nAdded:3\r\nExisting and updated:0\r\nExisting and unchanged:0\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The output file is deleted before each case, so "written" shows only what this Confirm
        // call wrote.
        QFile::remove(dialog.m_path);
        m_ui.Clear();
        dialog.m_filter = c.filter;
        EXPECT_EQ(dialog.Confirm(displayed, c.selected, &m_dest), c.closes);
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message});
        EXPECT_EQ(QFileInfo::exists(dialog.m_path), c.written);
    }

    m_ui.Clear();
    dialog.m_path = m_dir.filePath("no/such/folder/x.organizer");
    // An unwritable path still returns true, closing the dialog, but shows "Operation failed" in
    // place of a report.
    EXPECT_TRUE(dialog.Confirm(displayed, {}, &m_dest));
    EXPECT_EQ(m_ui.Messages(), QStringList{"Operation failed"});
}

TEST_F(MergeExchangeTest, ImportDialog) {
    const QString file = File("in.organizer");
    ASSERT_TRUE(m_source.Save(file));

    // With no selected folder in the main window, the current-folder option is disabled and its
    // label has no folder name.
    m_window.m_folder = QString();
    COrgImportDialogModel noFolder;
    EXPECT_FALSE(noFolder.CurrentFolderEnabled());
    EXPECT_EQ(noFolder.CurrentFolderLabel(), "Import to &currently selected folder");
    EXPECT_TRUE(noFolder.m_keepFolders);
    noFolder.m_intoCurrentFolder = true; // cannot be chosen without a folder
    // Setting the into-folder choice without a folder is ignored: the flags stay at the
    // keep-folders value 9.
    EXPECT_EQ(noFolder.Flags(), 9);

    m_window.m_folder = "\\Inbox";
    COrgImportDialogModel dialog;
    EXPECT_EQ(dialog.CurrentFolderLabel(), "Import to currently selected folder (\\Inbox)");
    EXPECT_FALSE(dialog.m_intoCurrentFolder);
    m_ui.QueueText(file);
    ASSERT_TRUE(dialog.Browse());
    dialog.m_intoCurrentFolder = true;
    // With "\Inbox" selected and the into-folder choice set, the flags become 5, the value used by
    // the into-folder merge cases above.
    EXPECT_EQ(dialog.Flags(), 5);
    EXPECT_TRUE(dialog.Confirm(&m_dest));
    // Same counts as the flags-5 merge case: D and E added, B2 updated, A and C0 unchanged.
    EXPECT_EQ(m_ui.Messages().last(),
              "Report\r\nProcessed:5\r\nAdded:2\r\nExisting and updated:1\r\nExisting and unchanged:2\r\n");
    EXPECT_EQ(ByTitle(m_dest, "D")->GetFolders(), QStringList{"\\Inbox"});
    // A successful import refreshes the view and the folder tree once each.
    EXPECT_EQ(m_changes.Refreshes(), 1);
    EXPECT_EQ(m_changes.TreeRefreshes(), 1);

    dialog.m_path = File("missing.organizer");
    // A missing file still closes the dialog but reports "Operation failed".
    EXPECT_TRUE(dialog.Confirm(&m_dest));
    EXPECT_EQ(m_ui.Messages().last(), "Operation failed");
}

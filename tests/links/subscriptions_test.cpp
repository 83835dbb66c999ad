/*
 * Tests subscriptions: records naming a source database, a destination folder and flags, whose
 * items are copied into the own document as subscribed items on each refresh. The stored text
 * form, the 'a' flag that marks a record active and path comparison are checked on their own. The
 * fixture covers refreshes that replace items, dialog models that edit a copy until accepted,
 * saving, encrypted sources and a refresh nested inside another. It saves an own database with one
 * item under "own" and two source databases: a.organizer holding a1 and a2, and b.organizer
 * holding b1. A recorder counts refreshes and a prompting fake desktop answers dialogs.
 */
#include "links/subscription.h"
#include "links/subscription_dialogs.h"
#include "links/subscriptions.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/table_codec.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The default flags "atonc" contain 'a' and so make an active record. In brace form the field
// order is title, source, reserved, flags, destination folder.
COrgSubscription Row(const QString& title, const QString& source, const QString& folder = "\\Shared",
                     const QString& flags = "atonc") {
    COrgSubscription s;
    s.title = title;
    s.sourcePath = source;
    s.flags = flags;
    s.destFolder = folder;
    return s;
}

// Lets a test act while the loader asks for a password.
class CPromptingUi : public COrgFakeDesktop {
public:
    std::function<void()> m_onPassword;
    // Runs the test's callback first, then returns the next queued answer, so a test can act while
    // the loader waits for a password.
    std::optional<QString> PromptPassword(EOrgPasswordMode mode) override {
        if (m_onPassword)
            m_onPassword();
        return COrgFakeDesktop::PromptPassword(mode);
    }
};

class SubscriptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("own");
        m_doc.SetMainFilePath(m_dir.filePath("own/_main_data.organizer"));
        // Destination folders for the rows below; the edit dialog lists these together with the
        // root.
        m_doc.Tree().FindOrCreatePath("\\Shared");
        m_doc.Tree().FindOrCreatePath("\\Work\\Team");
        AddTo(m_doc, "own item", "{00000000-0000-0000-0000-0000000000AA}");
        // Saving makes the main file exist, so the "own folder" and "own file" rows can point at
        // it.
        ASSERT_TRUE(m_doc.Save());
        m_sourceA = MakeSource("a.organizer", {"a1", "a2"});
        m_sourceB = MakeSource("b.organizer", {"b1"});
        OrgSetMainWindow(&m_window);
    }
    void TearDown() override { OrgSetMainWindow(nullptr); }

    // Items are filed in "\\Elsewhere", so a subscribed copy found in exactly one destination
    // folder shows that the refresh refiled it.
    static void AddTo(COrgDocument& doc, const QString& title, const QString& guid = {}) {
        COrgTestItem item(OrgItemUndefined, title);
        item.In({"\\Elsewhere"});
        if (!guid.isEmpty())
            item.Guid(guid);
        doc.AddItem(item);
    }
    // Saving under an existing name overwrites that source, which is how a test changes it on
    // disk.
    QString MakeSource(const QString& name, const QStringList& titles, const QString& password = {}) {
        COrgDocument source;
        for (const QString& title : titles)
            AddTo(source, title);
        source.SetPassword(password);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(source.Save(path));
        return path;
    }
    QStringList Subscribed() {
        QStringList titles;
        for (int i = 0; i < m_doc.GetItemCount(); ++i) {
            const COrgItem& item = m_doc.GetItemAt(i);
            if (item.IsSubscribed()) {
                titles << item.GetTitle();
                // Each subscribed item must sit in exactly one folder, its record's destination.
                EXPECT_EQ(item.GetFolders().size(), 1);
            }
        }
        return titles;
    }

    QTemporaryDir m_dir;
    COrgDocument m_doc;
    QString m_sourceA;
    QString m_sourceB;
    COrgSubscriptions m_subs;
    COrgFakeMainWindow m_window;
    COrgChangeRecorder m_changes;
    CPromptingUi m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST(SubscriptionRecordTest, StoredFormHasTenFieldsAndShortRowsAreDropped) {
    // The first title contains a comma and must survive the round trip; the second record's
    // reserved field and flags must survive too.
    COrgSubscriptionTable table{Row("News, daily", "/data/news/_main_data.organizer", "\\"), Row("x", "y")};
    table[1].reserved = "kept";
    table[1].flags = "tonc";
    const QString text = OrgEncodeSubscriptions(table);
    const COrgStringTable rows = OrgDecodeTable(text);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].size(), 10);
    EXPECT_EQ(rows[0][0], "News, daily");
    EXPECT_EQ(OrgDecodeSubscriptions(text), table);

    EXPECT_TRUE(OrgEncodeSubscriptions({}).isEmpty());
    EXPECT_TRUE(OrgDecodeSubscriptions("").isEmpty());
    // Nine fields: dropped; eleven: the first five used.
    const COrgSubscriptionTable decoded = OrgDecodeSubscriptions("a,b,c,d,e,,,,|t,s,r,f,\\D,,,,,,extra");
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded[0], (COrgSubscription{"t", "s", "r", "f", "\\D"}));
    // "f" holds no 'a', so the decoded record is inactive.
    EXPECT_FALSE(decoded[0].IsActive());
}

TEST(SubscriptionRecordTest, ActiveFlag) {
    struct Case {
        const char* flags;
        bool active;
        const char* expected;
    };
    // SetActive(false) removes every 'a' ("xaya" becomes "xy"); SetActive(true) appends one only
    // when none is present.
    const Case cases[] = {
        {"atonc", false, "tonc"}, {"atonc", true, "atonc"}, {"tonc", true, "tonca"},
        {"tonc", false, "tonc"},  {"xaya", false, "xy"},    {"", true, "a"},
    };
    for (const Case& c : cases) {
        COrgSubscription s;
        s.flags = c.flags;
        s.SetActive(c.active);
        EXPECT_EQ(s.flags, c.expected) << c.flags << " " << c.active;
        EXPECT_EQ(s.IsActive(), c.active);
    }
}

TEST(SubscriptionRecordTest, PathEquality) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("db");
    // An empty main file lets a folder path compare equal to the path of its main file.
    QFile(dir.filePath("db/_main_data.organizer")).open(QIODevice::WriteOnly);
    QFile::link(dir.filePath("db"), dir.filePath("alias"));
    struct Case {
        QString a;
        QString b;
        bool equal;
    };
    // Letter case, slash direction and one leading or trailing separator are ignored. For existing
    // paths a link or ".." resolves to the same place; a missing file does not match.
    const Case cases[] = {
        {"C:\\Data\\db\\_main_data.organizer", "c:/data/DB/_main_data.organizer", true},
        {"/home/u/db/", "home/u/db", true},
        {"\\\\server\\share\\db", "/server/share/db", false}, // only one leading separator goes
        {"/home/u/db1", "/home/u/db2", false},
        {dir.filePath("db/_main_data.organizer"), dir.filePath("db"), true},
        {dir.filePath("alias/_main_data.organizer"), dir.filePath("db/_main_data.organizer"), true},
        {dir.filePath("db/../db/_main_data.organizer"), dir.filePath("db/_main_data.organizer"), true},
        {dir.filePath("db/none"), dir.filePath("db/_main_data.organizer"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgSubscriptionPathsEqual(c.a, c.b), c.equal)
            << c.a.toStdString() << " | " << c.b.toStdString();
}

TEST_F(SubscriptionsTest, RefreshReplacesSubscribedItemsEveryTime) {
    // Only A and B give items. The empty source, the missing file, the zero-byte file, the own
    // folder, the own main file in upper case and the inactive row all give none.
    m_subs.SetTable({Row("A", m_sourceA), Row("B", m_sourceB, "\\Work\\Team"), Row("empty", ""),
                     Row("missing", m_dir.filePath("none.organizer")),
                     Row("zero bytes", m_dir.filePath("zero")), Row("own folder", m_dir.filePath("own")),
                     Row("own file", m_doc.GetMainFilePath().toUpper()),
                     Row("off", m_sourceB, "\\Shared", "tonc")});
    // The zero-byte file is created after SetTable but before the refresh reads it.
    QFile(m_dir.filePath("zero")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    EXPECT_EQ(Subscribed(), (QStringList{"a1", "a2", "b1"}));
    // Missing and empty sources are skipped without a word; the own database is never merged.
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    // Index 0 is the own item, so index 3 is b1, refiled into its row's destination.
    EXPECT_EQ(m_doc.GetItemAt(3).GetFolders(), QStringList{"\\Work\\Team"});

    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    EXPECT_EQ(Subscribed(), (QStringList{"a1", "a2", "b1"}));
    // A second refresh replaces the three subscribed items instead of adding more, so the count
    // stays at 4.
    EXPECT_EQ(m_doc.GetItemCount(), 4);

    // A source that changed on disk is picked up at the next refresh.
    MakeSource("b.organizer", {"b1", "b2"});
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    EXPECT_EQ(Subscribed(), (QStringList{"a1", "a2", "b1", "b2"}));
}

TEST_F(SubscriptionsTest, AReminderDismissedForTodayStaysDismissedAcrossRefreshes) {
    m_subs.SetTable({Row("A", m_sourceA)});
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    const COrgDateTime when = COrgDateTime::FromFields(2024, 6, 10, 9, 30);
    // Index 1 is a1; only its dismissal is set.
    m_doc.GetItemAt(1).SetReminderDismissal(1, when);

    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    ASSERT_EQ(Subscribed(), (QStringList{"a1", "a2"}));
    EXPECT_EQ(m_doc.GetItemAt(1).GetReminderDismissed(), 1);
    EXPECT_EQ(m_doc.GetItemAt(1).GetReminderDismissedAt(), when);
    // a2 was never dismissed and stays at 0.
    EXPECT_EQ(m_doc.GetItemAt(2).GetReminderDismissed(), 0);
}

TEST_F(SubscriptionsTest, ItemsAlreadyInTheDatabaseComeAgainUnderNewGuids) {
    COrgDocument copy;
    // The copy holds an item with the own item's GUID.
    AddTo(copy, "own item", "{00000000-0000-0000-0000-0000000000AA}");
    ASSERT_TRUE(copy.Save(m_dir.filePath("copy.organizer")));
    m_subs.SetTable({Row("copy", m_dir.filePath("copy.organizer"))});
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    ASSERT_EQ(m_doc.GetItemCount(), 2);
    EXPECT_FALSE(m_doc.GetItemAt(0).IsSubscribed());
    EXPECT_TRUE(m_doc.GetItemAt(1).IsSubscribed());
    EXPECT_NE(m_doc.GetItemAt(1).GetGuid(), m_doc.GetItemAt(0).GetGuid());
}

TEST_F(SubscriptionsTest, DeactivatingOrEmptyingTheTableRemovesItemsOnOk) {
    m_subs.SetTable({Row("A", m_sourceA), Row("B", m_sourceB)});
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    ASSERT_EQ(Subscribed().size(), 3);

    COrgSubscriptionsDialogModel dialog(&m_subs);
    // The edit model reads the record from the dialog's copy of the table, and Apply returns the
    // edited record.
    COrgSubscriptionEditModel edit(dialog.Table()[0], &m_doc);
    EXPECT_TRUE(edit.m_active);
    edit.m_active = false;
    ASSERT_TRUE(dialog.Replace(0, edit.Apply()));
    EXPECT_EQ(m_subs.Table()[0].flags, "atonc"); // the dialog works on a copy until OK
    ASSERT_TRUE(dialog.Accept(&m_doc));
    EXPECT_EQ(m_subs.Table()[0].flags, "tonc");
    EXPECT_EQ(Subscribed(), QStringList{"b1"});
    // Accept writes the table back and refreshes once, which removes A's items.
    EXPECT_EQ(m_changes.Refreshes(), 1);

    COrgSubscriptionsDialogModel emptying(&m_subs);
    m_ui.QueueAnswer(OrgIdNo);
    // Answering No keeps the row and returns false.
    EXPECT_FALSE(emptying.Delete(0));
    m_ui.QueueAnswer(OrgIdYes);
    ASSERT_TRUE(emptying.Delete(0));
    m_ui.QueueAnswer(OrgIdYes);
    ASSERT_TRUE(emptying.Delete(0));
    EXPECT_EQ(m_ui.Messages(),
              (QStringList{"Are you sure you want to remove A?", "Are you sure you want to remove A?",
                           "Are you sure you want to remove B?"}));
    // The previous refresh had rows: the emptied table still clears the subscribed items.
    EXPECT_TRUE(emptying.Accept(&m_doc));
    EXPECT_TRUE(Subscribed().isEmpty());
    // Only the own item is left.
    EXPECT_EQ(m_doc.GetItemCount(), 1);
    // Empty now and empty before: nothing to do.
    EXPECT_FALSE(m_subs.Refresh(&m_doc));
}

TEST_F(SubscriptionsTest, SavingWritesTheTableButNotTheSubscribedItems) {
    m_subs.SetTable({Row("A", m_sourceA)});
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    // Store writes the table into a document variable that Save then persists.
    m_subs.Store(&m_doc);
    ASSERT_TRUE(m_doc.Save());

    COrgDocument reread;
    ASSERT_TRUE(reread.Load(m_doc.GetMainFilePath()));
    // The reread file holds only the own item, not the subscribed ones.
    ASSERT_EQ(reread.GetItemCount(), 1);
    EXPECT_EQ(reread.GetItemAt(0).GetTitle(), "own item");
    COrgSubscriptions loaded;
    ASSERT_TRUE(loaded.Load(&reread));
    EXPECT_EQ(loaded.Table(), m_subs.Table());

    // A database that never had subscriptions is not given an empty variable.
    COrgDocument plain;
    COrgSubscriptions none;
    // Load reports false when the variable is absent.
    EXPECT_FALSE(none.Load(&plain));
    none.Store(&plain);
    EXPECT_EQ(plain.Vars().Find(kOrgSubscriptionsVar), nullptr);
    // One that had them keeps the (now empty) variable.
    none.Store(&m_doc);
    EXPECT_EQ(m_doc.Vars().GetString(kOrgSubscriptionsVar), QString());
    EXPECT_NE(m_doc.Vars().Find(kOrgSubscriptionsVar), nullptr);
}

TEST_F(SubscriptionsTest, EncryptedSourcesAskOnlyWhenAllowedAndOnce) {
    const QString secret = MakeSource("secret.organizer", {"s1"}, "pw");
    m_subs.SetTable({Row("secret", secret)});

    // The periodic refresh never asks.
    ASSERT_TRUE(m_subs.Refresh(&m_doc, false));
    EXPECT_TRUE(Subscribed().isEmpty());

    // A wrong password skips the row silently.
    m_ui.QueueText(QString("wrong"));
    ASSERT_TRUE(m_subs.Refresh(&m_doc, true));
    EXPECT_TRUE(Subscribed().isEmpty());
    EXPECT_TRUE(m_ui.Messages().isEmpty());

    m_ui.QueueText(QString("pw"));
    ASSERT_TRUE(m_subs.Refresh(&m_doc, true));
    EXPECT_EQ(Subscribed(), QStringList{"s1"});
    // Counts the calls made so far, so later prompts would show up as a higher count.
    const size_t calls = m_ui.Calls().size();
    // Later refreshes use the password given, without asking.
    ASSERT_TRUE(m_subs.Refresh(&m_doc, false));
    ASSERT_TRUE(m_subs.Refresh(&m_doc, true));
    EXPECT_EQ(Subscribed(), QStringList{"s1"});
    EXPECT_EQ(m_ui.Calls().size(), calls);
}

TEST_F(SubscriptionsTest, ARefreshInsideARefreshDoesNothing) {
    const QString secret = MakeSource("secret.organizer", {"s1"}, "pw");
    m_subs.SetTable({Row("A", m_sourceA), Row("secret", secret)});
    bool nested = true;
    // The nested call made while the outer refresh waits for the password must return false.
    m_ui.m_onPassword = [&] { nested = m_subs.Refresh(&m_doc); };
    m_ui.QueueText(QString("pw"));
    ASSERT_TRUE(m_subs.Refresh(&m_doc));
    EXPECT_FALSE(nested);
    // The outer refresh still completes both rows.
    EXPECT_EQ(Subscribed(), (QStringList{"a1", "a2", "s1"}));
}

TEST_F(SubscriptionsTest, EditDialog) {
    COrgSubscription record = Row("T", "/src", "\\work\\team", "xyz");
    COrgSubscriptionEditModel edit(record, &m_doc);
    // The root comes first, then the tree folders as listed.
    EXPECT_EQ(edit.FolderPaths(), (QStringList{"\\", "\\Shared", "\\Work", "\\Work\\Team"}));
    // The stored "\\work\\team" matches "\\Work\\Team" regardless of letter case, at index 3;
    // "xyz" has no 'a', so the record starts inactive.
    EXPECT_EQ(edit.m_folderIndex, 3);
    EXPECT_FALSE(edit.m_active);
    edit.m_title = "Team";
    edit.m_active = true;
    COrgSubscription applied = edit.Apply();
    // Apply takes the folder's spelling from the tree and appends 'a' to the flags.
    EXPECT_EQ(applied, (COrgSubscription{"Team", "/src", QString(), "xyza", "\\Work\\Team"}));

    edit.m_folderIndex = -1;
    // No selected folder falls back to the root.
    EXPECT_EQ(edit.Apply().destFolder, "\\");

    const COrgSubscription fresh = COrgSubscriptionsDialogModel::NewRecord();
    // A new record is active and targets the root, which is index 0 in the folder list.
    EXPECT_EQ(fresh, (COrgSubscription{QString(), QString(), QString(), "atonc", "\\"}));
    EXPECT_EQ(COrgSubscriptionEditModel(fresh, &m_doc).m_folderIndex, 0);

    COrgSubscriptionsDialogModel dialog(&m_subs);
    dialog.Append(applied);
    EXPECT_EQ(dialog.RowTexts(0), (QStringList{"Team", "/src", "\\Work\\Team"}));
    // Index 5 is past the end of the table, so nothing is replaced.
    EXPECT_FALSE(dialog.Replace(5, fresh));
    EXPECT_EQ(OrgSubscriptionsColumns()[1].title, "Source file");
    EXPECT_EQ(OrgSubscriptionsColumns()[1].width, 300);
}

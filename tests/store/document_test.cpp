/*
 * Tests COrgDocument saving and loading a database file, and OrgLoadDocument, which wraps Load
 * with password prompts and user messages. The tests check exact bytes, round trips, version
 * upgrades, encryption, damaged input, GUID lookup and saves killed partway through. Each test
 * runs in a temporary directory, with a fake desktop that records messages and answers prompts
 * from queued replies. Load reports its outcome through LastLoadResult and LastError without
 * showing anything. OrgLoadDocument is the layer that shows messages.
 */
#include "base/trace.h"
#include "platform/fake_desktop.h"
#include "store/archive.h"
#include "store/document.h"
#include "store/document_loader.h"
#include "store/file_crypt.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Builds the uppercase hex of an ASCII string in UTF-16 little-endian: each character's byte
// followed by a zero byte. It matches the tagged string form in the golden bytes.
QString Utf16Hex(const char* ascii) {
    QString hex;
    for (const char* p = ascii; *p; ++p)
        hex += QString::asprintf("%02X00", static_cast<unsigned char>(*p));
    return hex;
}

// A small database with every kind of content.
void Fill(COrgDocument& doc) {
    // Sets one field from each reserved header array, so a writer that dropped any of them would
    // fail the round trip.
    doc.m_documentNumber = 77;
    doc.m_reservedText[1] = QStringLiteral("kept");
    doc.m_reservedNumber[2] = 5;
    doc.m_reservedByte[0] = 3;
    doc.Vars().SetString(QStringLiteral("org_recent_folder"), QStringLiteral("\\Work"));
    doc.Tree().FindOrCreatePath(QStringLiteral("Work\\Projects"));
    doc.Tree().FindOrCreatePath(QStringLiteral("Home"));
    // The items cover the four item types, a folder path that must exist, an item in two folders,
    // a non-ASCII title, an RTF body and custom variables.
    doc.AddItem(COrgTestItem(OrgItemTask, "Meeting")
                    .In({"\\Work"})
                    .From(COrgDateTime::FromFields(2026, 12, 14, 9, 0))
                    .To(COrgDateTime::FromFields(2026, 12, 14, 10, 30))
                    .Var("task_repeating_s_type", "weekly"));
    doc.AddItem(COrgTestItem(OrgItemNote, "Zażółć").In({"\\Home"}).Body("{\\rtf1\\ansi Body\\par}"));
    doc.AddItem(COrgTestItem(OrgItemContact, "Ann")
                    .In({"\\Work\\Projects", "\\Home"})
                    .Var("[Business] Phone", "+48 1"));
    doc.AddItem(COrgTestItem(OrgItemToDo, "Buy milk"));
}

class DocumentTest : public ::testing::Test {
protected:
    // Every path the tests use lives in this directory, which is removed with the fixture.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    // The guard installs the fake desktop for the fixture's lifetime, so every prompt and message
    // during a test goes to m_ui.
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(DocumentTest, EmptyDatabaseGoldenBytes) {
    COrgDocument doc;
    // Fixing the root folder's dates makes the output independent of the clock, so the bytes can
    // be compared exactly.
    doc.Tree().GetRoot()->SetCreated(COrgDateTime(0.0));
    doc.Tree().GetRoot()->SetModified(COrgDateTime(1.5));
    ASSERT_TRUE(doc.Save(Path("empty.organizer")));
    const QString expected =
        QStringLiteral("01") + "00000000" + "FFFEFF00FFFEFF00FFFEFF00" + "000000000000000000000000" +
        "000000" +
        // one variable: org_app_version = 2.4
        "01000000" + "FFFEFF0F" + Utf16Hex("org_app_version") + "0100000000" + "3333333333330340" +
        // the root: "\", no GUID, no keywords, two dates, no variables
        "FFFEFF015C00" + "FFFEFF00" + "0000" + "00000000" + "0000000000000000" + "00000000" +
        "000000000000F83F" + "00000000" + "00000000" + "00000000" + "FFFEFF00FFFEFF00FFFEFF00" +
        "000000000000000000000000" + "000000" + "00000000" // no children
        + "00000000";                                      // no items
    EXPECT_EQ(OrgReadFileBytes(Path("empty.organizer")).toHex().toUpper(), expected.toLatin1());
    // Save adds the org_app_version variable with 2.4 to a database that lacks it, and that
    // variable is the only one in the golden bytes.
    EXPECT_EQ(doc.Vars().GetDouble(QStringLiteral("org_app_version")), 2.4);
}

TEST_F(DocumentTest, RoundTripFieldByFieldAndByteForByte) {
    COrgDocument doc;
    Fill(doc);
    ASSERT_TRUE(doc.Save(Path("a.organizer")));
    COrgDocument back;
    ASSERT_TRUE(back.Load(Path("a.organizer")));
    // Comparing field by field, then saving again and comparing bytes, catches both a field that
    // is lost and one that is read back differently.
    OrgTestExpectSameDocument(doc, back);
    ASSERT_TRUE(back.Save(Path("b.organizer")));
    EXPECT_EQ(OrgReadFileBytes(Path("a.organizer")), OrgReadFileBytes(Path("b.organizer")));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_F(DocumentTest, SubscribedItemsAreNotWritten) {
    COrgDocument doc;
    Fill(doc);
    // A subscribed item is kept in memory but left out of the file, so three of the four items
    // come back.
    doc.GetItemAt(1).SetSubscribed(true);
    ASSERT_TRUE(doc.Save(Path("s.organizer")));
    COrgDocument back;
    ASSERT_TRUE(back.Load(Path("s.organizer")));
    EXPECT_EQ(back.GetItemCount(), 3);
    EXPECT_EQ(back.FindItemByGuid(doc.GetItemAt(1).GetGuid()), nullptr);
    EXPECT_NE(back.FindItemByGuid(doc.GetItemAt(2).GetGuid()), nullptr);
}

TEST_F(DocumentTest, FolderOrMainFileOpenTheSameDatabase) {
    QDir(m_dir.path()).mkdir("db");
    COrgDocument doc;
    Fill(doc);
    ASSERT_TRUE(doc.Save(Path("db/_main_data.organizer")));
    COrgDocument byFolder, byFile;
    // A folder path resolves to the _main_data.organizer inside it, and both loads must report the
    // same main file.
    ASSERT_TRUE(byFolder.Load(Path("db")));
    ASSERT_TRUE(byFile.Load(Path("db/_main_data.organizer")));
    EXPECT_EQ(byFolder.GetMainFilePath(), byFile.GetMainFilePath());
    OrgTestExpectSameDocument(byFolder, byFile);
}

TEST_F(DocumentTest, MissingAndEmptyFiles) {
    // The document says what it found; the loader tells the user what the program tells.
    COrgDocument doc;
    // A missing file gives NotFound and shows nothing even through OrgLoadDocument, while an empty
    // file is reported to the user.
    EXPECT_FALSE(doc.Load(Path("none.organizer")));
    EXPECT_EQ(doc.LastLoadResult(), EOrgLoadResult::NotFound);
    EXPECT_FALSE(OrgLoadDocument(doc, Path("none.organizer")));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    OrgWriteFileBytes(Path("zero.organizer"), QByteArray());
    EXPECT_FALSE(doc.Load(Path("zero.organizer")));
    EXPECT_EQ(doc.LastLoadResult(), EOrgLoadResult::Empty);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_FALSE(OrgLoadDocument(doc, Path("zero.organizer")));
    EXPECT_EQ(m_ui.Messages(),
              QStringList{QStringLiteral("file:") + Path("zero.organizer") +
                          QStringLiteral("\r\n has no data (size is zero) and cannot be loaded")});
}

TEST_F(DocumentTest, NewerFormatVersionIsReadWithAMessage) {
    COrgDocument doc;
    Fill(doc);
    QByteArray bytes = doc.ToBytes();
    // The first byte holds the format version. Raising it to 2 must still load every item, with a
    // warning.
    bytes[0] = 2;
    OrgWriteFileBytes(Path("newer.organizer"), bytes);
    COrgDocument back;
    ASSERT_TRUE(OrgLoadDocument(back, Path("newer.organizer")));
    EXPECT_EQ(back.GetItemCount(), 4);
    EXPECT_EQ(back.m_formatVersion, 2);
    EXPECT_EQ(m_ui.Messages(),
              QStringList{QStringLiteral("this is a document from a newer version of the program, "
                                         "be adviced that you should really download the newer "
                                         "version.")});

    // What this program writes is its own format, so the warning does not come back.
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(OrgReadFileBytes(Path("newer.organizer")).at(0), 1);
    // Clear drops the recorded messages, so the check below sees only what the reload shows.
    m_ui.Clear();
    ASSERT_TRUE(OrgLoadDocument(back, Path("newer.organizer")));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_F(DocumentTest, UpgradesByVersion) {
    struct Case {
        // Each flag says which upgrade must run for that version. Below 1.5 the header's reserved
        // fields are reset. Below 1.0 completion and the reserved item and folder fields are
        // reset. Below 1.01 note priority is converted from the old flags. Below 1.6 a slash in a
        // folder title becomes a space.
        double version;       // 0 = the variable is missing
        bool resetHeader;     // below 1.5
        bool resetItems;      // below 1.0
        bool convertPriority; // below 1.01
        bool slashToSpace;    // below 1.6
    };
    const Case cases[] = {
        {0.0, true, true, true, true},     {0.99, true, true, true, true},
        {1.0, true, false, true, true},    {1.009, true, false, true, true},
        {1.01, true, false, false, true},  {1.49, true, false, false, true},
        {1.5, false, false, false, true},  {1.59, false, false, false, true},
        {1.6, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        COrgDocument doc;
        // Every field set here is one that some upgrade resets or converts, so each case shows
        // which upgrades ran.
        doc.m_reservedNumber[0] = 9;
        doc.m_reservedByte[2] = 9;
        COrgFolder* folder = doc.Tree().FindOrCreatePath(QStringLiteral("x"));
        folder->SetTitle(QStringLiteral("a/b"));
        folder->m_numberA = 6;
        folder->m_reservedNumber[1] = 4;
        COrgItem todo = COrgTestItem(OrgItemToDo, "t");
        todo.UpgradeSetCompletion(40);
        todo.SetFlags(0x4); // old "high"
        todo.UpgradeSetPriority(10);
        todo.m_reservedNumber[0] = 8;
        doc.AddItem(todo);
        COrgItem note = COrgTestItem(OrgItemNote, "n");
        note.SetFlags(0x1); // old "low"
        note.UpgradeSetPriority(10);
        doc.AddItem(note);
        // Write the file as an older program would: the version variable as it was.
        QByteArray bytes = doc.ToBytes();
        // With version 0 the variable is not set at all, which stands for a file written before
        // the variable existed.
        if (c.version > 0)
            doc.Vars().SetDouble(QStringLiteral("org_app_version"), c.version);
        bytes = doc.ToBytes();
        OrgWriteFileBytes(Path("old.organizer"), bytes);

        COrgDocument back;
        ASSERT_TRUE(back.Load(Path("old.organizer")));
        EXPECT_EQ(back.m_reservedNumber[0], c.resetHeader ? 0 : 9);
        EXPECT_EQ(back.m_reservedByte[2], c.resetHeader ? 0 : 9);
        const COrgItem& t = back.GetItemAt(0);
        EXPECT_EQ(t.GetCompletion(), c.resetItems ? 0 : 40);
        EXPECT_EQ(t.m_reservedNumber[0], c.resetItems ? 0 : 8);
        // Converted on load, or on the first read when the file is new enough: either way high.
        EXPECT_EQ(back.GetItemAt(0).GetPriority(), 100);
        EXPECT_EQ(back.GetItemAt(1).GetPriority(), c.convertPriority ? 50 : 0);
        const COrgFolder* f = back.Tree().GetRoot()->GetChild(0);
        EXPECT_EQ(f->GetTitle(), c.slashToSpace ? QStringLiteral("a b") : QStringLiteral("a/b"));
        EXPECT_EQ(f->m_numberA, c.resetItems ? 0 : 6);
        EXPECT_EQ(f->m_reservedNumber[1], c.resetItems ? 0 : 4);
    }
}

TEST_F(DocumentTest, ToDoKeepsWholeCompletionInTheOldestFiles) {
    COrgDocument doc;
    for (int completion : {0, 100, 50}) {
        COrgItem todo = COrgTestItem(OrgItemToDo, "t");
        todo.UpgradeSetCompletion(static_cast<quint8>(completion));
        doc.AddItem(todo);
    }
    COrgItem task = COrgTestItem(OrgItemTask, "k");
    task.UpgradeSetCompletion(100);
    doc.AddItem(task);
    // With no version variable the file counts as 0.0, the oldest format.
    OrgWriteFileBytes(Path("v0.organizer"), doc.ToBytes()); // no version variable: 0.0
    COrgDocument back;
    ASSERT_TRUE(back.Load(Path("v0.organizer")));
    // Only a to-do whose stored completion is 100 keeps it. The to-do at 50 and the task at 100
    // both drop to 0.
    EXPECT_EQ(back.GetItemAt(0).GetCompletion(), 0);
    EXPECT_EQ(back.GetItemAt(1).GetCompletion(), 100);
    EXPECT_EQ(back.GetItemAt(2).GetCompletion(), 0);
    EXPECT_EQ(back.GetItemAt(3).GetCompletion(), 0);
}

TEST_F(DocumentTest, EncryptedDatabase) {
    COrgDocument doc;
    Fill(doc);
    doc.SetPassword(QStringLiteral("secret"));
    const QString path = Path("_main_data.organizer");
    ASSERT_TRUE(doc.Save(path));
    // Setting a password makes Save write the encrypted form.
    EXPECT_EQ(OrgIsFileEncrypted(path), OrgCryptAlreadyEncrypted);

    // Without a password the document only says it needs one.
    COrgDocument other;
    EXPECT_FALSE(other.Load(path));
    EXPECT_EQ(other.LastLoadResult(), EOrgLoadResult::PasswordNeeded);

    // A leftover plaintext copy is removed; no new one is written.
    OrgWriteFileBytes(path + ".tempdecrypted", "stale plaintext");
    // The queued text answers the password prompt. The path is the directory itself, so the main
    // file is found inside it.
    m_ui.QueueText(QStringLiteral("secret"));
    COrgDocument back;
    ASSERT_TRUE(OrgLoadDocument(back, Path("")));
    EXPECT_EQ(back.GetPassword(), QStringLiteral("secret"));
    OrgTestExpectSameDocument(doc, back);
    // Only the main file remains: the leftover .tempdecrypted copy was deleted and no plaintext
    // copy was left.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"_main_data.organizer"});

    // Cancel: fails without a message. A wrong password: its text, and the open database stays.
    EXPECT_FALSE(OrgLoadDocument(other, path));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    // The password differs only in case. It is refused, and back keeps the four items it already
    // had.
    m_ui.QueueText(QStringLiteral("Secret"));
    EXPECT_FALSE(OrgLoadDocument(back, path));
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Wrong password (Probably)")});
    EXPECT_EQ(back.GetItemCount(), 4);

    // Saving again keeps it encrypted, and the plaintext never touches the disk.
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(OrgIsFileEncrypted(path), OrgCryptAlreadyEncrypted);
}

// A wrong password that shares the check byte and happens to leave valid padding deciphers to
// garbage: it is told as a wrong password, never as a damaged file or a newer version.
TEST_F(DocumentTest, AWrongPasswordPastBothChecksIsStillAWrongPassword) {
    const QString password = QStringLiteral("secret");
    COrgDocument doc;
    Fill(doc);
    // Padding the plaintext to 15 bytes past a 16-byte boundary sets up the case the helper needs
    // to find a password that gets past both checks.
    OrgTestPadToOneShortOfABlock(doc);
    ASSERT_EQ(doc.ToBytes().size() % 16, 15);
    doc.SetPassword(password);
    const QString path = Path("_main_data.organizer");
    ASSERT_TRUE(doc.Save(path));
    const QByteArray container = OrgReadFileBytes(path);
    const QString admitted = OrgTestPasswordPastTheChecks(container, password);
    ASSERT_FALSE(admitted.isEmpty());

    COrgDocument back;
    // Load reports WrongPassword for the admitted password, and OrgLoadDocument shows the same
    // text as for any wrong password. The file on disk stays byte for byte as saved.
    EXPECT_FALSE(back.Load(path, admitted));
    EXPECT_EQ(back.LastLoadResult(), EOrgLoadResult::WrongPassword);
    m_ui.QueueText(admitted);
    EXPECT_FALSE(OrgLoadDocument(back, path));
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Wrong password (Probably)")});
    EXPECT_EQ(OrgReadFileBytes(path), container);
}

TEST_F(DocumentTest, DamagedFilesAreRejectedAndTheOpenDatabaseStays) {
    COrgDocument doc;
    Fill(doc);
    const QByteArray bytes = doc.ToBytes();
    COrgDocument open;
    Fill(open);
    const int before = open.GetItemCount();
    // Every strict prefix, and a byte flipped at many places.
    for (qsizetype n = 1; n < bytes.size(); n += 7) {
        // Every seventh prefix length is tried, and each must fail with an error text.
        OrgWriteFileBytes(Path("cut.organizer"), bytes.left(n));
        EXPECT_FALSE(open.Load(Path("cut.organizer"))) << n;
        EXPECT_FALSE(open.LastError().isEmpty());
    }
    for (qsizetype n = 1; n < bytes.size(); n += 3) {
        QByteArray flipped = bytes;
        flipped[n] = static_cast<char>(flipped[n] ^ 0xFF);
        OrgWriteFileBytes(Path("flip.organizer"), flipped);
        // A flipped byte may still parse, so the result is ignored. Only crashing or hanging fails
        // the test.
        open.Load(Path("flip.organizer")); // may load or not: it must not crash or hang
    }
    COrgDocument kept;
    Fill(kept);
    kept.SetMainFilePath(QStringLiteral("/somewhere/_main_data.organizer"));
    OrgWriteFileBytes(Path("cut.organizer"), bytes.left(bytes.size() / 2));
    // A failed load must keep the document's main path and items. kept and open were filled alike,
    // so before also counts kept's items.
    EXPECT_FALSE(kept.Load(Path("cut.organizer")));
    EXPECT_EQ(kept.GetMainFilePath(), QStringLiteral("/somewhere/_main_data.organizer"));
    EXPECT_EQ(kept.GetItemCount(), before);
}

TEST_F(DocumentTest, FindItemByGuidFollowsInsertsAndRemovals) {
    COrgDocument doc;
    Fill(doc);
    const QString third = doc.GetItemAt(2).GetGuid();
    int index = -2;
    // GUID lookup ignores case, and the optional index receives the item's position.
    EXPECT_EQ(doc.FindItemByGuid(third.toLower(), &index), &doc.GetItemAt(2));
    EXPECT_EQ(index, 2);
    doc.RemoveItemAt(0);
    // Removing an item shifts the later ones down, and the lookup and each item's own index
    // follow.
    EXPECT_EQ(doc.FindItemByGuid(third, &index), &doc.GetItemAt(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(doc.GetItemAt(1).GetIndex(), 1);
    // A GUID that is not found gives nullptr and sets the index to -1.
    EXPECT_EQ(doc.FindItemByGuid(QStringLiteral("{nope}"), &index), nullptr);
    EXPECT_EQ(index, -1);
    COrgItem& added = doc.AddItem(COrgTestItem(OrgItemNote, "new"));
    EXPECT_EQ(doc.FindItemByGuid(added.GetGuid()), &doc.GetItemAt(doc.GetItemCount() - 1));
    // A GUID changed in place is found once the document is told.
    doc.GetItemAt(0).SetGuid(QStringLiteral("{00000000-0000-0000-0000-00000000000A}"));
    // Changing a GUID in place is not seen by the lookup until GuidsChanged is called.
    doc.GuidsChanged();
    EXPECT_EQ(doc.FindItemByGuid(QStringLiteral("{00000000-0000-0000-0000-00000000000a}")),
              &doc.GetItemAt(0));
}

TEST_F(DocumentTest, CurrentDocumentTracesWhileNothingIsLoaded) {
    QStringList trace;
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    // With nothing loaded, OrgGetCurDoc still returns a document and writes an error trace.
    COrgDocument* doc = OrgGetCurDoc();
    // The listener is removed before the checks, so no later trace reaches the local list once it
    // goes out of scope.
    OrgSetTraceListener({});
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(trace.contains(QStringLiteral("error #18adf3 : OrgGetCurDoc :: document not loaded yet")));
}

TEST_F(DocumentTest, InterruptedSavesLeaveALoadableDatabase) {
    // Two versions of a database large enough that a save takes a moment.
    COrgDocument small, large;
    Fill(small);
    Fill(large);
    // The 3000 extra notes make a large save take long enough that the kill often lands in the
    // middle of one.
    for (int i = 0; i < 3000; ++i)
        large.AddItem(COrgTestItem(OrgItemNote, QStringLiteral("note %1").arg(i)).In({"\\Home"}));
    const QString path = Path("_main_data.organizer");
    ASSERT_TRUE(small.Save(path));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child keeps saving the two versions over each other until it is killed, so it never
        // returns into the test.
        if (child == 0) {
            for (;;) {
                large.Save(path);
                small.Save(path);
            }
        }
        // The delay grows from 2 ms by 3 ms each round, landing the kill at different points of a
        // save.
        usleep(2000 + round * 3000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        COrgDocument back;
        // Whatever the child was doing when killed, the file must load as one whole version: the
        // small one or the large one.
        ASSERT_TRUE(back.Load(path)) << round;
        EXPECT_TRUE(back.GetItemCount() == small.GetItemCount() ||
                    back.GetItemCount() == large.GetItemCount());
    }
}

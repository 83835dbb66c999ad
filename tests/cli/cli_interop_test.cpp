// The commands that talk to other programs' files (vCard, iCalendar, CSV in any encoding) and the
// agenda, run as a user runs them, on real database folders.
#include "cli/cli_run.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/lifecycle.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Reads the literal as UTF-8, so the tests can hold Greek and Polish text directly in source.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// A fixed zone, so that the times the tests read do not depend on the machine.
QProcessEnvironment Warsaw() {
    // Copies the whole current environment and overrides only TZ, so everything else the child
    // program sees is the same as in the test process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("TZ"), S("Europe/Warsaw"));
    return env;
}

// Each test gets a fresh temporary directory that holds its database folders, and QTemporaryDir
// removes it when the fixture is destroyed.
class CliInteropTest : public ::testing::Test {
protected:
    // Stops the test at once if the temporary directory could not be made, since every path the
    // tests build lies inside it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Writes a database folder holding a Calendar folder and the given items, and returns the
    // folder path rather than the main file. Calendar is created before the items are added, so
    // items filed under \Calendar and the import-ics runs naming "Calendar" have it to use.
    QString SaveDatabase(const QString& name, const std::vector<COrgItem>& items = {}) {
        COrgDocument doc;
        doc.Tree().FindOrCreatePath(S("Calendar"));
        for (const COrgItem& item : items)
            doc.AddItem(item);
        // The folder is created first, and Save is then given the file path inside it.
        QDir().mkpath(Path(name));
        EXPECT_TRUE(doc.Save(Path(name + S("/_main_data.organizer"))));
        return Path(name);
    }
    // A load failure is recorded with the document's last error, but the document is still
    // returned so later expectations report their own failures.
    static std::unique_ptr<COrgDocument> Load(const QString& folder) {
        auto doc = std::make_unique<COrgDocument>();
        EXPECT_TRUE(doc->Load(folder)) << doc->LastError().toStdString();
        return doc;
    }
    // Counts items of one type with a linear scan; for example, it confirms that both imported
    // contacts landed as contact items.
    static int Count(const COrgDocument& doc, int type) {
        int n = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            n += doc.GetItemAt(i).GetType() == type ? 1 : 0;
        return n;
    }
    QTemporaryDir m_dir;
};

// Hour and minute default to 0, so At(2026, 3, 2) is midnight at the start of 2 March 2026.
COrgDateTime At(int y, int mo, int d, int h = 0, int mi = 0) {
    return COrgDateTime::FromFields(y, mo, d, h, mi);
}
} // namespace

TEST_F(CliInteropTest, VcfInAndOutWithPicturesBesideTheDatabase) {
    const QString db = SaveDatabase(S("db"));
    // The fourth argument names the target folder. The summary must show 2 added, and the output
    // must carry a line naming ANNIVERSARY with the count 1.
    const CRun imported =
        RunCli({S("import-vcf"), db, OrgTestDataPath(S("vcard/mailclient_40.vcf")), S("People/Clients")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith("2 contacts read: 2 added, 0 updated, 0 unchanged.\n"))
        << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains("  ANNIVERSARY (1)\n"));
    // Again: nothing new, and nothing written.
    const QByteArray saved = OrgReadFileBytes(db + S("/_main_data.organizer"));
    // This run gives no folder argument and still has to report both contacts as unchanged.
    const CRun again = RunCli({S("import-vcf"), db, OrgTestDataPath(S("vcard/mailclient_40.vcf"))});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith("2 contacts read: 0 added, 0 updated, 2 unchanged.\n"));
    EXPECT_EQ(OrgReadFileBytes(db + S("/_main_data.organizer")), saved);

    const auto doc = Load(db);
    ASSERT_EQ(Count(*doc, OrgItemContact), 2);
    // Item 0 is the first contact added. Folder paths are stored with a leading backslash and
    // backslash separators, so "People/Clients" comes back as "\People\Clients".
    const COrgItem& nikos = doc->GetItemAt(0);
    EXPECT_EQ(nikos.GetFolders(), QStringList{S("\\People\\Clients")});
    // The photo is stored as a file under the database's files/ folder and referenced by its path;
    // its bytes must equal the test PNG.
    const QString picture = nikos.Vars().GetString(S("org_image_file"));
    EXPECT_TRUE(picture.startsWith(db + S("/files/"))) << picture.toStdString();
    EXPECT_EQ(OrgReadFileBytes(picture), OrgReadFileBytes(OrgTestDataPath(S("vcard/photo_red.png"))));

    // Export writes to standard output, and its vCard lines end in CRLF.
    const CRun exported = RunCli({S("export-vcf"), db, S("--vcard-version"), S("4.0")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_TRUE(QString::fromUtf8(exported.out).contains(S("FN:Νίκος Παπαδόπουλος\r\n")));
    EXPECT_EQ(exported.out.count("BEGIN:VCARD"), 2);
    // An unsupported version is a usage error with exit code 2, while run-time failures such as
    // the missing file below exit 1.
    EXPECT_EQ(RunCli({S("export-vcf"), db, S("--vcard-version"), S("2.1")}).exitCode, 2);

    const CRun missing = RunCli({S("import-vcf"), db, Path(S("none.vcf"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("Could not load the file")) << missing.err.toStdString();
}

TEST_F(CliInteropTest, IcsInAndOutInTheSystemZone) {
    const QString db = SaveDatabase(S("db"));
    // The Warsaw zone is passed so the exported times and the VTIMEZONE can be compared as fixed
    // text.
    const CRun imported = RunCli(
        {S("import-ics"), db, OrgTestDataPath(S("ical/webcal_allday.ics")), S("Calendar")}, {}, Warsaw());
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith("4 events and to-dos read: 4 added, 0 updated, 0 unchanged.\n"))
        << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains("  LOCATION (1)\n"));
    const CRun again =
        RunCli({S("import-ics"), db, OrgTestDataPath(S("ical/webcal_allday.ics"))}, {}, Warsaw());
    EXPECT_TRUE(again.out.startsWith("4 events and to-dos read: 0 added, 0 updated, 4 unchanged.\n"));

    const CRun exported = RunCli({S("export-ics"), db, S("Calendar")}, {}, Warsaw());
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(exported.out.contains("X-LIC-LOCATION:Europe/Warsaw"));
    // iCalendar folds long lines by inserting CRLF followed by a space; removing each such pair
    // rejoins a folded line, so the TZID-qualified DTSTART can be found whole.
    QByteArray unfolded = exported.out;
    unfolded.replace("\r\n ", "");
    EXPECT_TRUE(unfolded.contains("Europe/Warsaw:20260701T140000")) << unfolded.toStdString();
    // The all-day event is exported as a bare date with no time and no zone.
    EXPECT_TRUE(exported.out.contains("DTSTART;VALUE=DATE:20260704"));
    EXPECT_TRUE(exported.out.contains("LOCATION:Caf"));
    // Naming a folder that does not exist is a run-time failure, exit 1.
    EXPECT_EQ(RunCli({S("export-ics"), db, S("Nowhere")}).exitCode, 1);
}

TEST_F(CliInteropTest, ImportsRefuseADatabaseTheProgramHasOpen) {
    const QString db = SaveDatabase(S("db"));
    const QString main = db + S("/_main_data.organizer");
    // The open mark on the main file stands for the desktop program holding the database.
    ASSERT_TRUE(OrgSetOpenMark(main, true));
    const QByteArray before = OrgReadFileBytes(main);
    // The second case passes the main file instead of the folder, so the refusal is checked for
    // both ways of naming a database. Each run must exit 1 and leave the file unchanged.
    const QList<QStringList> writes = {
        {S("import-vcf"), db, OrgTestDataPath(S("vcard/webbook_30.vcf"))},
        {S("import-ics"), main, OrgTestDataPath(S("ical/tasks_todo.ics"))},
    };
    for (const QStringList& args : writes) {
        const CRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("open in the desktop program")) << run.err.toStdString();
        EXPECT_EQ(OrgReadFileBytes(main), before);
    }
}

TEST_F(CliInteropTest, CsvInTheEncodingTheUserNames) {
    const QString db = SaveDatabase(S("db"));
    const QString file = OrgTestDataPath(S("csv/contacts_pl_cp1250.csv"));
    // Without --map, import-csv only describes the file and exits 2. The description must give the
    // record and column counts, the delimiter, whether there is a header, the encoding and whether
    // it was guessed, and the first record.
    const CRun listed = RunCli({S("import-csv"), db, file});
    EXPECT_EQ(listed.exitCode, 2);
    EXPECT_TRUE(listed.out.contains("3 records, 6 columns, delimiter ';', first line is a header\n"))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("Encoding: windows-1250 (guessed)\n"));
    EXPECT_TRUE(QString::fromUtf8(listed.out).contains(S("(first record: Łódź)")));
    // The user overrules the guess (here wrongly, to show it is taken as said).
    const CRun western = RunCli({S("import-csv"), db, file, S("--encoding"), S("windows-1252"), S("--map"),
                                 S("Nazwisko=Company"), S("--map"), S("1=Title")});
    ASSERT_EQ(western.exitCode, 0) << western.err.toStdString();
    // The surname column was decoded as windows-1252 rather than the guessed windows-1250, so its
    // characters differ from the Polish original; that shows the named encoding was used. --map
    // accepts a header name (Nazwisko) as well as a column number (1).
    EXPECT_EQ(Load(db)->GetItemAt(0).Vars().GetString(S("Company")), S("¯ó³kiewska"));
    // An encoding name that is not known is a usage error, exit 2, and the message says so.
    const CRun bad = RunCli({S("import-csv"), db, file, S("--encoding"), S("klingon")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("not an encoding")) << bad.err.toStdString();
}

TEST_F(CliInteropTest, AgendaListsOccurrencesInTimeOrder) {
    std::vector<COrgItem> items;
    // Repeats weekly on Monday, Wednesday and Friday from Monday 2 March 2026, so the window of 2
    // to 6 March gives 2, 4 and 6 March at 09:00.
    items.push_back(COrgTestItem(OrgItemTask, "Standup")
                        .From(At(2026, 3, 2, 9))
                        .To(At(2026, 3, 2, 9, 15))
                        .Var(kOrgVarRepeatActive, 1)
                        .Var(kOrgVarRepeatType, "weekly")
                        .Var(kOrgVarRepeatWeekdays, "mon,wed,fri,")
                        .In({"\\Calendar"}));
    // Filed in the root folder, so the --folder Calendar run drops it. It ends after midnight, so
    // text output prints its end with the date.
    items.push_back(
        COrgTestItem(OrgItemTask, "Night shift").From(At(2026, 3, 4, 22)).To(At(2026, 3, 5, 2)).In({"\\"}));
    // The title holds a tab. Text output prints it as a space, keeping the tab as the only field
    // separator, while JSON keeps the tab.
    items.push_back(COrgTestItem(OrgItemTask, "Early\ttrain")
                        .From(At(2026, 3, 4, 6, 30))
                        .To(At(2026, 3, 4, 7))
                        .In({"\\Calendar"}));
    // Starts in February, before the window, so it must not appear.
    items.push_back(COrgTestItem(OrgItemTask, "Before the range")
                        .From(At(2026, 2, 1, 8))
                        .To(At(2026, 2, 1, 9))
                        .In({"\\"}));
    // A to-do inside the window; the expected output has no line for it.
    items.push_back(
        COrgTestItem(OrgItemToDo, "Not a task").From(At(2026, 3, 3, 8)).To(At(2026, 3, 3, 9)).In({"\\"}));
    const QString db = SaveDatabase(S("db"), items);

    // Five days from 2 March cover 2 to 6 March. Lines are sorted by start, so Early train at
    // 06:30 on 4 March comes before that day's Standup at 09:00.
    const CRun text = RunCli({S("agenda"), db, S("--from"), S("2026-03-02"), S("--days"), S("5")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, "2026-03-02 09:00 - 09:15\tStandup\n"
                        "2026-03-04 06:30 - 07:00\tEarly train\n"
                        "2026-03-04 09:00 - 09:15\tStandup\n"
                        "2026-03-04 22:00 - 2026-03-05 02:00\tNight shift\n"
                        "2026-03-06 09:00 - 09:15\tStandup\n");

    // The --name=value forms are accepted too. Three days in \Calendar give Standup on 2 March,
    // Early train on 4 March and Standup on 4 March, which makes 3 occurrences; Night shift sits
    // in the root and is left out.
    const CRun folder = RunCli({S("agenda"), db, S("--from=2026-03-02"), S("--days=3"), S("--folder"),
                                S("Calendar"), S("--format=json")});
    ASSERT_EQ(folder.exitCode, 0) << folder.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(folder.out).object();
    EXPECT_EQ(json.value(S("from")).toString(), S("2026-03-02"));
    // The folder is echoed with a leading backslash, though it was given as "Calendar".
    EXPECT_EQ(json.value(S("folder")).toString(), S("\\Calendar"));
    const QJsonArray occurrences = json.value(S("occurrences")).toArray();
    ASSERT_EQ(occurrences.size(), 3);
    // Start times are ISO 8601 local times with no zone suffix.
    EXPECT_EQ(occurrences[0].toObject().value(S("start")).toString(), S("2026-03-02T09:00:00"));
    EXPECT_EQ(occurrences[0].toObject().value(S("repeating")).toBool(), true);
    EXPECT_EQ(occurrences[1].toObject().value(S("title")).toString(), S("Early\ttrain"));

    struct SCase {
        QStringList args;
        int exit;
        const char* message;
    };
    // 30 February does not exist, so that date is refused even though its form is right, and 0
    // lies below the allowed range of 1 to 3660. Bad option values exit 2, while a folder missing
    // from the database exits 1.
    const SCase refusals[] = {
        {{S("--from"), S("2026-02-30")}, 2, "expected a date as YYYY-MM-DD"},
        {{S("--days"), S("0")}, 2, "expected a number of days from 1 to 3660"},
        {{S("--format"), S("xml")}, 2, "text or json"},
        {{S("--folder"), S("Nowhere")}, 1, "no folder \\Nowhere in the database"},
    };
    for (const SCase& c : refusals) {
        // Each case's options are appended to "agenda db", and the expected message also labels a
        // failure.
        const CRun run = RunCli(QStringList{S("agenda"), db} + c.args);
        EXPECT_EQ(run.exitCode, c.exit) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

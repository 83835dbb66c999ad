// The exchange commands of divaveviv-cli on real database folders: what they print, what they
// leave in the database, and that they keep away from a database the desktop program has open.
#include "cli/cli_run.h"
#include "store/document.h"
#include "store/file_crypt.h"
#include "store/lifecycle.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Converts a UTF-8 literal to QString, so every path, folder name and argument in these tests is
// written the same short way.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Each test gets a fresh QTemporaryDir, which is removed with the fixture, so databases, CSV files
// and exported files never leak from one test into the next.
class CliExchangeTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before any database is written if the temporary folder could
    // not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A database of a few items in nested folders; returns its folder.
    QString SaveDatabase(const QString& name, const QString& password = QString()) {
        // The four items cover each case the tests check: a task whose title holds <, > and & for
        // HTML escaping, a to-do alone in \Home, the only contact (in \Work), and a note whose RTF
        // body carries the word kerosene for the search test. The folder Empty gets no items.
        COrgDocument doc;
        doc.Tree().FindOrCreatePath(S("Work\\Projects"));
        doc.Tree().FindOrCreatePath(S("Empty"));
        doc.AddItem(COrgTestItem(OrgItemTask, "Plan the <launch> & party")
                        .In({"\\Work\\Projects"})
                        .Keywords({"rocket"}));
        doc.AddItem(COrgTestItem(OrgItemToDo, "Buy milk").In({"\\Home"}));
        doc.AddItem(COrgTestItem(OrgItemContact, "Anna Berg")
                        .In({"\\Work"})
                        .Var("Company", "Berg & Co")
                        .Var("[Business] E-mails", "anna@example.com"));
        doc.AddItem(COrgTestItem(OrgItemNote, "Rocket notes")
                        .In({"\\Work\\Projects"})
                        .Body("{\\rtf1 Fuel: kerosene}"));
        // The same builder makes both plain and password-protected databases;
        // ImportDocTakesBothPasswordsFromStandardInput passes a password here.
        doc.SetPassword(password);
        // Save writes a single file inside the folder, so the folder has to exist first; the tests
        // then name the database by its folder.
        QDir().mkpath(Path(name));
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(doc.Save(Path(name + S("/_main_data.organizer")))) << doc.LastError().toStdString();
        return Path(name);
    }

    // Used with both a database folder and a single exported .organizer file. The document is
    // returned on the heap and callers bind a const reference to it.
    static std::unique_ptr<COrgDocument> Load(const QString& folder) {
        auto doc = std::make_unique<COrgDocument>();
        EXPECT_TRUE(doc->Load(folder)) << doc->LastError().toStdString();
        return doc;
    }

    // The raw bytes of the main file, compared before and after a command to prove that a refused
    // or failed command changed nothing at all.
    static QByteArray MainBytes(const QString& folder) {
        return OrgReadFileBytes(folder + S("/_main_data.organizer"));
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        OrgWriteFileBytes(Path(name), bytes);
        return Path(name);
    }

    QTemporaryDir m_dir;
};

// Collects titles of one item type in document order; used only to make failure messages readable.
QStringList Titles(const COrgDocument& doc, int type) {
    QStringList titles;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItemAt(i).GetType() == type)
            titles << doc.GetItemAt(i).GetTitle();
    return titles;
}

// Returns a pointer into doc's own item, which stays valid only while doc lives, or nullptr when
// no title matches exactly.
const COrgItem* FindTitle(const COrgDocument& doc, const QString& title) {
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItemAt(i).GetTitle() == title)
            return &doc.GetItemAt(i);
    return nullptr;
}

TEST_F(CliExchangeTest, ExportCsvPrintsTheContactsOfAFolder) {
    const QString db = SaveDatabase(S("db"));
    // With no folder argument the whole database is exported; only Anna Berg is a contact, so the
    // output is one header line and one record.
    const CRun all = RunCli({S("export-csv"), db});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QList<QByteArray> lines = all.out.split('\n');
    // Split on LF: the header ends in CR LF and the record has no line end, so exactly two pieces
    // come back.
    ASSERT_EQ(lines.size(), 2) << all.out.toStdString(); // header CR LF contact, no line end after it
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_TRUE(lines[0].startsWith("org_title;org_folders;Company;")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Anna Berg;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(";anna@example.com;"));
    EXPECT_FALSE(lines[1].endsWith('\r'));

    // Both spellings of a folder path; a folder without contacts, and one that is not there.
    EXPECT_EQ(RunCli({S("export-csv"), db, S("/Work")}).out, all.out);
    EXPECT_EQ(RunCli({S("export-csv"), db, S("\\Work\\")}).out, all.out);
    // A folder that exists but holds no contacts is an error with exit code 1 and empty standard
    // output, not an empty CSV.
    const CRun empty = RunCli({S("export-csv"), db, S("Empty")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.out.isEmpty());
    EXPECT_EQ(empty.err, "No information to export.\n");
    const CRun typo = RunCli({S("export-csv"), db, S("\\Wrok")});
    EXPECT_EQ(typo.exitCode, 1);
    EXPECT_EQ(typo.err, "no folder \\Wrok in the database\n");
}

// The CSV has a comma delimiter, a header line, a quoted field holding a comma, and a second
// record with an empty name and mobile.
TEST_F(CliExchangeTest, ImportCsvFilesContactsByColumnNumberOrHeaderName) {
    const QString db = SaveDatabase(S("db"));
    const QString csv = WriteFile(S("people.csv"), "Name,Company,E-mail,Mobile\r\n"
                                                   "\"Smith, John\",Smith Ltd,js@example.com,555\r\n"
                                                   ",Ng Trading,eve@example.org,\r\n");
    // Three ways to map: by header name (name matches the column Name despite the case), by
    // 1-based column number with --map=, and by header name onto a bracketed field name. Mobile is
    // left unmapped.
    const CRun run = RunCli({S("import-csv"), db, csv, S("/Imported/2026"), S("--map"), S("name=Title"),
                             S("--map=2=Company"), S("--map"), S("E-mail=[Personal] E-mails")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "2 records successfully imported\n");

    const auto docp = Load(db);
    const COrgDocument& doc = *docp;
    // Four items from SaveDatabase plus the two imported records.
    EXPECT_EQ(doc.GetItemCount(), 6);
    EXPECT_NE(doc.Tree().FindByPath(S("\\Imported\\2026")), nullptr);
    const COrgItem* john = FindTitle(doc, S("Smith, John"));
    ASSERT_NE(john, nullptr) << Titles(doc, OrgItemContact).join(u'|').toStdString();
    // The slash path given on the command line is stored in backslash form, and its folders were
    // created by the import.
    EXPECT_EQ(john->GetFolders(), QStringList{S("\\Imported\\2026")});
    EXPECT_EQ(john->GetVariable(S("[Personal] E-mails")).GetString(), S("js@example.com"));
    // No name in the record: the title is composed, here from the company.
    const COrgItem* ng = FindTitle(doc, S("Ng Trading"));
    ASSERT_NE(ng, nullptr) << Titles(doc, OrgItemContact).join(u'|').toStdString();
    EXPECT_EQ(ng->GetVariable(S("Company")).GetString(), S("Ng Trading"));

    // A header line the guess does not take for one is named with --header.
    const QString plain = WriteFile(S("plain.csv"), "Who;Where\nBo Li;Oslo\n");
    const CRun header = RunCli({S("import-csv"), db, plain, S("--header"), S("--map"), S("Who=Title")});
    ASSERT_EQ(header.exitCode, 0) << header.err.toStdString();
    EXPECT_EQ(header.out, "1 records successfully imported\n");
    // The tool's own open mark is gone once it is done.
    EXPECT_FALSE(OrgIsOpenMarkLive(db + S("/_main_data.organizer"), kOrgOpenMarkLiveSeconds));
}

TEST_F(CliExchangeTest, ImportCsvWithoutMapListsColumnsAndFields) {
    const QString db = SaveDatabase(S("db"));
    const QByteArray before = MainBytes(db);
    const QString csv = WriteFile(S("people.csv"), "Eve;Ng\nBo;Li\n");
    // Without --map the tool only describes the file: exit code 2, a summary, each column numbered
    // with its first-record value, and the known fields, while standard error names --map as the
    // next step.
    const CRun run = RunCli({S("import-csv"), db, csv});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.startsWith("2 records, 2 columns, delimiter ';'\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("    1  (first record: Eve)")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("  org_title  Title\n"));
    EXPECT_TRUE(run.err.contains("--map"));
    // Describing the file must not touch the database.
    EXPECT_EQ(MainBytes(db), before);
}

TEST_F(CliExchangeTest, ImportCsvRefusalsChangeNothing) {
    const QString db = SaveDatabase(S("db"));
    const QByteArray before = MainBytes(db);
    const QString csv = WriteFile(S("people.csv"), "Eve;Ng\nBo;Li\n");
    struct CCase {
        QStringList extra;
        const char* message;
    };
    // Each case is a bad mapping or delimiter: a column number past the 2 columns, a header name
    // the file lacks, an unknown field, a mapping without =, and a two-character delimiter. The
    // messages are matched as substrings of standard error.
    const CCase cases[] = {
        {{S("--map"), S("3=org_title")}, "the file has no column 3 (it has 2)"},
        {{S("--map"), S("Given=org_title")}, "the file has no column Given"},
        {{S("--map"), S("1=Shoe size")}, "no contact field Shoe size"},
        {{S("--map"), S("org_title")}, "expected COL=VARIABLE"},
        {{S("--map"), S("1=org_title"), S("--delimiter"), S(";;")}, "Bad delimeter entered"},
    };
    for (const CCase& c : cases) {
        // The common arguments come first and each case appends its own options.
        const CRun run = RunCli(QStringList{S("import-csv"), db, csv} + c.extra);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(MainBytes(db), before) << c.message;
    }
    // A CSV that does not exist fails the same way and leaves the database untouched.
    const CRun missing = RunCli({S("import-csv"), db, Path(S("nope.csv")), S("--map"), S("1=org_title")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Could not load the file")) << missing.err.toStdString();
    EXPECT_EQ(MainBytes(db), before);
}

TEST_F(CliExchangeTest, WritingCommandsRefuseADatabaseTheProgramHasOpen) {
    const QString db = SaveDatabase(S("db"));
    const QString other = SaveDatabase(S("other"));
    const QString main = db + S("/_main_data.organizer");
    // Sets the mark the desktop program keeps on a database it has open; from here on every
    // writing command must leave db alone.
    ASSERT_TRUE(OrgSetOpenMark(main, true));
    const QByteArray before = MainBytes(db);
    const QString csv = WriteFile(S("people.csv"), "Eve;Ng\n");
    const QString otherMain = other + S("/_main_data.organizer");
    const QString container = Path(S("container"));
    // A container encrypted from the other database, so decrypt can have a source distinct from
    // the open database.
    ASSERT_EQ(OrgEncryptFile(otherMain, container, S("pw")), OrgCryptOk);
    // Whichever argument names the open database, as the source changed in place or as the
    // destination, and by its folder or by its main file.
    const QList<QStringList> writes = {
        {S("import-csv"), db, csv, S("--map"), S("1=org_title")},
        {S("import-doc"), main, other},
        {S("resave"), other, main},
        {S("resave"), main, main},
        {S("resave"), other, db},
        {S("--password-stdin"), S("encrypt"), main},
        {S("--password-stdin"), S("encrypt"), otherMain, main},
        {S("--password-stdin"), S("decrypt"), main},
        {S("--password-stdin"), S("decrypt"), container, main},
    };
    // Every command gets "pw\n" on standard input; those run with --password-stdin read it as
    // their password.
    for (const QStringList& args : writes) {
        const CRun run = RunCli(args, "pw\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("open in the desktop program"))
            << args.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(MainBytes(db), before);
    }
    // The program's mark stays: it is the program's, not the tool's.
    EXPECT_TRUE(OrgIsOpenMarkLive(main, kOrgOpenMarkLiveSeconds));
    // Reading goes on as ever.
    EXPECT_EQ(RunCli({S("search"), db, S("milk")}).exitCode, 0);
}

TEST_F(CliExchangeTest, ExportHtmlWritesThePageOfAFolder) {
    const QString db = SaveDatabase(S("db"));
    const CRun run = RunCli({S("export-html"), db, S("\\Work\\Projects")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString page = QString::fromUtf8(run.out);
    // The title comes out HTML-escaped: < as &lt;, > as &gt;, & as &amp;.
    EXPECT_TRUE(page.contains(S("Plan the &lt;launch&gt; &amp; party"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("Rocket notes")));
    // Buy milk lies in \Home, outside the exported folder.
    EXPECT_FALSE(page.contains(S("Buy milk")));

    // A template folder changes the page; the folder name Work is given without a leading
    // separator.
    const CRun withTemplate = RunCli(
        {S("export-html"), db, S("--template"), OrgTestDataPath(S("templates/contact_cards")), S("Work")});
    ASSERT_EQ(withTemplate.exitCode, 0) << withTemplate.err.toStdString();
    EXPECT_TRUE(withTemplate.out.contains("Anna Berg"));
    EXPECT_NE(withTemplate.out, run.out);

    // The --template= spelling of the option; a template folder that does not exist fails with
    // exit code 1 and prints no page.
    const CRun badTemplate = RunCli({S("export-html"), db, S("--template=") + Path(S("none"))});
    EXPECT_EQ(badTemplate.exitCode, 1);
    EXPECT_EQ(badTemplate.err, "Failed loading template.\n");
    EXPECT_TRUE(badTemplate.out.isEmpty());
    EXPECT_EQ(RunCli({S("export-html"), db, S("Empty")}).err, "nothing to export\n");
}

TEST_F(CliExchangeTest, ExportDocThenImportDocMergesWithReport) {
    const QString db = SaveDatabase(S("db"));
    const QString out = Path(S("projects.organizer"));
    const CRun exported = RunCli({S("export-doc"), db, out, S("/Work")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith("Report")) << exported.out.toStdString();
    const auto filep = Load(out);
    const COrgDocument& file = *filep;
    // Exporting \Work takes its subfolders too: Anna Berg plus the task and the note in
    // \Work\Projects, three items.
    EXPECT_EQ(file.GetItemCount(), 3); // the contact in \Work, the task and the note below it
    EXPECT_EQ(FindTitle(file, S("Buy milk")), nullptr);

    // An existing file is never overwritten, the source database least of all.
    const QByteArray source = MainBytes(db);
    // Naming the source's own main file as the destination must fail on the existing file, leaving
    // the source byte for byte as before.
    const CRun again = RunCli({S("export-doc"), db, db + S("/_main_data.organizer")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();
    EXPECT_EQ(MainBytes(db), source);

    // Into another database: everything is new there, in its own folders.
    QDir().mkpath(Path(S("fresh")));
    // An empty database to import into, so every imported item counts as new.
    ASSERT_TRUE(COrgDocument().Save(Path(S("fresh/_main_data.organizer"))));
    const CRun imported = RunCli({S("import-doc"), Path(S("fresh")), out});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith("Report\n")) << imported.out.toStdString();
    // Unlike the CSV output, the import report uses plain LF line ends.
    EXPECT_FALSE(imported.out.contains('\r'));
    const auto freshp = Load(Path(S("fresh")));
    const COrgDocument& fresh = *freshp;
    EXPECT_EQ(fresh.GetItemCount(), 3);
    EXPECT_NE(fresh.Tree().FindByPath(S("\\Work\\Projects")), nullptr);

    // The same file again adds nothing and leaves the file as it was.
    const QByteArray freshBytes = MainBytes(Path(S("fresh")));
    // The items are already there, so a second import adds nothing, and the file's bytes stay the
    // same.
    const CRun repeat = RunCli({S("import-doc"), Path(S("fresh")), out});
    ASSERT_EQ(repeat.exitCode, 0) << repeat.err.toStdString();
    EXPECT_EQ(MainBytes(Path(S("fresh"))), freshBytes);

    // --into files every item into one folder, made when missing.
    QDir().mkpath(Path(S("inbox")));
    ASSERT_TRUE(COrgDocument().Save(Path(S("inbox/_main_data.organizer"))));
    // --into puts all three items into \Inbox in place of their own folders, creating that folder
    // first.
    const CRun into = RunCli({S("import-doc"), Path(S("inbox")), out, S("--into"), S("/Inbox")});
    ASSERT_EQ(into.exitCode, 0) << into.err.toStdString();
    const auto inboxp = Load(Path(S("inbox")));
    const COrgDocument& inbox = *inboxp;
    ASSERT_EQ(inbox.GetItemCount(), 3);
    for (int i = 0; i < inbox.GetItemCount(); ++i)
        EXPECT_EQ(inbox.GetItemAt(i).GetFolders(), QStringList{S("\\Inbox")});
}

TEST_F(CliExchangeTest, ImportDocTakesBothPasswordsFromStandardInput) {
    const QString db = SaveDatabase(S("db"), S("first"));
    const QString other = SaveDatabase(S("other"), S("second"));
    // Passwords are read one per line in argument order: first the destination's, then the
    // source's.
    const CRun run = RunCli({S("--password-stdin"), S("import-doc"), db, other}, "first\nsecond\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each database made its own items: all four of the other are added, and the database keeps
    // its own password.
    const CRun check = RunCli({S("--password-stdin"), S("check"), db}, "first\n");
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    // Four items of its own plus the four of the other database; the check succeeds with "first",
    // so the password stayed the destination's.
    EXPECT_TRUE(check.out.startsWith("8 items")) << check.out.toStdString();

    // A wrong second password stops before anything is written.
    const QByteArray before = MainBytes(db);
    // The second password is wrong, so the run fails with exit code 1 and db keeps its bytes.
    const CRun wrong = RunCli({S("--password-stdin"), S("import-doc"), db, other}, "first\nthird\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(MainBytes(db), before);
}

// Search ignores case and looks at titles, keywords, note text and contact fields. Each hit is one
// line of four tab-separated fields with the title third, in document order, and the count goes to
// standard error.
TEST_F(CliExchangeTest, SearchListsEveryMatchingItem) {
    const QString db = SaveDatabase(S("db"));
    struct CCase {
        const char* text;
        QStringList titles;
    };
    const CCase cases[] = {
        {"ROCKET", {S("Plan the <launch> & party"), S("Rocket notes")}}, // keyword, title
        {"kerosene", {S("Rocket notes")}},                               // the note's text
        {"berg & co", {S("Anna Berg")}},                                 // a contact field
    };
    for (const CCase& c : cases) {
        const CRun run = RunCli({S("search"), db, S(c.text)});
        ASSERT_EQ(run.exitCode, 0) << c.text << run.err.toStdString();
        QStringList titles;
        for (const QByteArray& line : run.out.split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            ASSERT_EQ(fields.size(), 4) << line.toStdString();
            titles << QString::fromUtf8(fields[2]);
        }
        EXPECT_EQ(titles, c.titles) << c.text;
    }
    const CRun one = RunCli({S("search"), db, S("milk")});
    // The line holds the item's type, its title and its folder after the first field.
    EXPECT_TRUE(one.out.contains("\ttodo\tBuy milk\t\\Home\n")) << one.out.toStdString();
    EXPECT_EQ(one.err, "1 items found\n");
    const CRun none = RunCli({S("search"), db, S("zebra")});
    // No match gives exit code 1, empty output and a count of 0.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(none.err, "0 items found\n");
}

} // namespace

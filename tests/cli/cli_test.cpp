// divaveviv-cli run as a user runs it: the built program on databases written by COrgDocument,
// its output parsed, its exit codes and the files it leaves checked.
#include "cli/cli_run.h"
#include "store/document.h"
#include "store/file_crypt.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Mixes Latin-1, a character beyond the Basic Multilingual Plane, double quotes, a backslash, a
// tab and a control character, each of which a JSON writer must escape or encode. dump has to
// return the text exactly.
const QString kOddText = QStringLiteral("Zo\u00eb \u2713 \U0001F600 \"quoted\" back\\slash\ttab\x01");

// A database with something of everything: header fields, variables of every type in an order
// no sorting would give, nested folders and two of some item types, one of others.
void BuildSample(COrgDocument& doc) {
    // Every header field gets a distinct value, so the dump test can tell each one from a default.
    doc.m_documentNumber = 77;
    doc.m_reservedText[0] = QStringLiteral("r1");
    doc.m_reservedNumber[0] = 1;
    doc.m_reservedNumber[1] = -2;
    doc.m_reservedNumber[2] = 3;
    doc.m_reservedByte[0] = 4;
    doc.m_reservedByte[1] = 5;
    doc.m_reservedByte[2] = 6;
    doc.Vars().SetString(QStringLiteral("org_recent_folder"), QStringLiteral("\\Work"));
    // zeta is added before alpha, against alphabetical order, so the dump shows that variables
    // keep their file order.
    doc.Vars().SetDouble(QStringLiteral("zeta"), 0.25);
    doc.Vars().SetInt64(QStringLiteral("alpha"), -9);

    // One call creates Work, Projects and Alpha. Home is created afterwards, so Work is the first
    // top-level folder and Home the second.
    COrgFolder* alpha = doc.Tree().FindOrCreatePath(QStringLiteral("Work\\Projects\\Alpha"));
    alpha->Vars().SetString(QStringLiteral("colour"), QStringLiteral("red"));
    alpha->m_numberA = 3;
    alpha->m_numberB = -4;
    doc.Tree().FindOrCreatePath(QStringLiteral("Home"));

    // The end is a null date-time, which dump reports with status 2 and statusName "null".
    COrgItem task = COrgTestItem(OrgItemTask, "Plan")
                        .In({"\\Work\\Projects\\Alpha"})
                        .From(COrgDateTime::FromFields(2024, 3, 15, 9, 30))
                        .To(COrgDateTime(0.0, COrgDateTime::Null))
                        .Keywords({"k1", "k2"})
                        .Completion(40);
    // Only the third reserved number is set, so dump must give [0, 0, 12].
    task.m_reservedNumber[2] = 12;
    doc.AddItem(task);
    doc.AddItem(COrgTestItem(OrgItemTask, "Review").In({"\\Work"}));
    doc.AddItem(COrgTestItem(OrgItemToDo, "Buy milk").In({"\\Home"}));
    // An unfiled note with a 13-byte RTF body.
    doc.AddItem(COrgTestItem(OrgItemNote, "Minutes").Unfiled().Body("{\\rtf1 Hello}"));

    COrgVar bytes;
    bytes.SetType(OrgVarByteMem, true);
    bytes.GetByteMem()->Assign(QByteArray("\x00\x01\xfe", 3));
    COrgVar inner;
    inner.SetType(OrgVarList, true);
    inner.GetList()->Add(COrgVar(QStringLiteral("deep")));
    COrgVar list;
    list.SetType(OrgVarList, true);
    list.GetList()->Add(COrgVar(qint64(5)));
    list.GetList()->Add(inner);
    // Type 9 is a number dump shows as "unknown" with a null value, while it still keeps the
    // reserved words 7 and 8.
    COrgVar unknown;
    unknown.SetType(9, true);
    unknown.SetReserved(7, 8);
    // Filed in two folders, with one variable of each kind, added in an order sorted neither by
    // name nor by type.
    doc.AddItem(COrgTestItem(OrgItemContact, kOddText)
                    .In({"\\Home", "\\Work"})
                    .Var("v_double", 1.5)
                    .Var("v_bool", true)
                    .Var("v_int64", 1234567890123LL)
                    .Var("v_bytes", bytes)
                    .Var("v_list", list)
                    .Var("v_string", kOddText)
                    .Var("v_unknown", unknown));
    // A second contact, so the sample holds 2 tasks, 1 to-do, 1 note and 2 contacts in 4 folders
    // besides the root.
    doc.AddItem(COrgTestItem(OrgItemContact, "Bob").Unfiled());
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Saves the sample database into a database folder and returns its main file.
    QString SaveSample(const QString& folder, const QString& password = QString()) {
        QDir().mkpath(Path(folder));
        const QString main = Path(folder + QStringLiteral("/_main_data.organizer"));
        COrgDocument doc;
        BuildSample(doc);
        // With the default empty password, the dump test reads the file as not encrypted.
        doc.SetPassword(password);
        EXPECT_TRUE(doc.Save(main)) << doc.LastError().toStdString();
        return main;
    }

    QTemporaryDir m_dir;
};

// Returns the first variable with that name. A missing name records a failure and returns an empty
// object, so the checks after it fail rather than crash.
QJsonObject FindVar(const QJsonArray& vars, const QString& name) {
    for (const QJsonValue& var : vars)
        if (var[QStringLiteral("name")].toString() == name)
            return var.toObject();
    ADD_FAILURE() << "no variable " << name.toStdString();
    return {};
}

// Keeps array order, so tests can compare the order of variables.
QStringList Names(const QJsonArray& vars) {
    QStringList names;
    for (const QJsonValue& var : vars)
        names << var[QStringLiteral("name")].toString();
    return names;
}

TEST_F(CliTest, UsageAndUnknownCommands) {
    const CRun none = RunCli({});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.startsWith("Usage: divaveviv-cli"));
    const CRun help = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // No arguments and --help must print the same usage text to standard output, both exiting 0.
    EXPECT_EQ(help.out, none.out);

    // Wrong usage exits 2 with the usage on standard error, and nothing on standard output.
    const QList<QStringList> wrong = {
        {QStringLiteral("frobnicate")},
        {QStringLiteral("check")},
        {QStringLiteral("resave"), QStringLiteral("only-one")},
        {QStringLiteral("encrypt"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
        // A password on the command line is refused, not quietly used.
        {QStringLiteral("--password=secret"), QStringLiteral("check"), QStringLiteral("x")},
    };
    // Unknown commands, too few or too many arguments, and a password given as an option are all
    // usage errors.
    for (const QStringList& args : wrong) {
        const CRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("Usage: divaveviv-cli")) << run.err.toStdString();
    }
}

TEST_F(CliTest, DumpShowsEveryFieldInFileOrder) {
    SaveSample(QStringLiteral("db"));
    const CRun run = RunCli({QStringLiteral("dump"), Path(QStringLiteral("db"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = json.object();

    EXPECT_EQ(root[QStringLiteral("formatVersion")].toInt(), 1);
    EXPECT_EQ(root[QStringLiteral("documentNumber")].toInt(), 77);
    EXPECT_FALSE(root[QStringLiteral("encrypted")].toBool());
    EXPECT_EQ(root[QStringLiteral("reservedTexts")].toArray(), QJsonArray({"r1", "", ""}));
    EXPECT_EQ(root[QStringLiteral("reservedNumbers")].toArray(), QJsonArray({1, -2, 3}));
    EXPECT_EQ(root[QStringLiteral("reservedBytes")].toArray(), QJsonArray({4, 5, 6}));
    // Saving appends the version stamp; the rest keep the order they were added in.
    EXPECT_EQ(Names(root[QStringLiteral("variables")].toArray()),
              QStringList({"org_recent_folder", "zeta", "alpha", "org_app_version"}));
    // The stamp is a double, type 1, with the value 2.4.
    const QJsonObject version = FindVar(root[QStringLiteral("variables")].toArray(), "org_app_version");
    EXPECT_EQ(version[QStringLiteral("type")].toInt(), 1);
    EXPECT_EQ(version[QStringLiteral("value")].toDouble(), 2.4);

    // The folder tree, recursively, with paths and the fields kept for later versions.
    const QJsonObject tree = root[QStringLiteral("folderTree")].toObject();
    EXPECT_EQ(tree[QStringLiteral("path")].toString(), QStringLiteral("\\"));
    const QJsonArray top = tree[QStringLiteral("children")].toArray();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0][QStringLiteral("title")].toString(), QStringLiteral("Work"));
    EXPECT_EQ(top[1][QStringLiteral("title")].toString(), QStringLiteral("Home"));
    // top[0] is Work, its first child is Projects, and Projects' first child is Alpha.
    const QJsonObject alpha = top[0][QStringLiteral("children")][0][QStringLiteral("children")][0].toObject();
    EXPECT_EQ(alpha[QStringLiteral("path")].toString(), QStringLiteral("\\Work\\Projects\\Alpha"));
    EXPECT_EQ(alpha[QStringLiteral("numberA")].toInt(), 3);
    EXPECT_EQ(alpha[QStringLiteral("numberB")].toInt(), -4);
    EXPECT_EQ(alpha[QStringLiteral("guid")].toString().size(), 38);
    EXPECT_EQ(FindVar(alpha[QStringLiteral("variables")].toArray(), "colour")[QStringLiteral("value")],
              QJsonValue("red"));
    EXPECT_TRUE(alpha[QStringLiteral("children")].toArray().isEmpty());

    const QJsonArray items = root[QStringLiteral("items")].toArray();
    ASSERT_EQ(items.size(), 6);
    // itemCount is reported apart from the items array and must agree with it.
    EXPECT_EQ(root[QStringLiteral("itemCount")].toInt(), 6);
    const QJsonObject task = items[0].toObject();
    EXPECT_EQ(task[QStringLiteral("typeName")].toString(), QStringLiteral("task"));
    EXPECT_EQ(task[QStringLiteral("title")].toString(), QStringLiteral("Plan"));
    EXPECT_EQ(task[QStringLiteral("keywords")].toArray(), QJsonArray({"k1", "k2"}));
    EXPECT_EQ(task[QStringLiteral("folders")].toArray(), QJsonArray({"\\Work\\Projects\\Alpha"}));
    EXPECT_EQ(task[QStringLiteral("completion")].toInt(), 40);
    EXPECT_EQ(task[QStringLiteral("priority")].toInt(), 50);
    EXPECT_EQ(task[QStringLiteral("reservedNumbers")].toArray(), QJsonArray({0, 0, 12}));
    // Items carry two reserved bytes, where the document header carries three.
    EXPECT_EQ(task[QStringLiteral("reservedBytes")].toArray().size(), 2);
    const QJsonObject start = task[QStringLiteral("taskStart")].toObject();
    EXPECT_EQ(start[QStringLiteral("iso")].toString(), QStringLiteral("2024-03-15T09:30:00"));
    // The ole value must equal the stored double for the same fields, so dump gives the raw value
    // alongside the ISO text.
    EXPECT_EQ(start[QStringLiteral("ole")].toDouble(),
              COrgDateTime::FromFields(2024, 3, 15, 9, 30).GetDouble());
    EXPECT_EQ(start[QStringLiteral("statusName")].toString(), QStringLiteral("valid"));
    const QJsonObject end = task[QStringLiteral("taskEnd")].toObject();
    EXPECT_EQ(end[QStringLiteral("status")].toInt(), 2);
    EXPECT_EQ(end[QStringLiteral("statusName")].toString(), QStringLiteral("null"));

    const QJsonObject note = items[3].toObject();
    // 13 is the byte length of "{\rtf1 Hello}", and the body is given as the hex of its bytes, not
    // as text.
    EXPECT_EQ(note[QStringLiteral("bodySize")].toInt(), 13);
    EXPECT_EQ(note[QStringLiteral("body")].toString().toLatin1(), QByteArray("{\\rtf1 Hello}").toHex());

    // Every variable type, its reserved words, nested lists as arrays, unusual characters exact.
    const QJsonObject contact = items[4].toObject();
    EXPECT_EQ(contact[QStringLiteral("title")].toString(), kOddText);
    const QJsonArray vars = contact[QStringLiteral("variables")].toArray();
    // The first seven variable names are checked for order; only those seven are set by the test.
    EXPECT_EQ(Names(vars).mid(0, 7),
              QStringList({"v_double", "v_bool", "v_int64", "v_bytes", "v_list", "v_string", "v_unknown"}));
    struct CExpected {
        const char* name;
        int type;
        const char* typeName;
        QJsonValue value;
    };
    const QJsonArray listValue = FindVar(vars, "v_list")[QStringLiteral("value")].toArray();
    // The bool comes out as 1. The int64 is compared as a double because a JSON number is a
    // double. The list is left out of the table and checked below.
    const CExpected expected[] = {
        {"v_double", 1, "double", 1.5},           {"v_bool", 2, "bool", 1},
        {"v_int64", 3, "int64", 1234567890123.0}, {"v_bytes", 4, "bytes", "0001fe"},
        {"v_string", 6, "string", kOddText},      {"v_unknown", 9, "unknown", QJsonValue::Null},
    };
    for (const CExpected& e : expected) {
        const QJsonObject var = FindVar(vars, e.name);
        EXPECT_EQ(var[QStringLiteral("type")].toInt(), e.type) << e.name;
        EXPECT_EQ(var[QStringLiteral("typeName")].toString(), QString::fromLatin1(e.typeName)) << e.name;
        EXPECT_EQ(var[QStringLiteral("value")], e.value) << e.name;
    }
    EXPECT_EQ(FindVar(vars, "v_unknown")[QStringLiteral("reserved")].toArray(), QJsonArray({7, 8}));
    // Element 0 of the list is the integer 5, and element 1 is a list (type 5) whose first element
    // holds "deep".
    ASSERT_EQ(listValue.size(), 2);
    EXPECT_EQ(listValue[0][QStringLiteral("value")].toInt(), 5);
    EXPECT_EQ(listValue[1][QStringLiteral("type")].toInt(), 5);
    EXPECT_EQ(listValue[1][QStringLiteral("value")][0][QStringLiteral("value")].toString(),
              QStringLiteral("deep"));
}

TEST_F(CliTest, DumpOfAnEncryptedDatabaseTakesThePasswordFromStandardInput) {
    const QString main = SaveSample(QStringLiteral("db"), QStringLiteral("s\u00e9same"));
    // --password-stdin comes before the command, and the newline that ends the password line is
    // not taken as part of the password.
    const CRun run = RunCli({QStringLiteral("--password-stdin"), QStringLiteral("dump"), main},
                            QStringLiteral("s\u00e9same\n").toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    EXPECT_TRUE(root[QStringLiteral("encrypted")].toBool());
    EXPECT_EQ(root[QStringLiteral("items")].toArray().size(), 6);
}

TEST_F(CliTest, CheckPrintsTheSummary) {
    const QString main = SaveSample(QStringLiteral("db"));
    // check accepts the main file or its folder and gives the same summary for both.
    for (const QString& path : {main, Path(QStringLiteral("db"))}) {
        const CRun run = RunCli({QStringLiteral("check"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Counts of one use the singular ("1 to-do", "1 note") and the others the plural.
        EXPECT_EQ(run.out, "6 items: 2 tasks, 1 to-do, 1 note, 2 contacts; 4 folders\n");
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }

    QDir().mkpath(Path(QStringLiteral("empty")));
    COrgDocument empty;
    // A default document has no items and no folders; "0 folders" shows that the root is not
    // counted.
    ASSERT_TRUE(empty.Save(Path(QStringLiteral("empty/_main_data.organizer"))));
    const CRun run = RunCli({QStringLiteral("check"), Path(QStringLiteral("empty"))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "0 items: 0 tasks, 0 to-dos, 0 notes, 0 contacts; 0 folders\n");
}

TEST_F(CliTest, CheckFailsWithTheReason) {
    const QString main = SaveSample(QStringLiteral("db"));
    const QString password = QStringLiteral("secret");
    const QString encrypted = SaveSample(QStringLiteral("enc"), password);
    const QByteArray plain = OrgReadFileBytes(main);
    // The first half of a valid file is used as a damaged file.
    ASSERT_TRUE(OrgWriteFileBytes(Path(QStringLiteral("truncated")), plain.left(plain.size() / 2)));
    ASSERT_TRUE(OrgWriteFileBytes(Path(QStringLiteral("zero")), QByteArray()));

    // One wrong password the check byte refuses, one it lets through to the deciphering.
    const QByteArray container = OrgReadFileBytes(encrypted);
    QString refused;
    QString admitted;
    // Tries "wrong0", "wrong1" and so on until both kinds are found. A candidate whose check byte
    // differs from the real one is kept as refused. A candidate whose check byte matches counts as
    // admitted only if OrgDecryptBytes still reports a wrong password. The loop has no other
    // bound.
    for (int i = 0; refused.isEmpty() || admitted.isEmpty(); ++i) {
        const QString candidate = QStringLiteral("wrong%1").arg(i);
        if (OrgPasswordCheckByte(candidate) != OrgPasswordCheckByte(password)) {
            if (refused.isEmpty())
                refused = candidate;
            continue;
        }
        QByteArray garbage;
        if (admitted.isEmpty() && OrgDecryptBytes(container, candidate, garbage) == OrgCryptWrongPassword)
            admitted = candidate;
    }

    struct CCase {
        const char* what;
        QStringList args;
        QByteArray input;
        const char* reason;
    };
    // Each case must exit 1 with nothing on standard output.
    const CCase cases[] = {
        {"truncated", {"check", Path("truncated")}, {}, "damaged"},
        {"missing", {"check", Path("nothing-here")}, {}, "file not found"},
        {"empty file", {"check", Path("zero")}, {}, "has no data (size is zero)"},
        {"encrypted, no password", {"check", encrypted}, {}, "--password-stdin"},
        {"encrypted, empty input", {"--password-stdin", "check", encrypted}, {}, "no password line"},
        {"wrong password",
         {"--password-stdin", "check", encrypted},
         (refused + "\n").toUtf8(),
         "Wrong password (Probably)"},
        {"wrong password, right check byte",
         {"--password-stdin", "check", encrypted},
         (admitted + "\n").toUtf8(),
         "Wrong password (Probably)"},
    };
    for (const CCase& c : cases) {
        const CRun run = RunCli(c.args, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
        EXPECT_TRUE(run.err.contains(c.reason)) << c.what << ": " << run.err.toStdString();
        // The reason is said once, even where the loader also showed it.
        EXPECT_EQ(run.err.count(c.reason), 1) << c.what << ": " << run.err.toStdString();
    }

    const CRun right =
        RunCli({QStringLiteral("--password-stdin"), QStringLiteral("check"), encrypted}, "secret\r\n");
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_TRUE(right.out.startsWith("6 items"));
}

TEST_F(CliTest, ResaveReproducesTheFileByteForByte) {
    const QString main = SaveSample(QStringLiteral("db"));
    // The target is a plain file path that did not exist before.
    const CRun run = RunCli({QStringLiteral("resave"), main, Path(QStringLiteral("copy"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(OrgReadFileBytes(Path(QStringLiteral("copy"))), OrgReadFileBytes(main));

    // A database folder as the target receives its main file.
    QDir().mkpath(Path(QStringLiteral("target")));
    ASSERT_EQ(RunCli({QStringLiteral("resave"), Path(QStringLiteral("db")), Path(QStringLiteral("target"))})
                  .exitCode,
              0);
    EXPECT_EQ(OrgReadFileBytes(Path(QStringLiteral("target/_main_data.organizer"))), OrgReadFileBytes(main));
}

// The copy must equal the original byte for byte, so resaving an encrypted database with its
// password produces the same container.
TEST_F(CliTest, ResaveKeepsAnEncryptedDatabaseEncrypted) {
    const QString password = QStringLiteral("p\u00e4ssw\u00f6rd");
    const QString main = SaveSample(QStringLiteral("db"), password);
    ASSERT_EQ(OrgIsFileEncrypted(main), OrgCryptAlreadyEncrypted);
    const CRun run = RunCli(
        {QStringLiteral("--password-stdin"), QStringLiteral("resave"), main, Path(QStringLiteral("copy"))},
        (password + QStringLiteral("\n")).toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(OrgReadFileBytes(Path(QStringLiteral("copy"))), OrgReadFileBytes(main));
}

TEST_F(CliTest, ResaveOfADamagedFileWritesNothing) {
    const QByteArray plain = OrgReadFileBytes(SaveSample(QStringLiteral("db")));
    // Dropping the last 7 bytes makes a damaged file. The failed resave must print a reason and
    // must not create the target file.
    ASSERT_TRUE(OrgWriteFileBytes(Path(QStringLiteral("truncated")), plain.left(plain.size() - 7)));
    const CRun run =
        RunCli({QStringLiteral("resave"), Path(QStringLiteral("truncated")), Path(QStringLiteral("out"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out"))));
}

TEST_F(CliTest, EncryptAndDecryptRoundTrip) {
    const QString main = SaveSample(QStringLiteral("db"));
    const QByteArray plain = OrgReadFileBytes(main);
    const QByteArray pw = "tr\xc3\xa9sor\n";
    QByteArray expected;
    // expected is built in-process from the same plain bytes and password, so the program's output
    // can be compared byte for byte. pw is the password line the program reads on standard input.
    ASSERT_EQ(OrgEncryptBytes(plain, QStringLiteral("tr\u00e9sor"), expected), OrgCryptOk);

    // To another file: the source stays as it was.
    CRun run = RunCli({QStringLiteral("--password-stdin"), QStringLiteral("encrypt"), main, Path("enc")}, pw);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Operation succeeded\n");
    EXPECT_EQ(OrgReadFileBytes(Path("enc")), expected);
    EXPECT_EQ(OrgReadFileBytes(main), plain);
    run = RunCli({QStringLiteral("--password-stdin"), QStringLiteral("decrypt"), Path("enc"), Path("back")},
                 pw);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(OrgReadFileBytes(Path("back")), plain);

    // In place, and the database still opens with its password.
    ASSERT_EQ(RunCli({QStringLiteral("--password-stdin"), QStringLiteral("encrypt"), main}, pw).exitCode, 0);
    EXPECT_EQ(OrgReadFileBytes(main), expected);
    run = RunCli({QStringLiteral("--password-stdin"), QStringLiteral("check"), main}, pw);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(RunCli({QStringLiteral("--password-stdin"), QStringLiteral("decrypt"), main}, pw).exitCode, 0);
    EXPECT_EQ(OrgReadFileBytes(main), plain);
}

TEST_F(CliTest, EncryptAndDecryptReportTheirCodes) {
    const QString main = SaveSample(QStringLiteral("db"));
    const QByteArray plain = OrgReadFileBytes(main);
    const QString encrypted = SaveSample(QStringLiteral("enc"), QStringLiteral("secret"));
    const QByteArray container = OrgReadFileBytes(encrypted);

    struct CCase {
        const char* what;
        QStringList args;
        QByteArray input;
        const char* message;
    };
    // "secreT" differs from the real password only in the case of one letter. Every case must exit
    // 1 with its message and leave both databases as they were.
    const CCase cases[] = {
        {"already encrypted",
         {"--password-stdin", "encrypt", encrypted},
         "secret\n",
         "File (already) encrypted"},
        {"not encrypted, no password needed", {"decrypt", main}, {}, "File not Encrypted"},
        {"wrong password",
         {"--password-stdin", "decrypt", encrypted},
         "secreT\n",
         "Wrong password (Probably)"},
        {"no password source", {"encrypt", main}, {}, "--password-stdin"},
        {"empty password", {"--password-stdin", "encrypt", main}, "\n", "empty password"},
        {"missing source", {"--password-stdin", "encrypt", Path("nothing-here")}, "x\n", "Source error"},
    };
    for (const CCase& c : cases) {
        const CRun run = RunCli(c.args, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.err.contains(c.message)) << c.what << ": " << run.err.toStdString();
        EXPECT_EQ(OrgReadFileBytes(main), plain) << c.what;
        EXPECT_EQ(OrgReadFileBytes(encrypted), container) << c.what;
    }
    // The failed encrypt of a missing source must not create that file.
    EXPECT_FALSE(QFileInfo::exists(Path("nothing-here")));
}

TEST_F(CliTest, AWrongPasswordThatDeciphersToGarbageIsRefusedAndNothingWritten) {
    QDir().mkpath(Path(QStringLiteral("db")));
    const QString main = Path(QStringLiteral("db/_main_data.organizer"));
    COrgDocument doc;
    BuildSample(doc);
    OrgTestPadToOneShortOfABlock(doc);
    doc.SetPassword(QStringLiteral("secret"));
    ASSERT_TRUE(doc.Save(main));
    const QByteArray container = OrgReadFileBytes(main);
    // OrgTestPasswordPastTheChecks gives a password for this container that the program is
    // expected to refuse only after deciphering.
    const QString admitted = OrgTestPasswordPastTheChecks(container, QStringLiteral("secret"));
    ASSERT_FALSE(admitted.isEmpty());
    const QByteArray input = (admitted + QStringLiteral("\n")).toUtf8();

    // Decrypting to another file, decrypting in place and checking must each print exactly the one
    // refusal line, exit 1 and leave the container untouched.
    for (const QStringList& args :
         {QStringList{"--password-stdin", "decrypt", main, Path("out")},
          QStringList{"--password-stdin", "decrypt", main}, QStringList{"--password-stdin", "check", main}}) {
        const CRun run = RunCli(args, input);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.err, "Wrong password (Probably)\n") << args.join(' ').toStdString();
        EXPECT_EQ(OrgReadFileBytes(main), container);
    }
    // The failed decrypt to another file must not create it.
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
}

TEST_F(CliTest, PathsPrintsThePlacesAndTheShippedFiles) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME point into the temporary directory, and the config and Documents
    // folders are created so the printed paths land under them.
    env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("home/.config")));
    QDir().mkpath(Path(QStringLiteral("home/.config")));
    QDir().mkpath(Path(QStringLiteral("home/Documents")));
    const CRun run = RunCli({QStringLiteral("paths")}, {}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    const QStringList names = {"program folder",      "portable mode",  "data folder",
                               "default database",    "options file",   "log folder",
                               "shipped data folder", "reminder sound", "help pages"};
    // Nine lines in a fixed order, each in the form "name: value".
    ASSERT_EQ(lines.size(), names.size()) << run.out.toStdString();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(names[i] + QStringLiteral(": "))) << lines[i].toStdString();
    // 16 is the length of "program folder: ", so mid(16) is the value alone; the value must be the
    // folder of the built program.
    EXPECT_EQ(lines[0].mid(16), QFileInfo(QStringLiteral(DIVAVEVIV_CLI_PATH)).absolutePath());
    EXPECT_EQ(lines[1], QStringLiteral("portable mode: no"));
    // The data folder sits under home/Documents, and the default database is its
    // default/_main_data.organizer.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("/My Divaveviv Documents"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("default database: ") +
                            Path("home/Documents/My Divaveviv Documents/default/_main_data.organizer"));
    EXPECT_EQ(lines[4],
              QStringLiteral("options file: ") + Path("home/.config/Brimwald/Divaveviv/org_options.ini"));
    // The log folder is expected under HOME's .local/state.
    EXPECT_EQ(lines[5], QStringLiteral("log folder: ") + Path("home/.local/state/divaveviv/LOGS"));
    // In the build tree the companion ships nothing beside itself; the installed tree is the
    // install test's.
    EXPECT_EQ(lines[6].mid(21), lines[0].mid(16));
    // No reminder sound is found next to the built program.
    EXPECT_EQ(lines[7], QStringLiteral("reminder sound: (not found)"));
}

TEST_F(CliTest, ATraceIsWrittenOnlyWhenAskedAndNeverBesideTheProgram) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
    // XDG_STATE_HOME points into the temporary directory, so the log folder is predictable.
    env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
    const QString main = SaveSample(QStringLiteral("db"));
    const QString logs = Path(QStringLiteral("state/divaveviv/LOGS"));
    const QString beside =
        QFileInfo(QStringLiteral(DIVAVEVIV_CLI_PATH)).absolutePath() + QStringLiteral("/LOGS");
    // Recorded first, so the final check holds even if a LOGS folder was already beside the
    // program.
    const bool besideBefore = QFileInfo::exists(beside);

    ASSERT_EQ(RunCli({QStringLiteral("check"), main}, {}, env).exitCode, 0);
    // Without --trace, the log folder holds no files; a folder that does not exist also lists
    // none.
    EXPECT_TRUE(QDir(logs).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(RunCli({QStringLiteral("--trace"), QStringLiteral("check"), main}, {}, env).exitCode, 0);
    // With --trace, exactly one log file appears, with that name.
    EXPECT_EQ(QDir(logs).entryList(QDir::Files), QStringList{"divaveviv-cli.MainThread.log"});
    EXPECT_EQ(QFileInfo::exists(beside), besideBefore);
}

// The prompt on a terminal: asked only when the file is encrypted, and what is typed is not echoed.
class CPty {
public:
    // The arguments are turned into local 8-bit bytes held in storage, which must outlive argv
    // because argv points into it. forkpty gives the child a pseudo-terminal as its terminal, so
    // the program sees a terminal and may prompt. If execv fails, the child exits with 127.
    explicit CPty(const QStringList& args) {
        std::vector<QByteArray> storage;
        storage.push_back(QByteArray(DIVAVEVIV_CLI_PATH));
        for (const QString& arg : args)
            storage.push_back(arg.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& arg : storage)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_pid = forkpty(&m_master, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    // Only closes the master side; the child is reaped in Wait.
    ~CPty() {
        if (m_master >= 0)
            close(m_master);
    }

    // Reads until text appears or the program ends; everything read so far.
    QByteArray ReadUntil(const QByteArray& text, int timeoutMs = 20000) {
        // m_seen collects output across calls, so a later call also returns text read earlier. A
        // poll timeout, or a read that returns 0 or an error once the child has closed its side,
        // ends the loop.
        while (!m_seen.contains(text)) {
            pollfd fd = {m_master, POLLIN, 0};
            if (poll(&fd, 1, timeoutMs) <= 0)
                break;
            char buffer[4096];
            const ssize_t got = read(m_master, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            m_seen.append(buffer, got);
        }
        return m_seen;
    }
    void Type(const QByteArray& text) {
        // Writes the bytes to the master side as if typed at the terminal.
        ASSERT_EQ(write(m_master, text.constData(), text.size()), text.size());
    }
    int Wait() {
        // The marker never appears, so this reads until the program ends or the timeout runs out,
        // then reaps the child. It returns -1 if the child did not exit normally.
        ReadUntil("\x01never\x01");
        int status = 0;
        waitpid(m_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_master = -1;
    QByteArray m_seen;
};

TEST_F(CliTest, TerminalPromptOnlyForEncryptedFilesAndWithoutEcho) {
    const QString plain = SaveSample(QStringLiteral("db"));
    const QString encrypted = SaveSample(QStringLiteral("enc"), QStringLiteral("hunter2"));

    CPty plainRun({QStringLiteral("check"), plain});
    EXPECT_EQ(plainRun.Wait(), 0);
    // An empty text is contained in any array, so this returns at once with everything read so
    // far.
    const QByteArray plainSeen = plainRun.ReadUntil("");
    EXPECT_TRUE(plainSeen.contains("6 items")) << plainSeen.toStdString();
    // A plain file must not lead to a password prompt.
    EXPECT_FALSE(plainSeen.contains("password")) << plainSeen.toStdString();

    CPty encryptedRun({QStringLiteral("check"), encrypted});
    const QByteArray prompt = encryptedRun.ReadUntil("please enter the password:");
    ASSERT_TRUE(prompt.contains("please enter the password:")) << prompt.toStdString();
    // A terminal echoes what is typed unless the program turns echo off, so the password missing
    // from the output shows that the prompt disabled echo.
    encryptedRun.Type("hunter2\n");
    EXPECT_EQ(encryptedRun.Wait(), 0);
    const QByteArray seen = encryptedRun.ReadUntil("");
    EXPECT_TRUE(seen.contains("6 items")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("hunter2")) << seen.toStdString();
}

} // namespace

// Every command that writes a file, run while the disk fills up or the device fails at each of its
// writes and syncs in turn: the command must say it failed, and the file it was writing must read
// back exactly as before. Faults come from a preloaded shim (tests/support/fault_shim.cpp).
#include "cli/cli_run.h"
#include "store/document.h"
#include "store/file_crypt.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// A database of a few kilobytes: larger than the 3 KiB file-size limit below, smaller than the
// buffer a file object keeps before its first write reaches the disk.
void SaveDatabase(const QString& mainFile, const QString& password = QString()) {
    COrgDocument doc;
    doc.Tree().FindOrCreatePath(S("Work"));
    for (int i = 0; i < 12; ++i) {
        doc.AddItem(COrgTestItem(OrgItemNote, S("Note %1 with a title long enough to fill the file").arg(i))
                        .In({"\\Work"})
                        .Body(QByteArray("{\\rtf1 ") + QByteArray(300, char('a' + i)) + "}"));
    }
    doc.SetPassword(password);
    QDir().mkpath(QFileInfo(mainFile).absolutePath());
    ASSERT_TRUE(doc.Save(mainFile)) << doc.LastError().toStdString();
}

enum class EFault { None, Write, Sync, FileSizeLimit };

struct CFaultRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    long counted = 0; // calls the shim counted before it failed one, or in all
};

CFaultRun RunFaulty(const QStringList& args, const QByteArray& input, EFault fault, long failAt,
                    const char* error, const QString& countFile) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (fault == EFault::Write || fault == EFault::Sync) {
        env.insert(S("LD_PRELOAD"), S(DIVAVEVIV_FAULT_SHIM));
        env.insert(S("ASAN_OPTIONS"), S("verify_asan_link_order=0:detect_leaks=0"));
        env.insert(S("DIVAVEVIV_FAULT_OP"), fault == EFault::Write ? S("write") : S("sync"));
        env.insert(S("DIVAVEVIV_FAULT_AT"), QString::number(failAt));
        env.insert(S("DIVAVEVIV_FAULT_ERRNO"), S(error));
        env.insert(S("DIVAVEVIV_FAULT_COUNT_FILE"), countFile);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    if (fault == EFault::FileSizeLimit) {
        // As "ulimit -f 3" with SIGXFSZ ignored: writes beyond 3 KiB fail with EFBIG.
        process.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{3072, 3072};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(S(DIVAVEVIV_CLI_PATH), args);
    EXPECT_TRUE(process.waitForStarted(10000));
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    CFaultRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.counted = OrgReadFileBytes(countFile).trimmed().toLong();
    return run;
}

// One command that writes one file, set up afresh before every run.
struct CJob {
    const char* what;
    QStringList args;
    QByteArray input;
    QString target; // the file the command writes
};

class CliFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFileInfo::exists(S(DIVAVEVIV_FAULT_SHIM)));
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The files every job starts from: two plain databases, an encrypted one, a container made
    // from a plain file, and a CSV file.
    void Prepare() {
        QDir(Path(S("w"))).removeRecursively();
        SaveDatabase(Path(S("w/db/_main_data.organizer")));
        SaveDatabase(Path(S("w/other/_main_data.organizer")));
        SaveDatabase(Path(S("w/secret/_main_data.organizer")), S("pw"));
        ASSERT_EQ(OrgEncryptFile(Path(S("w/other/_main_data.organizer")), Path(S("w/container")), S("pw")),
                  OrgCryptOk);
        ASSERT_TRUE(OrgWriteFileBytes(Path(S("w/people.csv")), "Eve;Ng\r\nBo;Li\r\nAl;Ma\r\n"));
    }

    std::vector<CJob> Jobs() const {
        const QString db = Path(S("w/db"));
        const QString main = Path(S("w/db/_main_data.organizer"));
        const QString other = Path(S("w/other/_main_data.organizer"));
        const QString secret = Path(S("w/secret/_main_data.organizer"));
        const QString container = Path(S("w/container"));
        return {
            {"resave", {S("resave"), other, main}, {}, main},
            {"resave encrypted", {S("--password-stdin"), S("resave"), secret, main}, "pw\n", main},
            {"encrypt to another file", {S("--password-stdin"), S("encrypt"), other, main}, "pw\n", main},
            {"decrypt to another file", {S("--password-stdin"), S("decrypt"), container, main}, "pw\n", main},
            {"encrypt in place", {S("--password-stdin"), S("encrypt"), main}, "pw\n", main},
            {"decrypt in place", {S("--password-stdin"), S("decrypt"), container}, "pw\n", container},
            {"import-csv",
             {S("import-csv"), db, Path(S("w/people.csv")), S("--map"), S("1=org_title")},
             {},
             main},
            {"export-doc",
             {S("export-doc"), db, Path(S("w/exported.organizer"))},
             {},
             Path(S("w/exported.organizer"))},
        };
    }

    static QStringList Listing(const QString& folder) {
        QStringList names;
        for (const QFileInfo& info :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            names << info.fileName() +
                         (info.isDir() ? S("/") + Listing(info.filePath()).join(S(",")) : QString());
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(CliFaultTest, EveryFailingWriteOrSyncLeavesTheOldFileAndFails) {
    const struct {
        EFault fault;
        const char* error;
    } faults[] = {
        {EFault::Write, "ENOSPC"}, {EFault::Write, "EIO"}, {EFault::Sync, "ENOSPC"}, {EFault::Sync, "EIO"}};
    const QString countFile = Path(S("count"));
    for (const CJob& job : Jobs()) {
        for (const auto& f : faults) {
            const std::string where =
                std::string(job.what) + (f.fault == EFault::Write ? " write " : " sync ") + f.error;
            long failures = 0;
            bool succeeded = false;
            for (long at = 1; at <= 64 && !succeeded; ++at) {
                Prepare();
                const QByteArray before = OrgReadFileBytes(job.target);
                const bool existed = QFileInfo::exists(job.target);
                const QStringList files = Listing(Path(S("w")));
                const CFaultRun run = RunFaulty(job.args, job.input, f.fault, at, f.error, countFile);
                if (run.exitCode == 0) {
                    // Only once every counted call came before the failing one.
                    EXPECT_LT(run.counted, at) << where << " at " << at;
                    EXPECT_NE(OrgReadFileBytes(job.target), before) << where;
                    succeeded = true;
                    break;
                }
                ++failures;
                EXPECT_EQ(run.exitCode, 1) << where << " at " << at;
                EXPECT_FALSE(run.err.trimmed().isEmpty()) << where << " at " << at;
                // Nothing claims a success that did not reach the disk.
                EXPECT_TRUE(run.out.isEmpty()) << where << " at " << at << ": " << run.out.toStdString();
                EXPECT_EQ(QFileInfo::exists(job.target), existed) << where << " at " << at;
                EXPECT_EQ(OrgReadFileBytes(job.target), before) << where << " at " << at;
                // No temporary file and no open mark is left behind.
                EXPECT_EQ(Listing(Path(S("w"))), files) << where << " at " << at;
            }
            EXPECT_TRUE(succeeded) << where;
            EXPECT_GE(failures, 1) << where;
        }
    }
}

TEST_F(CliFaultTest, AFileSizeLimitFailsTheSaveAndKeepsTheDatabase) {
    for (const CJob& job : Jobs()) {
        Prepare();
        const QByteArray before = OrgReadFileBytes(job.target);
        const CFaultRun run = RunFaulty(job.args, job.input, EFault::FileSizeLimit, 0, "", Path(S("count")));
        EXPECT_EQ(run.exitCode, 1) << job.what;
        EXPECT_TRUE(run.err.contains("File too large")) << job.what << ": " << run.err.toStdString();
        EXPECT_EQ(OrgReadFileBytes(job.target), before) << job.what;
    }
}

} // namespace

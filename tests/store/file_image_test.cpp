// The database file written straight into its file and read straight from it, block by block:
// the same bytes as the image built in memory, the same document back, and the same failures.
#include "platform/fake_desktop.h"
#include "store/archive.h"
#include "store/document.h"
#include "support/sequence.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString Text(COrgTestSequence& random, int length) {
    // Letters, a few outside Latin-1 and a surrogate pair, so every byte of a UTF-16 unit matters.
    static const char16_t kUnits[] = u"abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789ąęłżźéö€Жя\U0001F600";
    const int units = int(sizeof kUnits / sizeof kUnits[0]) - 1;
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QChar(kUnits[random.Below(units)]);
    return text;
}

// A database with every kind of content the file holds, several megabytes of it at the default
// size, so that blocks are written and read across every kind of boundary. No clock is read.
void Generate(COrgDocument& doc, int items) {
    COrgTestSequence random(0xF11E0000ULL + quint64(items));
    doc.m_documentNumber = 4242;
    doc.m_reservedText[0] = Text(random, 12);
    doc.m_reservedNumber[1] = -7;
    doc.m_reservedByte[2] = 200;
    doc.Vars().SetString(QStringLiteral("org_recent_folder"), QStringLiteral("\\Work\\Projects"));
    doc.Vars().SetDouble(QStringLiteral("org_app_version"), 2.4);
    QStringList folders;
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 4; ++b) {
            const QString path = QStringLiteral("Top %1\\Middle %2").arg(a).arg(b);
            doc.Tree().FindOrCreatePath(path)->Vars().SetInt64(QStringLiteral("sort_order"), a * 10 + b);
            folders << QLatin1Char('\\') + path;
        }
    }
    // Folders are made with a random GUID and stamped with the clock.
    int folderNumber = 0;
    doc.Tree().Walk([&folderNumber](COrgFolder* folder) {
        folder->SetGuid(
            QStringLiteral("{%1-2222-4222-8222-222222222222}").arg(++folderNumber, 8, 10, QChar('0')));
        folder->SetCreated(COrgDateTime(37000.25));
        folder->SetModified(COrgDateTime(37001.5));
        return true;
    });
    for (int i = 0; i < items; ++i) {
        COrgItem item(COrgForReading{});
        item.SetType(1 + i % 4);
        item.SetGuid(QStringLiteral("{%1-1111-4111-8111-%2}")
                         .arg(i, 8, 16, QChar('0'))
                         .arg(random.Next() & 0xFFFFFFFFFFFFULL, 12, 16, QChar('0'))
                         .toUpper());
        // Now and then a title past each length prefix boundary.
        const int titleLength = i % 97 == 0 ? 300 : i % 991 == 0 ? 70000 : 5 + random.Below(40);
        item.SetTitle(Text(random, titleLength));
        QStringList keywords;
        for (int k = random.Below(4); k > 0; --k)
            keywords << QStringLiteral("keyword %1").arg(random.Below(20));
        item.SetKeywords(keywords);
        QStringList in;
        for (int f = 1 + random.Below(3); f > 0; --f)
            in << folders.at(random.Below(int(folders.size())));
        item.SetFolders(in);
        // Bodies of every size, one of them larger than any block.
        const int bodySize = i == items / 2         ? 3 * 1024 * 1024 + 17
                             : random.Below(3) == 0 ? 0
                                                    : random.Below(3000);
        QByteArray body(bodySize, Qt::Uninitialized);
        for (char& c : body)
            c = char(random.Next());
        item.SetBody(body);
        item.SetPriority(random.Below(5) * 25);
        item.SetCompletion(random.Below(101));
        item.SetFlags(quint32(random.Next()));
        item.SetTaskStart(COrgDateTime(40000.0 + random.Below(5000) / 7.0));
        item.SetTaskEnd(COrgDateTime(40001.0 + random.Below(5000) / 7.0,
                                     i % 11 == 0 ? COrgDateTime::Null : COrgDateTime::Valid));
        item.m_reservedText[random.Below(3)] = Text(random, random.Below(6));
        item.m_reservedNumber[random.Below(3)] = int(random.Next());
        item.m_reservedByte[random.Below(2)] = quint8(random.Next());

        COrgVarSet& vars = item.Vars();
        vars.SetString(QStringLiteral("location"), Text(random, random.Below(30)));
        vars.SetDouble(QStringLiteral("estimate_hours"), random.Below(400) / 4.0);
        vars.SetInt64(QStringLiteral("revision"), qint64(random.Next()));
        vars.SetBool(QStringLiteral("flagged"), random.Below(2) == 0);
        if (i % 5 == 0) {
            COrgVar block;
            block.SetType(OrgVarByteMem, true);
            block.GetByteMem()->Assign(QByteArray(random.Below(200), char(i)));
            block.SetReserved(quint16(i), 3);
            vars.Set(QStringLiteral("blob"), block);
        }
        if (i % 7 == 0) {
            COrgVar inner;
            inner.SetType(OrgVarList, true);
            inner.GetList()->Add(COrgVar(Text(random, 8)));
            COrgVar outer;
            outer.SetType(OrgVarList, true);
            outer.GetList()->Add(inner);
            outer.GetList()->Add(COrgVar(qint64(i)));
            vars.Set(QStringLiteral("nested"), outer);
        }
        if (i % 13 == 0) {
            COrgVar unknown;
            unknown.SetType(9, true); // a code this program does not know: kept as it is
            vars.Set(QStringLiteral("future"), unknown);
            vars.Set(QStringLiteral("Location"), COrgVar(QStringLiteral("second")), true);
        }
        item.SetCreated(COrgDateTime(38000.0 + i / 100.0));
        item.SetModified(COrgDateTime(39000.0 + i / 100.0));
        COrgItem& stored = doc.AddItem(item);
        stored.SetSubscribed(i % 50 == 49); // never written
    }
}

QByteArray Md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

class FileImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

} // namespace

// The bytes of the generated databases as the program wrote them before saving streamed into the
// file (each image built in memory one value at a time): saving now must give the same bytes.
TEST_F(FileImageTest, SavedBytesAreThoseOfTheEarlierWriter) {
    struct Case {
        int items;
        qsizetype size;
        const char* md5;
    };
    const Case cases[] = {
        {0, 6263, "6e7577a0ccb9e7dfb0313ef00990c956"},
        {3, 3155542, "8c6deb3975ab9296a6b5cf8e8849e897"},
        {2500, 7324180, "6a7ae316b21a3f8b22ee0700b1ea7051"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        COrgDocument doc;
        Generate(doc, c.items);
        const QString path = Path(QStringLiteral("saved_%1.organizer").arg(c.items));
        ASSERT_TRUE(doc.Save(path));
        const QByteArray saved = OrgReadFileBytes(path);
        EXPECT_EQ(saved.size(), c.size);
        EXPECT_EQ(Md5(saved), QByteArray(c.md5));
        // The image built in memory (the password container's input) is the same.
        EXPECT_EQ(doc.ToBytes(), saved);
    }
}

// Loading reads the file a block at a time; the document is the one the whole image gives.
TEST_F(FileImageTest, StreamedLoadGivesTheDocumentOfTheWholeImage) {
    COrgDocument doc;
    Generate(doc, 2500);
    const QString path = Path(QStringLiteral("_main_data.organizer"));
    ASSERT_TRUE(doc.Save(path));
    const QByteArray bytes = OrgReadFileBytes(path);

    COrgDocument fromImage;
    ASSERT_TRUE(fromImage.FromBytes(bytes));
    COrgDocument fromFile;
    ASSERT_TRUE(fromFile.Load(path));
    OrgTestExpectSameDocument(fromFile, fromImage);
    EXPECT_EQ(fromFile.GetMainFilePath(), path);
    // And it saves back to the same bytes.
    ASSERT_TRUE(fromFile.Save(Path(QStringLiteral("again.organizer"))));
    EXPECT_EQ(OrgReadFileBytes(Path(QStringLiteral("again.organizer"))), bytes);
}

// A file cut anywhere (inside a block, at a block's edge, inside a large body) fails as the whole
// image would, with the same message, and leaves the open database alone.
TEST_F(FileImageTest, CutFilesFailWithTheMessageOfTheWholeImage) {
    COrgDocument doc;
    Generate(doc, 2500);
    const QByteArray bytes = doc.ToBytes();
    ASSERT_GT(bytes.size(), 6 * 1024 * 1024);
    COrgDocument open;
    Generate(open, 3);
    open.SetMainFilePath(QStringLiteral("/kept/_main_data.organizer"));
    const qsizetype mib = 1024 * 1024;
    const qsizetype cuts[] = {
        1, 40, 5000, mib - 1, mib, mib + 1, 2 * mib + 3, bytes.size() / 2, bytes.size() - 1};
    for (const qsizetype cut : cuts) {
        SCOPED_TRACE(cut);
        const QByteArray part = bytes.left(cut);
        COrgDocument fromImage;
        ASSERT_FALSE(fromImage.FromBytes(part));
        ASSERT_TRUE(OrgWriteFileBytes(Path(QStringLiteral("cut.organizer")), part));
        EXPECT_FALSE(open.Load(Path(QStringLiteral("cut.organizer"))));
        EXPECT_EQ(open.LastLoadResult(), EOrgLoadResult::Damaged);
        EXPECT_EQ(open.LastError(), fromImage.LastError());
        EXPECT_EQ(open.GetMainFilePath(), QStringLiteral("/kept/_main_data.organizer"));
        EXPECT_EQ(open.GetItemCount(), 3);
    }
    EXPECT_EQ(open.LastError(),
              QStringLiteral("the file is damaged or is not a database (unexpected end of data at byte %1)")
                  .arg(bytes.size() - 1));
    // A count that the rest of the file cannot hold is refused before anything is allocated.
    QByteArray hostile = bytes.left(40);
    hostile.append(QByteArray(8, '\xFF'));
    ASSERT_TRUE(OrgWriteFileBytes(Path(QStringLiteral("hostile.organizer")), hostile));
    EXPECT_FALSE(open.Load(Path(QStringLiteral("hostile.organizer"))));
    EXPECT_EQ(open.GetItemCount(), 3);
}

namespace {
// A device that fails after a number of bytes, as a failing disk does.
class CFailingDevice : public QIODevice {
public:
    CFailingDevice(QByteArray bytes, qint64 failAt) : m_bytes(std::move(bytes)), m_failAt(failAt) {
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char* data, qint64 size) override {
        if (m_pos >= m_failAt)
            return -1;
        const qint64 n = std::min({size, m_failAt - m_pos, qint64(m_bytes.size()) - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
    qint64 m_pos = 0;
};
} // namespace

TEST_F(FileImageTest, AFailingDeviceIsToldFromAShortFile) {
    COrgDocument doc;
    Generate(doc, 1200);
    const QByteArray bytes = doc.ToBytes();
    {
        CFailingDevice device(bytes, 3 * 1024 * 1024 + 5);
        COrgArchive ar(device, bytes.size());
        COrgDocument back;
        EXPECT_THROW(back.Serialize(ar), COrgArchiveError);
        EXPECT_TRUE(ar.ReadFailed());
    }
    {
        // The file became shorter than its size said: its end is missing, nothing failed.
        QBuffer shorter;
        QByteArray part = bytes.left(bytes.size() - 10);
        shorter.setBuffer(&part);
        shorter.open(QIODevice::ReadOnly);
        COrgArchive ar(shorter, bytes.size());
        COrgDocument back;
        EXPECT_THROW(back.Serialize(ar), COrgArchiveError);
        EXPECT_FALSE(ar.ReadFailed());
    }
    QBuffer whole;
    QByteArray copy = bytes;
    whole.setBuffer(&copy);
    whole.open(QIODevice::ReadOnly);
    COrgArchive ar(whole, bytes.size());
    COrgDocument back;
    back.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0);
    COrgDocument fromImage;
    ASSERT_TRUE(fromImage.FromBytes(bytes));
    OrgTestExpectSameDocument(back, fromImage);
}

// Writing into a sink that refuses stops the save; the file that was there stays as it was.
TEST_F(FileImageTest, ARefusedWriteStopsAndLeavesTheOldFile) {
    COrgDocument doc;
    Generate(doc, 1200);
    const QByteArray bytes = doc.ToBytes();
    qint64 taken = 0;
    COrgArchive ar([&taken](const char*, qsizetype size) {
        if (taken > 2 * 1024 * 1024)
            return false;
        taken += size;
        return true;
    });
    EXPECT_THROW(
        {
            doc.Serialize(ar);
            ar.Flush();
        },
        COrgArchiveError);
    EXPECT_LT(taken, bytes.size());

    const QString folder = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/_main_data.organizer");
    ASSERT_TRUE(OrgWriteFileBytes(path, QByteArray("old")));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(folder).isWritable() || ::geteuid() == 0)
        GTEST_SKIP() << "the folder stays writable here";
    EXPECT_FALSE(doc.Save(path));
    EXPECT_FALSE(doc.LastError().isEmpty());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(OrgReadFileBytes(path), QByteArray("old"));
}

TEST(ArchiveShared, RecurringTextsShareOneCopyAndReadAsPlainStrings) {
    COrgArchive out;
    QString name = QStringLiteral("task_repeating_s_type");
    QString other = QStringLiteral("reminder_d_time");
    QString longText(300, QLatin1Char('x'));
    QString empty;
    for (QString* text : {&name, &other, &name, &longText, &longText, &empty})
        out.SharedString(*text);
    QByteArray bytes = out.Data();
    // Old 8-bit texts read through the same call.
    bytes += OrgHex("03 80 E9 41 03 80 E9 41");

    COrgArchive in(bytes);
    COrgArchive plain(bytes);
    QString read[8], expected[8];
    for (int i = 0; i < 8; ++i) {
        in.SharedString(read[i]);
        plain.String(expected[i]);
        EXPECT_EQ(read[i], expected[i]) << i;
        EXPECT_EQ(read[i].isNull(), expected[i].isNull()) << i;
    }
    EXPECT_EQ(read[0].constData(), read[2].constData());
    EXPECT_NE(read[0].constData(), read[1].constData());
    EXPECT_EQ(read[6], QString::fromUtf8("€éA"));
    EXPECT_EQ(in.Remaining(), 0);
    // A shared text changed in one place changes only there.
    read[2][0] = QLatin1Char('T');
    EXPECT_EQ(read[0], name);
}

TEST(ByteMemRead, ABlockReadFromAFileHasNoHeadroom) {
    COrgVar block;
    block.SetType(OrgVarByteMem, true);
    block.GetByteMem()->Assign(QByteArray(1000, 'b'));
    EXPECT_EQ(block.GetByteMem()->GetCapacity(), 1200u);
    COrgArchive out;
    block.Serialize(out);
    COrgArchive in(out.Data());
    COrgVar back;
    back.Serialize(in);
    ASSERT_EQ(back, block);
    COrgByteMem& mem = *back.GetByteMem();
    EXPECT_EQ(mem.GetCapacity(), 1000u);
    EXPECT_TRUE(mem.GetKeepCapacity());
    // Growing it later still leaves headroom.
    mem.Resize(1001);
    EXPECT_EQ(mem.GetCapacity(), 1201u);
    EXPECT_EQ(QByteArray(mem.Data(), 1000), QByteArray(1000, 'b'));
}

/*
 * Byte and file helpers, a fresh current document, a generated WAV, a document comparison, and a
 * padding and password pair for decryption tests.
 */
#include "support/test_support.h"

#include "store/document.h"
#include "store/file_crypt.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

QString OrgTestDataPath(const QString& name) {
    // The data folder is a build-time string literal; the name is appended without any check that
    // the file exists.
    return QStringLiteral(DIVAVEVIV_TEST_DATA "/") + name;
}

QByteArray OrgHex(const char* text) {
    QByteArray compact(text);
    compact.replace(' ', "");
    return QByteArray::fromHex(compact);
}

QByteArray OrgReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool OrgWriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return file.write(bytes) == bytes.size();
}

COrgDocument* OrgTestFreshCurrentDoc(const QString& folder) {
    COrgDocument* doc = OrgGetCurDoc();
    doc->Clear();
    doc->SetMainFilePath(QDir(folder).filePath(QStringLiteral("_main_data.organizer")));
    return doc;
}

void OrgTestPadToOneShortOfABlock(COrgDocument& doc) {
    doc.Vars().SetDouble(QStringLiteral("org_app_version"), kOrgAppVersion); // as Save stamps it
    // Each round first measures the serialized document, then replaces "pad" with n bytes, so a
    // measurement sees the pad from the round before. The loop stops once the size modulo 16 is
    // 15, or after 16 rounds.
    for (int n = 0; n < 16 && doc.ToBytes().size() % 16 != 15; ++n) {
        COrgVar pad;
        pad.SetType(OrgVarByteMem, true);
        pad.GetByteMem()->Assign(QByteArray(n, 'p'));
        doc.Vars().Remove(QStringLiteral("pad"));
        doc.Vars().Add(QStringLiteral("pad"), pad);
    }
}

QString OrgTestPasswordPastTheChecks(const QByteArray& container, const QString& password) {
    // Candidates are "guess0", "guess1" and so on up to 200000. The cheap check-byte comparison
    // runs before the full decryption, which must also report success.
    for (int i = 0; i < 200000; ++i) {
        const QString candidate = QStringLiteral("guess%1").arg(i);
        QByteArray plain;
        if (candidate != password && OrgPasswordCheckByte(candidate) == OrgPasswordCheckByte(password) &&
            OrgDecryptBytes(container, candidate, plain) == OrgCryptOk)
            return candidate;
    }
    return QString();
}

QByteArray OrgTestSilentWave() {
    const quint32 samples = 800;
    QByteArray wave("RIFF");
    const auto le32 = [&wave](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wave.append(reinterpret_cast<const char*>(&le), 4);
    };
    const auto le16 = [&wave](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wave.append(reinterpret_cast<const char*>(&le), 2);
    };
    // The RIFF size counts everything after this field: 36 header bytes plus 800 data bytes gives
    // 836.
    le32(36 + samples);
    wave += "WAVEfmt ";
    le32(16);
    le16(1);    // PCM
    le16(1);    // mono
    le32(8000); // samples per second
    le32(8000); // bytes per second
    le16(1);    // block align
    le16(8);    // bits per sample
    wave += "data";
    le32(samples);
    // In unsigned 8-bit PCM, 0x80 is the midpoint, so every sample is silence; 800 samples at 8000
    // per second last 0.1 s.
    wave += QByteArray(samples, char(0x80));
    return wave;
}

void OrgTestExpectSameDocument(const COrgDocument& a, const COrgDocument& b) {
    EXPECT_EQ(a.Vars(), b.Vars());
    EXPECT_EQ(a.Tree(), b.Tree());
    // This is a fatal assertion, so unequal counts stop the test before the loop indexes past the
    // shorter document.
    ASSERT_EQ(a.GetItemCount(), b.GetItemCount());
    for (int i = 0; i < a.GetItemCount(); ++i)
        ASSERT_EQ(a.GetItemAt(i), b.GetItemAt(i)) << i;
    EXPECT_EQ(a.m_documentNumber, b.m_documentNumber);
    // The three slots of each reserved header array are compared pairwise.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.m_reservedText[i], b.m_reservedText[i]);
        EXPECT_EQ(a.m_reservedNumber[i], b.m_reservedNumber[i]);
        EXPECT_EQ(a.m_reservedByte[i], b.m_reservedByte[i]);
    }
}

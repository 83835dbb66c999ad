// The encrypted container: format bytes, key derivation, round trips around the chunk boundary,
// result codes, damaged containers and the safety of in-place operations.
#include "store/file_crypt.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// Short name for the chunk size, so the size lists and offsets below read as multiples of a chunk.
constexpr qsizetype C = kOrgCryptChunkSize;

// Makes deterministic, non-constant test data. Byte i is (i * 37 + 11 + i / 4099) & 0xFF, so i = 0
// gives 11 and i = 1 gives 48. The i / 4099 term moves the sequence every 4099 bytes, so the data
// does not simply repeat with period 256.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + 11 + i / 4099) & 0xFF);
    return bytes;
}

// The key written out from its definition, apart from the code under test.
QByteArray IndependentKey(const QByteArray& password8) {
    // The digest is taken over the 8-bit bytes the caller has already converted. The key is never
    // derived from the QString itself.
    const QByteArray digest = QCryptographicHash::hash(password8, QCryptographicHash::Md5);
    // The generator restarts at 1 for every key, so the upper or lower case pattern depends only
    // on the digest position, never on earlier calls.
    quint32 state = 1;
    QByteArray key;
    for (const char byte : digest) {
        // One generator step per digest byte. From state 1 this gives 1 * 214013 + 2531011 =
        // 2745024, and (2745024 >> 16) & 0x7FFF = 41.
        state = state * 214013u + 2531011u;
        const QByteArray hex = QByteArray(1, byte).toHex();
        // An even generator output writes the byte's two hex digits in upper case, an odd one in
        // lower case. Sixteen digest bytes therefore give the 32 characters used as the 256-bit
        // key. With 41 (odd), MD5("")'s first byte d4 stays "d4".
        key += ((state >> 16) & 0x7FFF) % 2 == 0 ? hex.toUpper() : hex;
    }
    return key;
}

// AES-256-CBC with a zero IV and no unpadding, straight through OpenSSL.
QByteArray IndependentDecipher(const QByteArray& key, const QByteArray& cipher) {
    // A fresh all-zero IV on every call lets any single chunk be deciphered without the chunks
    // before it.
    const unsigned char iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Room for one extra block, so the final call has space to write into.
    QByteArray plain(cipher.size() + 16, '\0');
    int length = 0;
    int last = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()), iv);
    // With padding checks off, the padding bytes stay in the output. The tests compare them byte
    // for byte.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &length,
                      reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size()));
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + length, &last);
    EVP_CIPHER_CTX_free(ctx);
    // length + last is the number of bytes OpenSSL actually produced. With padding off, that is
    // the cipher length.
    plain.truncate(length + last);
    return plain;
}

// Encrypts through the byte function and records a test failure unless it returns OrgCryptOk.
QByteArray Encrypted(const QByteArray& plain, const QString& password) {
    QByteArray container;
    EXPECT_EQ(OrgEncryptBytes(plain, password, container), OrgCryptOk);
    return container;
}

// The size a container should have. It is the header, plus every whole chunk unchanged, plus the
// last partial chunk padded up to the next multiple of 16. A partial chunk that is already a
// multiple of 16 gains a full block. A whole-chunk tail gains nothing. Example: 100 bytes gives
// rest = 100 and 100 + 16 - 4 = 112, so 25 + 112 = 137, the golden size. For 0 bytes the result is
// the header alone.
qsizetype ExpectedContainerSize(qsizetype plainSize) {
    const qsizetype rest = plainSize % C;
    return kOrgCryptHeaderSize + plainSize - rest + (rest ? rest + 16 - rest % 16 : 0);
}

// Bytes 19 and 20 hold the padding count as two decimal digits, tens then units. So 12 is stored
// as 1, 2 and 16 as 1, 6.
int HeaderPadding(const QByteArray& container) {
    return container.at(19) * 10 + container.at(20);
}

class FileCryptTest : public ::testing::Test {
protected:
    // Every name resolves inside this test's own temporary directory.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Creates or overwrites the file and returns its path. Loops therefore reuse the same name on
    // each pass.
    QString Write(const QString& name, const QByteArray& bytes) const {
        EXPECT_TRUE(OrgWriteFileBytes(Path(name), bytes));
        return Path(name);
    }
    // Lists every entry except . and .., so a test can prove no temporary or extra output file was
    // left behind.
    QStringList Files() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Each test gets a fresh fixture and so a fresh, empty directory. It is removed when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

// Codes without a text, 4 and 10, and codes outside the table, -1 and 21, all give an empty string
// rather than a neighbouring message.
TEST(FileCryptTexts, ResultTexts) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Operation succeeded"},
        {1, "Source error"},
        {2, "Destination error"},
        {3, "Insufficient Memory"},
        {4, ""},
        {5, "File (already) encrypted"},
        {6, "File not Encrypted"},
        {7, "Read/write Error"},
        {8, "Allocation Error"},
        {9, "User signature mismatch"},
        {10, ""},
        {20, "Wrong password (Probably)"},
        {-1, ""},
        {21, ""},
    };
    // The failing code is streamed with the message, so a failure names the code.
    for (const auto& c : cases)
        EXPECT_EQ(OrgCryptResultText(c.code), QString::fromLatin1(c.text)) << c.code;
}

// The check byte is the sum of the UTF-16 code units modulo 30, with 0 replaced by 1. Example:
// "secret" sums to 646, and 646 - 21 * 30 = 16. The emoji counts as its two surrogate units, not
// as one code point. The 5001-unit case pushes the sum well past 16 bits.
TEST(FileCryptKey, CheckByteSumsUtf16Units) {
    const struct {
        QString password;
        int check;
    } cases[] = {
        {QString(), 1},                              // empty: 0 becomes 1
        {QStringLiteral("<"), 1},                    // 60 mod 30 = 0 becomes 1
        {QStringLiteral("a"), 7},                    // 97
        {QStringLiteral("secret"), 16},              // 646
        {QStringLiteral("\u00e9"), 23},              // 233
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 19}, // D83D + DE00 = 112189: code units, not the code point
        {QString(5001, QChar(0xFFFF)), 15},          // 65535 is 15 mod 30, and so are 5001 of them
    };
    // Only the first 8 characters go into the trace, which keeps the 5001-character case readable.
    for (const auto& c : cases)
        EXPECT_EQ(OrgPasswordCheckByte(c.password), c.check) << c.password.left(8).toStdString();
}

// The expected empty-password key is written out in full. Each hex pair's case follows the
// generator output listed above.
TEST(FileCryptKey, KeyTextFollowsDigestAndGenerator) {
    // Worked by hand: MD5("") = d41d8cd98f00b204e9800998ecf8427e; the generator seeded with 1 gives
    // 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705, 28145, ... (odd = lower).
    EXPECT_EQ(OrgCryptKeyText(QString()), QByteArray("d41d8CD98f00B204E9800998ecf8427e"));

    // Each password with the bytes it should become. Characters in Windows-1252 map to their
    // single byte, so the euro sign becomes 0x80, and the others become '?'. Long passwords are
    // not shortened before hashing.
    const struct {
        QString password;
        QByteArray bytes8;
    } cases[] = {
        {QStringLiteral("secret"), "secret"},
        {QString::fromUtf8("p\u00e4ssw\u00f6rd\u20ac"), QByteArray("p\xe4ssw\xf6rd\x80")},
        {QString::fromUtf8("\u5bc6\u7801"), "??"}, // not in Windows-1252
        {QString(300, QChar('x')), QByteArray(300, 'x')},
    };
    // Every key is 32 characters and equals the independent derivation from the expected bytes.
    for (const auto& c : cases) {
        const QByteArray key = OrgCryptKeyText(c.password);
        EXPECT_EQ(key.size(), 32);
        EXPECT_EQ(key, IndependentKey(c.bytes8)) << c.password.toStdString();
    }
    // A second fixed value: MD5("secret") in hex, with its case chosen by the same generator
    // sequence as the empty key.
    EXPECT_EQ(OrgCryptKeyText(QStringLiteral("secret")), QByteArray("5eyq0263mgV9C7Q93HHI5734k5t5pf80"));
}

TEST(FileCryptBytes, MatchesGoldenContainer) {
    // The golden file was made with the openssl command and the key above, not by this code.
    const QByteArray golden =
        OrgReadFileBytes(OrgTestDataPath(QStringLiteral("crypt/pattern100_secret.bin")));
    const QByteArray plain = Pattern(100);
    // 100 plaintext bytes pad to 112, after the 25-byte header.
    ASSERT_EQ(golden.size(), 25 + 112);
    // "0", check byte 16, the signature text, p = 12 as digits 1 and 2, the format marker.
    EXPECT_EQ(golden.left(25), OrgHex("30 10") + "kencryptedvartosk" + OrgHex("01 02 02 08 06 05"));
    // The payload deciphers with the derived key alone. The last block ends in 12 bytes of value
    // 12, matching the count in the header.
    EXPECT_EQ(IndependentDecipher(OrgCryptKeyText(QStringLiteral("secret")), golden.mid(25)),
              plain + QByteArray(12, 12));

    // Encryption is deterministic, so the code under test must reproduce the externally made file
    // exactly.
    EXPECT_EQ(Encrypted(plain, QStringLiteral("secret")), golden);
    QByteArray decrypted;
    EXPECT_EQ(OrgDecryptBytes(golden, QStringLiteral("secret"), decrypted), OrgCryptOk);
    EXPECT_EQ(decrypted, plain);
}

TEST(FileCryptBytes, ChunksAreIndependentWithZeroIv) {
    // Two full chunks and a partial one: each chunk deciphers on its own, only the last is padded.
    const QByteArray plain = Pattern(2 * C + 40);
    const QByteArray container = Encrypted(plain, QStringLiteral("pw"));
    // 40 trailing bytes pad to 48. The two whole chunks keep their size.
    ASSERT_EQ(container.size(), 25 + 2 * C + 48);
    const QByteArray key = OrgCryptKeyText(QStringLiteral("pw"));
    // The second chunk deciphers on its own with a zero IV, so CBC restarts at every chunk.
    EXPECT_EQ(IndependentDecipher(key, container.mid(25 + C, C)), plain.mid(C, C));
    // Only the last chunk carries padding: 40 bytes plus 8 bytes of value 8.
    EXPECT_EQ(IndependentDecipher(key, container.mid(25 + 2 * C)), plain.mid(2 * C) + QByteArray(8, 8));
}

TEST_F(FileCryptTest, RoundTripsAroundTheChunkBoundary) {
    // Sizes on both sides of each 16-byte block edge and each chunk edge, including 0, one chunk
    // and two chunks exactly.
    const qsizetype sizes[] = {0,     1, 15,    16,     17,         100,       C - 17, C - 16,   C - 15,
                               C - 1, C, C + 1, C + 16, 2 * C - 16, 2 * C - 1, 2 * C,  2 * C + 1};
    // A password outside ASCII exercises the Windows-1252 conversion on every path.
    const QString password = QStringLiteral("p\u00e4ss w\u00f6rd");
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QByteArray plain = Pattern(size);
        const QByteArray container = Encrypted(plain, password);
        EXPECT_EQ(container.size(), ExpectedContainerSize(size));
        // The header count is always 16 - size % 16. It reads 16 even when the size is a multiple
        // of 16, including whole-chunk tails that get no padding block.
        EXPECT_EQ(HeaderPadding(container), 16 - size % 16);

        QByteArray decrypted;
        EXPECT_EQ(OrgDecryptBytes(container, password, decrypted), OrgCryptOk);
        EXPECT_TRUE(decrypted == plain);

        // The file functions write the same container and read it back the same way.
        const QString file = Write(QStringLiteral("data"), plain);
        // An empty destination means in place, so the source file itself becomes the container.
        ASSERT_EQ(OrgEncryptFile(file, QString(), password), OrgCryptOk);
        EXPECT_TRUE(OrgReadFileBytes(file) == container);
        // Decrypting to an explicit destination leaves the container in the source file for the
        // in-place decryption that follows.
        ASSERT_EQ(OrgDecryptFile(file, Path(QStringLiteral("out")), password), OrgCryptOk);
        EXPECT_TRUE(OrgReadFileBytes(Path(QStringLiteral("out"))) == plain);
        ASSERT_EQ(OrgDecryptFile(file, QString(), password), OrgCryptOk);
        EXPECT_TRUE(OrgReadFileBytes(file) == plain);
        // Only the two named files remain after all three operations: no temporary file survives.
        EXPECT_EQ(Files(), QStringList({QStringLiteral("data"), QStringLiteral("out")}));
    }
}

TEST_F(FileCryptTest, EmptyFileBecomesTheBareHeader) {
    const QString file = Write(QStringLiteral("empty"), QByteArray());
    ASSERT_EQ(OrgEncryptFile(file, QString(), QString()), OrgCryptOk);
    const QByteArray container = OrgReadFileBytes(file);
    // An empty password gives check byte 1, because a sum of 0 becomes 1. The header records 16,
    // and no payload follows.
    EXPECT_EQ(container, OrgHex("30 01") + "kencryptedvartosk" + OrgHex("01 06 02 08 06 05"));
    ASSERT_EQ(OrgDecryptFile(file, QString(), QString()), OrgCryptOk);
    // Decrypting the bare header still leaves a file, of length zero.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST_F(FileCryptTest, WholeChunksHaveNoPaddingBlock) {
    const QByteArray plain = Pattern(2 * C);
    const QString file = Write(QStringLiteral("big"), plain);
    ASSERT_EQ(OrgEncryptFile(file, QString(), QStringLiteral("pw")), OrgCryptOk);
    const QByteArray container = OrgReadFileBytes(file);
    EXPECT_EQ(container.size(), 25 + 2 * C);
    // The header says 16 (digits 1 and 6), yet the size shows no padding block was written.
    EXPECT_EQ(container.at(19), 1);
    EXPECT_EQ(container.at(20), 6);
    ASSERT_EQ(OrgDecryptFile(file, QString(), QStringLiteral("pw")), OrgCryptOk);
    EXPECT_TRUE(OrgReadFileBytes(file) == plain);
}

TEST_F(FileCryptTest, OutputIsDeterministic) {
    const QByteArray plain = Pattern(C + 333);
    const QString a = Write(QStringLiteral("a"), plain);
    const QString b = Write(QStringLiteral("b"), plain);
    // In-place and explicit-destination encryption must produce identical bytes, and the byte
    // function must match them.
    ASSERT_EQ(OrgEncryptFile(a, QString(), QStringLiteral("same")), OrgCryptOk);
    ASSERT_EQ(OrgEncryptFile(b, Path(QStringLiteral("b.enc")), QStringLiteral("same")), OrgCryptOk);
    EXPECT_TRUE(OrgReadFileBytes(a) == OrgReadFileBytes(Path(QStringLiteral("b.enc"))));
    EXPECT_TRUE(Encrypted(plain, QStringLiteral("same")) == OrgReadFileBytes(a));
}

// Each case starts again from the same container. No call may change the file, create "out" or
// leave data in the output buffer.
TEST_F(FileCryptTest, EncryptingAContainerIsRefusedAndLeavesItAlone) {
    // "secret" and "terces" share the check byte, so they share the signature: 5.
    // "other" has another check byte: marker right, signature wrong: 9.
    const QByteArray container = Encrypted(Pattern(100), QStringLiteral("secret"));
    const struct {
        const char* password;
        int code;
    } cases[] = {{"secret", OrgCryptAlreadyEncrypted},
                 {"terces", OrgCryptAlreadyEncrypted},
                 {"other", OrgCryptSignatureMismatch}};
    // The "other" case only tests a signature mismatch if its check byte really differs.
    ASSERT_NE(OrgPasswordCheckByte(QStringLiteral("other")), OrgPasswordCheckByte(QStringLiteral("secret")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        const QString file = Write(QStringLiteral("db"), container);
        EXPECT_EQ(OrgEncryptFile(file, QString(), QString::fromLatin1(c.password)), c.code);
        EXPECT_EQ(OrgEncryptFile(file, Path(QStringLiteral("out")), QString::fromLatin1(c.password)), c.code);
        EXPECT_EQ(OrgReadFileBytes(file), container);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("db")});
        // The buffer starts non-empty so the test can see that a refusal clears it.
        QByteArray again("untouched");
        EXPECT_EQ(OrgEncryptBytes(container, QString::fromLatin1(c.password), again), c.code);
        EXPECT_TRUE(again.isEmpty());
    }
}

TEST_F(FileCryptTest, SignatureWithoutMarkerIsPlainForEncryption) {
    // Only signature and marker together make a container; such a file is encrypted like any other.
    QByteArray plain = Encrypted(Pattern(100), QStringLiteral("secret"));
    // Byte 24 is the last marker byte. Changing it leaves the signature intact but breaks the
    // marker.
    plain[24] = 9;
    QByteArray container;
    // Such data is treated as plain, so encrypting it nests a full container around it, and
    // decryption returns it unchanged.
    ASSERT_EQ(OrgEncryptBytes(plain, QStringLiteral("secret"), container), OrgCryptOk);
    QByteArray back;
    ASSERT_EQ(OrgDecryptBytes(container, QStringLiteral("secret"), back), OrgCryptOk);
    EXPECT_EQ(back, plain);
}

TEST_F(FileCryptTest, DecryptionRefusesWhatIsNotAContainer) {
    const QByteArray container = Encrypted(Pattern(100), QStringLiteral("secret"));
    QByteArray badMarker = container;
    // Byte 21 is the first marker byte.
    badMarker[21] = 3;
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"plain", QByteArray("just some plain text, longer than a header"), OrgCryptNotEncrypted},
        {"empty", QByteArray(), OrgCryptNotEncrypted},
        {"first byte zero", QByteArray(1, '\0') + container.mid(1), OrgCryptNotEncrypted},
        {"short signature", container.left(18), OrgCryptNotEncrypted},
        {"signature only", container.left(19), OrgCryptNotEncrypted},
        {"no marker", container.left(24), OrgCryptNotEncrypted},
        {"wrong marker", badMarker, OrgCryptNotEncrypted},
        {"other check byte", Encrypted(Pattern(100), QStringLiteral("other")), OrgCryptWrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty to show that a refusal empties the output.
        QByteArray plain("untouched");
        EXPECT_EQ(OrgDecryptBytes(c.bytes, QStringLiteral("secret"), plain), c.code);
        EXPECT_TRUE(plain.isEmpty());
        const QString file = Write(QStringLiteral("db"), c.bytes);
        EXPECT_EQ(OrgDecryptFile(file, QString(), QStringLiteral("secret")), c.code);
        EXPECT_EQ(OrgDecryptFile(file, Path(QStringLiteral("out")), QStringLiteral("secret")), c.code);
        // Neither mode may touch the source, and the explicit run must not create "out".
        EXPECT_EQ(OrgReadFileBytes(file), c.bytes);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("db")});
    }
}

TEST_F(FileCryptTest, WrongPasswordSharingTheCheckByteIsCaughtByThePadding) {
    // "terces" has the same letters as "secret", so it has the same sum and check byte. The header
    // check passes and only the deciphered padding can expose the wrong key.
    ASSERT_EQ(OrgPasswordCheckByte(QStringLiteral("terces")), OrgPasswordCheckByte(QStringLiteral("secret")));
    // A short payload, a payload one byte under a chunk, and one with whole chunks before a 7-byte
    // tail.
    for (const qsizetype size : {qsizetype(100), C - 1, 2 * C + 7}) {
        SCOPED_TRACE(size);
        const QByteArray container = Encrypted(Pattern(size), QStringLiteral("secret"));
        QByteArray plain;
        EXPECT_EQ(OrgDecryptBytes(container, QStringLiteral("terces"), plain), OrgCryptWrongPassword);
        EXPECT_TRUE(plain.isEmpty());
        const QString file = Write(QStringLiteral("db"), container);
        // Runs the explicit-destination decryption first, then the in-place one. The source must
        // survive both, and no "out" or temporary file may appear.
        EXPECT_EQ(OrgDecryptFile(file, Path(QStringLiteral("out")), QStringLiteral("terces")),
                  OrgCryptWrongPassword);
        EXPECT_EQ(OrgDecryptFile(file, QString(), QStringLiteral("terces")), OrgCryptWrongPassword);
        EXPECT_TRUE(OrgReadFileBytes(file) == container);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("db")});
    }
}

TEST_F(FileCryptTest, DamagedContainersAreRefused) {
    // One whole chunk plus 100 bytes, so the container is 25 + C + 112 bytes and its count reads
    // 12.
    const QByteArray good = Encrypted(Pattern(C + 100), QStringLiteral("secret"));
    QList<QPair<QString, QByteArray>> damaged;
    // Cuts at the bare header, inside the first block, at and past block edges, at the chunk edge,
    // and just before the end.
    for (const qsizetype length :
         {qsizetype(25), qsizetype(26), qsizetype(40), qsizetype(41), qsizetype(57), qsizetype(25 + C),
          qsizetype(25 + C + 16), good.size() - 16, good.size() - 1})
        damaged.append({QStringLiteral("cut at %1").arg(length), good.left(length)});
    // Extra trailing bytes make the payload length wrong, whether or not the extra is a whole
    // block.
    for (const qsizetype extra : {qsizetype(1), qsizetype(16)})
        damaged.append({QStringLiteral("%1 bytes added").arg(extra), good + QByteArray(extra, 'x')});
    const struct {
        int offset;
        char value;
    } headerEdits[] = {{20, 3}, {20, 10}, {19, 2}, {19, 0}, {20, 0}, {19, char(0xFF)}};
    for (const auto& edit : headerEdits) {
        QByteArray bytes = good;
        bytes[edit.offset] = edit.value;
        damaged.append({QStringLiteral("byte %1 = %2").arg(edit.offset).arg(int(edit.value)), bytes});
    }
    // Any bit of the last cipher block garbles the padding.
    for (int bit = 0; bit < 128; ++bit) {
        QByteArray bytes = good;
        bytes[good.size() - 16 + bit / 8] = char(bytes[good.size() - 16 + bit / 8] ^ (1 << (bit % 8)));
        damaged.append({QStringLiteral("bit %1 of last block").arg(bit), bytes});
    }
    // Either refusal is accepted here. The byte and file functions must still agree on which one.
    const QList<int> refusals = {OrgCryptReadWriteError, OrgCryptWrongPassword};
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name.toStdString());
        QByteArray plain;
        const int code = OrgDecryptBytes(bytes, QStringLiteral("secret"), plain);
        EXPECT_TRUE(refusals.contains(code)) << code;
        EXPECT_TRUE(plain.isEmpty());
        // Among the 128 bit flips, only bit 0 also goes through the file function. Every other
        // case does too.
        if (!name.startsWith(QLatin1String("bit ")) || name.startsWith(QLatin1String("bit 0 "))) {
            const QString file = Write(QStringLiteral("db"), bytes);
            // The file function must return exactly the code the byte function gave, and must not
            // create "out".
            EXPECT_EQ(OrgDecryptFile(file, Path(QStringLiteral("out")), QStringLiteral("secret")), code);
            EXPECT_EQ(Files(), QStringList{QStringLiteral("db")});
        }
    }
}

TEST_F(FileCryptTest, PaddingCountMustSuitThePayload) {
    // Payload length not a multiple of 16, or a padding count outside 1 to 16: a damaged file,
    // not a wrong password. A padding count that disagrees with the last block: probably the password.
    QByteArray empty = Encrypted(QByteArray(), QStringLiteral("secret"));
    QByteArray plain;
    // The count 5 claims padding in a last block that does not exist, because the payload is
    // empty. That is damage.
    empty[19] = 0;
    empty[20] = 5;
    EXPECT_EQ(OrgDecryptBytes(empty, QStringLiteral("secret"), plain), OrgCryptReadWriteError);
    QByteArray odd = Encrypted(Pattern(100), QStringLiteral("secret"));
    // Removing 5 bytes leaves 107 payload bytes, not a multiple of 16.
    EXPECT_EQ(OrgDecryptBytes(odd.left(odd.size() - 5), QStringLiteral("secret"), plain),
              OrgCryptReadWriteError);
    // The count now reads 13 against 12 real padding bytes. It is within range but disagrees with
    // the block, which is read as a wrong password.
    odd[20] = 3;
    EXPECT_EQ(OrgDecryptBytes(odd, QStringLiteral("secret"), plain), OrgCryptWrongPassword);
}

TEST_F(FileCryptTest, InPlaceFailuresLeaveTheOriginal) {
    const QByteArray plain = Pattern(C + 5);
    const QByteArray container = Encrypted(plain, QStringLiteral("pw"));
    const struct {
        const char* name;
        bool encrypt;
        // The temporary file for in-place work is the source path with ".tempenc" or ".tempdec"
        // appended. A directory under that name cannot be replaced by a file.
        const char* blocker; // a directory where the temporary file would go
        QString destination;
        int code;
    } cases[] = {
        {"encrypt, temp name taken", true, "db.tempenc", QString(), OrgCryptDestinationError},
        {"decrypt, temp name taken", false, "db.tempdec", QString(), OrgCryptDestinationError},
        {"encrypt, no such folder", true, nullptr, QStringLiteral("missing/out"), OrgCryptDestinationError},
        {"decrypt, no such folder", false, nullptr, QStringLiteral("missing/out"), OrgCryptDestinationError},
        {"encrypt, destination is a folder", true, "out", QStringLiteral("out"), OrgCryptDestinationError},
    };
    // Each case uses its own directory, so the blockers do not affect later cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QByteArray original = c.encrypt ? plain : container;
        const QString file = dir.filePath(QStringLiteral("db"));
        ASSERT_TRUE(OrgWriteFileBytes(file, original));
        if (c.blocker) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(c.blocker)));
        }
        // An empty destination selects in place. Otherwise the name resolves inside this case's
        // directory.
        const QString destination = c.destination.isEmpty() ? QString() : dir.filePath(c.destination);
        const int code = c.encrypt ? OrgEncryptFile(file, destination, QStringLiteral("pw"))
                                   : OrgDecryptFile(file, destination, QStringLiteral("pw"));
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(OrgReadFileBytes(file) == original);
        if (c.blocker) {
            EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(c.blocker))).isDir());
        }
        const int entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        // Only the source and any blocker may remain. Failed runs leave no partial output.
        EXPECT_EQ(entries, c.blocker ? 2 : 1);
    }
}

TEST_F(FileCryptTest, LeftoverTemporaryFileIsReplacedNotFollowed) {
    // A stale temporary file from an interrupted run is simply replaced; a link in its place is
    // removed, never written through.
    const QString victim = Write(QStringLiteral("victim"), "keep me");
    const QString file = Write(QStringLiteral("db"), Pattern(300));
    // A symbolic link sits where the temporary file goes and points at another file.
    ASSERT_TRUE(QFile::link(victim, file + QStringLiteral(".tempenc")));
    ASSERT_EQ(OrgEncryptFile(file, QString(), QStringLiteral("pw")), OrgCryptOk);
    // The link was removed and replaced, not written through, so its target keeps its text.
    EXPECT_EQ(OrgReadFileBytes(victim), QByteArray("keep me"));
    // An ordinary leftover temporary file for decryption must be replaced in the same way.
    Write(QStringLiteral("db.tempdec"), "stale");
    ASSERT_EQ(OrgDecryptFile(file, QString(), QStringLiteral("pw")), OrgCryptOk);
    EXPECT_EQ(OrgReadFileBytes(file), Pattern(300));
    // Neither temporary name is left behind, and the victim still exists.
    EXPECT_EQ(Files(), QStringList({QStringLiteral("db"), QStringLiteral("victim")}));
}

TEST_F(FileCryptTest, ExplicitDestinationIsReplacedOnlyOnSuccess) {
    const QString file = Write(QStringLiteral("db"), Pattern(1000));
    const QString out = Write(QStringLiteral("out"), "previous");
    // A refused decryption leaves an existing destination untouched.
    EXPECT_EQ(OrgDecryptFile(file, out, QStringLiteral("pw")), OrgCryptNotEncrypted);
    EXPECT_EQ(OrgReadFileBytes(out), QByteArray("previous"));
    ASSERT_EQ(OrgEncryptFile(file, out, QStringLiteral("pw")), OrgCryptOk);
    EXPECT_TRUE(OrgReadFileBytes(out) == Encrypted(Pattern(1000), QStringLiteral("pw")));

    // Naming the source itself as the destination works like in place instead of truncating it.
    ASSERT_EQ(OrgEncryptFile(file, file, QStringLiteral("pw")), OrgCryptOk);
    ASSERT_EQ(OrgDecryptFile(file, file, QStringLiteral("pw")), OrgCryptOk);
    EXPECT_EQ(OrgReadFileBytes(file), Pattern(1000));
    EXPECT_EQ(Files(), QStringList({QStringLiteral("db"), QStringLiteral("out")}));
}

TEST_F(FileCryptTest, InPlaceKeepsPermissions) {
    const QString file = Write(QStringLiteral("db"), Pattern(50));
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    ASSERT_EQ(OrgEncryptFile(file, QString(), QStringLiteral("pw")), OrgCryptOk);
    // The mask covers the owner, group and other bits. Qt's "user" bits, which describe the
    // current process's access, are left out of the comparison.
    const auto modeBits = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFileInfo(file).permissions() & modeBits, permissions);
}

TEST_F(FileCryptTest, UnreadableSourceIsASourceError) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // A directory and a missing path both count as unreadable sources.
    for (const QString& source : {Path(QStringLiteral("folder")), Path(QStringLiteral("missing"))}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_EQ(OrgIsFileEncrypted(source), OrgCryptSourceError);
        EXPECT_EQ(OrgEncryptFile(source, QString(), QStringLiteral("pw")), OrgCryptSourceError);
        EXPECT_EQ(OrgDecryptFile(source, QString(), QStringLiteral("pw")), OrgCryptSourceError);
        EXPECT_EQ(OrgEncryptFile(source, Path(QStringLiteral("out")), QStringLiteral("pw")),
                  OrgCryptSourceError);
    }
    // No failed call created "out" or any temporary file.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("folder")});
}

// Only the first 19 bytes are examined. Byte 0 must match and byte 1, the check byte, may hold
// anything. The marker, the padding digits and the length are not consulted.
TEST_F(FileCryptTest, IsFileEncryptedLooksOnlyAtTheSignature) {
    const QByteArray container = Encrypted(Pattern(10), QStringLiteral("secret"));
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"container", container, OrgCryptAlreadyEncrypted},
        {"other password", Encrypted(Pattern(10), QStringLiteral("other")), OrgCryptAlreadyEncrypted},
        {"signature alone", container.left(19), OrgCryptAlreadyEncrypted},
        {"any check byte", container.left(1) + char(0xEE) + container.mid(2, 17), OrgCryptAlreadyEncrypted},
        {"shorter than the signature", container.left(18), OrgCryptNotEncrypted},
        {"first byte zero", QByteArray(1, '\0') + container.mid(1), OrgCryptNotEncrypted},
        {"empty", QByteArray(), OrgCryptNotEncrypted},
        {"plain", QByteArray("00kencryptedvartosX and more"), OrgCryptNotEncrypted},
        {"plain database", OrgHex("01 00 00 00") + Pattern(100), OrgCryptNotEncrypted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrgIsFileEncrypted(Write(QStringLiteral("f"), c.bytes)), c.code);
    }
}

TEST(FileCryptBytes, EngineCanBeReused) {
    // One engine object keeps its password between calls until SetPassword changes it.
    COrgFileCrypt crypt;
    crypt.SetPassword(QStringLiteral("pw"));
    QByteArray first;
    QByteArray second;
    ASSERT_EQ(crypt.EncryptBytes(Pattern(C + 1), first), OrgCryptOk);
    ASSERT_EQ(crypt.EncryptBytes(Pattern(C + 1), second), OrgCryptOk);
    // Repeated encryption with the same object and password gives identical bytes.
    EXPECT_TRUE(first == second);
    crypt.SetPassword(QStringLiteral("other"));
    QByteArray plain;
    // "other" has a different check byte, so the header check refuses it before any deciphering.
    EXPECT_EQ(crypt.DecryptBytes(first, plain), OrgCryptWrongPassword);
    crypt.SetPassword(QStringLiteral("pw"));
    // Setting the first password again restores successful decryption of the earlier container.
    ASSERT_EQ(crypt.DecryptBytes(first, plain), OrgCryptOk);
    EXPECT_TRUE(plain == Pattern(C + 1));
}

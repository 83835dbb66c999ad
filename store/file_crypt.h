#pragma once
// The encrypted container that protects a database file with a password: a 25-byte header followed
// by the file's bytes enciphered with AES-256 in CBC mode, chunk by chunk, under a password-derived key.

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

// Result codes of every container operation; OrgCryptResultText gives their texts.
enum OrgCryptResult : int {
    OrgCryptOk = 0,
    OrgCryptSourceError = 1,
    OrgCryptDestinationError = 2,
    OrgCryptInsufficientMemory = 3,
    OrgCryptAlreadyEncrypted = 5,
    OrgCryptNotEncrypted = 6,
    OrgCryptReadWriteError = 7,
    OrgCryptAllocationError = 8,
    OrgCryptSignatureMismatch = 9,
    OrgCryptWrongPassword = 20,
};

// Texts of the password dialog and of the set/remove-password commands.
inline constexpr char kOrgPasswordDialogTitle[] = "Password";
inline constexpr char kOrgPasswordEnterPrompt[] = "The document is encrypted, please enter the password:";
inline constexpr char kOrgPasswordNewPrompt[] = "Please enter new password.";
inline constexpr char kOrgPasswordConfirmLabel[] = "Confirm password:";
inline constexpr char kOrgPasswordNewNote[] =
    "*Leave both fields empty if don't want a password protection.\r\n*Rinjdael (AES) 128-bit behind the "
    "scene. Note that there is no way to open the document if you forget the password.\r\n*Please also note "
    "that file attachments won't be encrypted";
inline constexpr char kOrgPasswordMismatchText[] = "'Password' does not match 'confirm password'";
inline constexpr char kOrgPasswordRemovedText[] = "OK, password protection is now removed";
inline constexpr char kOrgPasswordBackupsQuestion[] =
    "Please note that there are probably backups which aren't encrypted, do you want to open the 'backups' "
    "folder, so you can remove them or move somewhere else (if you want)?";
inline constexpr char kOrgPasswordActiveText[] = "OK, new password is now active";

inline constexpr qsizetype kOrgCryptHeaderSize = 25;
inline constexpr qsizetype kOrgCryptSignatureSize = 19;
inline constexpr qsizetype kOrgCryptChunkSize = 524288;

// 5 when the file starts with a container signature (whatever its check byte), 6 when it does not,
// 1 when it cannot be read. Reads only the first 19 bytes.
int OrgIsFileEncrypted(const QString& path);
// Encrypt or decrypt a file; an empty destination means in place. Returns an OrgCryptResult.
// The destination (or, in place, the source) is replaced only once the whole result is on disk.
// fileError, when given, receives why a file could not be read or written.
int OrgEncryptFile(const QString& source, const QString& destination, const QString& password,
                   QString* fileError = nullptr);
int OrgDecryptFile(const QString& source, const QString& destination, const QString& password,
                   QString* fileError = nullptr);
// The same container built and read in memory, for the database's own load and save: the plain
// bytes never touch the disk. The output is empty unless the result is OrgCryptOk.
int OrgEncryptBytes(const QByteArray& plain, const QString& password, QByteArray& container);
int OrgDecryptBytes(const QByteArray& container, const QString& password, QByteArray& plain);

// 1 to 29; stored in the header so that most wrong passwords are refused before any deciphering.
int OrgPasswordCheckByte(const QString& password);
// The 32 ASCII characters used as the AES-256 key for this password.
QByteArray OrgCryptKeyText(const QString& password);
QString OrgCryptResultText(int code);

// The engine behind the functions above. One instance serves one operation at a time; the chunk
// buffers are kept between calls.
class COrgFileCrypt {
public:
    COrgFileCrypt();
    ~COrgFileCrypt();
    COrgFileCrypt(const COrgFileCrypt&) = delete;
    COrgFileCrypt& operator=(const COrgFileCrypt&) = delete;

    // Derives the key and check byte; call before any operation.
    void SetPassword(const QString& password);

    int EncryptFile(const QString& source, const QString& destination);
    int DecryptFile(const QString& source, const QString& destination);
    int EncryptBytes(const QByteArray& plain, QByteArray& container);
    int DecryptBytes(const QByteArray& container, QByteArray& plain);
    // Why the last file operation could not write its result; empty when it did or failed otherwise.
    const QString& FileError() const { return m_fileError; }

private:
    struct CipherContext;

    int CheckPlainSource(const QByteArray& head) const;
    int CheckContainerHeader(const QByteArray& head, int& padding) const;
    void BuildHeader(qint64 plainSize);
    bool AllocateBuffers();
    qsizetype EncryptChunk(const char* in, qsizetype length, bool pad, char* out);
    qsizetype DecryptChunk(const char* in, qsizetype length, char* out);

    QString m_source;
    QString m_destination;
    QString m_fileError;
    qint64 m_fileSize = 0;
    std::array<char, kOrgCryptHeaderSize> m_header{};
    QByteArray m_password8;
    int m_checkByte = 1;
    QByteArray m_key;
    qsizetype m_chunkSize = kOrgCryptChunkSize;
    std::unique_ptr<char[]> m_inBuffer;
    std::unique_ptr<char[]> m_outBuffer;
    std::unique_ptr<CipherContext> m_cipher;
};

#pragma once
// Writes a file so that the old one stays whole until the new one is entirely on disk: the bytes
// go into a temporary file beside the target, every write, the sync and the close are checked,
// and only then is the temporary file renamed over the target. Any failure on the way leaves the
// target exactly as it was and says why.

#include <QByteArray>
#include <QString>

class COrgSafeFile {
public:
    explicit COrgSafeFile(const QString& path);
    ~COrgSafeFile(); // an uncommitted file is discarded
    COrgSafeFile(const COrgSafeFile&) = delete;
    COrgSafeFile& operator=(const COrgSafeFile&) = delete;

    // Creates the temporary file. tempPath names it (a leftover of that name is replaced); empty
    // means a fresh unique name beside the target.
    bool Open(const QString& tempPath = QString());
    // Appends bytes; false once any write has failed (later writes are ignored).
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Syncs, closes and renames over the target. False, with the target untouched, on any failure
    // now or earlier.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    // The target the rename replaces (a symbolic link is followed, as editors do).
    const QString& TargetPath() const { return m_target; }
    // What went wrong first, "cannot write FILE: reason"; empty while all is well.
    const QString& ErrorString() const { return m_error; }

private:
    void Fail(const char* what, int error);

    QString m_target;
    QString m_temp;
    int m_fd = -1;
    QString m_error;
};

// Writes a whole file image safely; on failure error (when given) says why.
bool OrgWriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

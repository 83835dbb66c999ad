#include "base/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// A rename is only durable once the folder holding it is synced. The file itself is already
// complete by then, so a folder that cannot be synced changes nothing that could be reported.
void SyncFolderOf(const QString& path) {
    const int fd =
        ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString RandomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return suffix;
}

} // namespace

COrgSafeFile::COrgSafeFile(const QString& path) : m_target(path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        m_target = info.symLinkTarget();
}

COrgSafeFile::~COrgSafeFile() {
    Discard();
}

void COrgSafeFile::Fail(const char* what, int error) {
    if (!m_error.isEmpty())
        return;
    m_error = QString::fromLatin1(what) + QLatin1Char(' ') + m_target + QStringLiteral(": ") +
              QString::fromLocal8Bit(std::strerror(error));
}

bool COrgSafeFile::Open(const QString& tempPath) {
    Discard();
    m_error.clear();
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    if (!tempPath.isEmpty()) {
        // A leftover of the named file is ours to replace; removing it first means a symbolic link
        // put in its place is never followed. A folder of that name stays and makes this fail.
        struct stat st {};
        if (::lstat(Native(tempPath).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            ::unlink(Native(tempPath).constData());
        m_temp = tempPath;
        m_fd = ::open(Native(m_temp).constData(), kFlags, 0666);
    } else {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temp = m_target + QLatin1Char('.') + RandomSuffix();
            m_fd = ::open(Native(m_temp).constData(), kFlags, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (m_fd < 0) {
        Fail("cannot create", errno);
        m_temp.clear();
        return false;
    }
    // A file that is replaced keeps its permissions: a private database stays private.
    struct stat old {};
    if (::stat(Native(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool COrgSafeFile::Write(const char* data, qint64 size) {
    if (m_fd < 0) {
        if (m_error.isEmpty())
            Fail("cannot write", EBADF);
        return false;
    }
    if (!m_error.isEmpty())
        return false;
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot write", errno);
            return false;
        }
        if (written == 0) { // nothing taken and no reason given: the device is full
            Fail("cannot write", ENOSPC);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool COrgSafeFile::Commit() {
    if (m_fd < 0) {
        if (m_error.isEmpty())
            Fail("cannot write", EBADF);
        return false;
    }
    // Data still in the page cache is not written yet: a full disk or a failing device may only
    // say so here, and then the old file must stay.
    if (m_error.isEmpty() && ::fsync(m_fd) != 0)
        Fail("cannot write", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && m_error.isEmpty())
        Fail("cannot write", errno);
    if (m_error.isEmpty() && ::rename(Native(m_temp).constData(), Native(m_target).constData()) != 0)
        Fail("cannot replace", errno);
    if (!m_error.isEmpty()) {
        ::unlink(Native(m_temp).constData());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    SyncFolderOf(m_target);
    return true;
}

void COrgSafeFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(Native(m_temp).constData());
        m_temp.clear();
    }
}

bool OrgWriteFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
    COrgSafeFile file(path);
    const bool done = file.Open() && file.Write(bytes) && file.Commit();
    if (!done && error)
        *error = file.ErrorString();
    return done;
}

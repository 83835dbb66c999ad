/*
 * Resolves the user's folders and the executable path: a test override, held under a lock, wins;
 * otherwise Qt's standard locations and the XDG state variable decide.
 */
#include "platform/special_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <map>
#include <mutex>

namespace {
std::mutex g_lock;
std::map<EOrgSpecialFolder, QString> g_overrides;
QString g_executable;
} // namespace

QString OrgSpecialFolderPath(EOrgSpecialFolder which) {
    {
        std::lock_guard guard(g_lock);
        // The lock covers only the override lookup, and the standard-path queries run outside it.
        const auto found = g_overrides.find(which);
        if (found != g_overrides.end())
            return found->second;
    }
    switch (which) {
    case EOrgSpecialFolder::Documents: {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // An empty documents location falls back to the home folder.
        return documents.isEmpty() ? QDir::homePath() : documents;
    }
    case EOrgSpecialFolder::AppData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case EOrgSpecialFolder::Autostart: {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // An empty configuration location gives the empty text rather than the root-relative
        // "/autostart".
        return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
    }
    case EOrgSpecialFolder::State: {
        // The base directory specification: a relative value is to be ignored.
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        // XDG_STATE_HOME="state" is relative and is ignored, so the result becomes home +
        // "/.local/state".
        if (!state.isEmpty() && QDir::isAbsolutePath(state))
            return state;
        const QString home = QDir::homePath();
        return home.isEmpty() ? QString() : home + QStringLiteral("/.local/state");
    }
    }
    return QString();
}

QString OrgExecutablePath() {
    {
        std::lock_guard guard(g_lock);
        if (!g_executable.isEmpty())
            return g_executable;
    }
    // Before a QCoreApplication exists the path cannot be asked for, and the empty text is
    // returned.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void OrgSetSpecialFolderForTests(EOrgSpecialFolder which, const QString& path) {
    std::lock_guard guard(g_lock);
    // An empty path removes the override so the default resolution applies again.
    if (path.isEmpty())
        g_overrides.erase(which);
    else
        g_overrides[which] = path;
}

void OrgSetExecutablePathForTests(const QString& path) {
    std::lock_guard guard(g_lock);
    g_executable = path;
}

/*
 * Points the program's executable path and its Documents, AppData, State and Autostart folders
 * into a temporary directory while the object lives, and clears those overrides again on
 * destruction. Only the program and home/Documents folders are created; the others are paths
 * alone.
 */
#include "support/test_home.h"

#include "base/paths.h"
#include "platform/special_folders.h"

#include <QDir>

COrgTestHome::COrgTestHome() {
    // Without a temporary folder nothing is redirected, though the destructor still clears every
    // override.
    if (!m_dir.isValid())
        return;
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home/Documents"));
    OrgSetExecutablePathForTests(filePath(QStringLiteral("program/divaveviv")));
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::Documents, filePath(QStringLiteral("home/Documents")));
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::AppData, filePath(QStringLiteral("home/.config")));
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::State, filePath(QStringLiteral("home/.local/state")));
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::Autostart,
                                filePath(QStringLiteral("home/.config/autostart")));
    // The portable-mode cache is reset after the paths change so that it is worked out again from
    // the redirected ones.
    OrgResetPortableModeCache();
}

COrgTestHome::~COrgTestHome() {
    // An empty path removes each override.
    OrgSetExecutablePathForTests(QString());
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::Documents, QString());
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::AppData, QString());
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::State, QString());
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::Autostart, QString());
    OrgResetPortableModeCache();
}

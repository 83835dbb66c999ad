#pragma once
// A database's life on disk: the open mark that keeps two running programs apart, opening
// (with the "Access denied" choices), saving, closing, the dated and rolling backups, creating
// a new database, the properties text, and the periodic work of the main window's timer.

#include <QString>
#include <functional>

class COrgDocument;

// Texts the lifecycle shows, for the windows that show the same.
inline const QString kOrgAccessDeniedCaption = QStringLiteral("Access denied");
inline const QString kOrgAccessDeniedText = QStringLiteral(
    "The document you are trying to open is already in use. Probably another instance of Zumbrel is "
    "using it. What would you like to do?");
inline const QString kOrgStillOpenText =
    QStringLiteral("Sorry, the file is still open by another instance of Zumbrel. Or - last time the program "
                   "crashed, in this case "
                   "you need to wait a minute before attempting to open the document again");
inline const QString kOrgReadOnlyTip = QStringLiteral("Document is 'readonly' and cannot be saved");
inline const QString kOrgSaveNowTip =
    QStringLiteral("Please note, that you don't have to manually save anything - the database is "
                   "automatically saved from time to "
                   "time.");
inline const QString kOrgNewDatabaseWarning =
    QStringLiteral("Please note: if you only want to create a new folder (in the folders list on the left) "
                   "then use the 'create a "
                   "new folder' button.\r\nWhat you are doing now is creating a completetely new database");

// The "Access denied" choices, in the order they are offered.
enum EOrgAccessChoice {
    OrgAccessTryAgain = 0,
    OrgAccessReadOnly = 1,
    OrgAccessOpenAnother = 2,
    OrgAccessCancel = 3
};

bool OrgSetOpenMark(const QString& mainFile, bool set);
// The time in the mark (seconds since 1970 UTC); the current time, with exists false, when unreadable.
qint64 OrgReadOpenMark(const QString& mainFile, bool* exists = nullptr);
bool OrgIsOpenMarkLive(const QString& mainFile, qint64 maxAgeSeconds);
// A mark younger than this means a running program still has the database open.
inline constexpr qint64 kOrgOpenMarkLiveSeconds = 40;
// A running program renews its mark this often, by the clock: well inside the time another
// instance allows it, so a busy machine, a long save or a late timer never lets the mark lapse.
inline constexpr qint64 kOrgOpenMarkRefreshSeconds = 15;
// Renews the mark of mainFile when this program last wrote it kOrgOpenMarkRefreshSeconds ago or
// more (or never, or the clock went back). True when it wrote the mark.
bool OrgRefreshOpenMarkIfDue(const QString& mainFile);

// Opens a database into doc (null: the current document). Asks about a live open mark.
bool OrgOpenDatabase(const QString& path, bool restoreView, COrgDocument* doc = nullptr);
// Stores the main window's place in the database and saves it; a read-only database is refused.
bool OrgSaveDatabase(COrgDocument* doc = nullptr);
// The "Save now" command: saves, then explains that saving is automatic.
bool OrgSaveNow(COrgDocument* doc = nullptr);
void OrgCloseDatabase(bool save, COrgDocument* doc = nullptr);

// The first copy of the day in a dated folder of the backups, and pruning of old dated folders.
bool OrgBackupOnOpen(const QString& mainFile, const QString& backupsFolder = QString());
// The one rolling copy in the backups folder.
bool OrgRollingBackup(COrgDocument* doc = nullptr);

// The "New database" dialog: the information text while typing, and the creation on OK.
QString OrgNewDatabaseInfo(const QString& createIn, const QString& name);
bool OrgCreateNewDatabase(const QString& createIn, const QString& name);

// The read-only text of the "Database properties" dialog, and its password status line.
QString OrgDatabasePropertiesText(COrgDocument* doc = nullptr);
QString OrgPasswordStatusText(COrgDocument* doc = nullptr);
// Sets (or, with an empty text, removes) the password; it takes effect with the next save.
void OrgSetDatabasePassword(const QString& password, COrgDocument* doc = nullptr);

// The main window's 100 ms timer: which periodic actions fall on a tick (counted from 1). The
// open mark is renewed by the clock on any tick (OrgRefreshOpenMarkIfDue), not by counting.
enum EOrgTickAction : unsigned {
    OrgTickReminders = 1u << 1,     // every 450 ticks (45 s)
    OrgTickSubscriptions = 1u << 2, // every 600 ticks (1 min)
    OrgTickAutoSave = 1u << 3,      // every 1200 ticks (2 min)
    OrgTickRollingBackup = 1u << 4, // every 3000 ticks (5 min)
    OrgTickRemoveExpired = 1u << 5, // every 18000 ticks (30 min)
    OrgTickSaveFailed = 1u << 6,    // a result, not a period: the auto-save of this tick failed
};
unsigned OrgTimerActions(quint64 tick);
// Runs the store's own share of a tick (open mark, auto-save, rolling backup); returns the actions
// due, with OrgTickSaveFailed when the auto-save could not write a database that can be saved.
unsigned OrgRunLifecycleTick(quint64 tick, COrgDocument* doc = nullptr);

#pragma once
// The installation's preferences: a map from option key (lower case) to text, kept in the
// "Options" section of "org_options.ini", with typed access that reads values the way the
// program always has. One store serves the whole process (OrgGetOptions); it is read at start
// and written at exit and when the options dialog is confirmed.

#include "base/date_time.h"
#include "base/geometry.h"

#include <QMap>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

inline const QString kOrgOptionsSection = QStringLiteral("Options");

inline const QString kOrgOptStartMinimized = QStringLiteral("org_opt_b_start_minimized");
inline const QString kOrgOptDontShowAdvisor = QStringLiteral("org_opt_b_dont_show_advisor");
inline const QString kOrgOptCompletedAsPercents = QStringLiteral("org_opt_b_completed_as_percents");
inline const QString kOrgOptPriorityAsPercents = QStringLiteral("org_opt_b_priority_as_percents");
inline const QString kOrgOptShowRemindersByDefault = QStringLiteral("org_opt_b_show_reminders_by_default");
inline const QString kOrgOptGroupReminders = QStringLiteral("org_opt_b_group_reminders");
inline const QString kOrgOptShowBkgImagesOnLists = QStringLiteral("org_opt_b_show_bkg_images_on_lists");
inline const QString kOrgOptLongDate = QStringLiteral("org_opt_s_longdate");
inline const QString kOrgOptShortDate = QStringLiteral("org_opt_s_shortdate");
inline const QString kOrgOptUsageCount = QStringLiteral("org_opt_n_usg_cnt");
inline const QString kOrgOptLastOpenDocMainFile = QStringLiteral("org_opt_last_open_doc_main_file");
inline const QString kOrgOptMainFrameWinRect = QStringLiteral("org_opt_rc_mainframe_winrectscreencoords");
inline const QString kOrgOptMainFrameListFrameBottom = QStringLiteral("org_opt_n_mainframe_listframebottom");
inline const QString kOrgOptMainFrameListFrameLeft = QStringLiteral("org_opt_n_mainframe_listframeleft");
// Followed by a hot-key action name (see app/hotkeys.h).
inline const QString kOrgOptHotKeyModsPrefix = QStringLiteral("org_opt_hotkey_mods_");
inline const QString kOrgOptHotKeyKeyPrefix = QStringLiteral("org_opt_hotkey_key_");

enum class EOrgOptionType { String, Integer, Boolean, Rectangle };

// One fixed option key with the value a missing entry stands for.
struct SOrgOptionInfo {
    QString key;
    EOrgOptionType type;
    QString defaultText; // in the stored form; empty for a rectangle (none)
};
// Every fixed key the program reads or writes (the hot-key keys are made per action).
const std::vector<SOrgOptionInfo>& OrgOptionTable();
const SOrgOptionInfo* OrgFindOptionInfo(const QString& key);

// A rectangle in screen coordinates, stored as "left,top,right,bottom".
class COrgOptions {
public:
    COrgOptions() = default;
    // Writes itself back to the file it was loaded from when destroyed, if asked to.
    ~COrgOptions();
    COrgOptions(const COrgOptions&) = delete;
    COrgOptions& operator=(const COrgOptions&) = delete;

    // Keys are matched without regard to letter case.
    bool Has(const QString& key) const;
    void Remove(const QString& key);

    // Missing key: the fallback; otherwise the stored text as is.
    QString GetString(const QString& key, const QString& fallback) const;
    void SetString(const QString& key, const QString& value);
    // Missing or empty: the fallback; otherwise the leading decimal number (0 if there is none),
    // held to the type's range.
    int GetInt(const QString& key, int fallback) const;
    void SetInt(const QString& key, int value);
    qint64 GetInt64(const QString& key, qint64 fallback) const;
    void SetInt64(const QString& key, qint64 value);
    // Missing or empty: the fallback; "1", "true" or "yes" in any letter case: true; else false.
    bool GetBool(const QString& key, bool fallback) const;
    void SetBool(const QString& key, bool value);
    // An OLE date as decimal text. Missing, empty or not a number: the fallback.
    COrgDateTime GetDate(const QString& key, const COrgDateTime& fallback) const;
    void SetDate(const QString& key, const COrgDateTime& value);
    // Missing, shorter than 6 characters, or not four comma-separated integers: none.
    std::optional<SOrgRect> GetRect(const QString& key) const;
    void SetRect(const QString& key, const SOrgRect& rect);

    // The fixed keys with the defaults of OrgOptionTable (false, 0 or empty for other keys).
    QString GetString(const QString& key) const;
    int GetInt(const QString& key) const;
    bool GetBool(const QString& key) const;

    // The whole map (the options dialog edits a copy and puts it back on OK).
    QMap<QString, QString> GetMap() const;
    void SetMap(const QMap<QString, QString>& map);
    void Clear();

    // Reads the "Options" section of a file, keys lower-cased; other entries stay unless clearFirst.
    // A missing, unreadable, binary or oversized file adds nothing. Remembers the path. False
    // when a file is there but could not be used.
    bool LoadFromFile(const QString& path, bool clearFirst);
    // Writes every entry into the file's "Options" section, keeping its other lines and sections.
    // A file that is not an initialisation file (binary, oversized) is moved aside to
    // "<name>.bad" first, so its bytes are never lost; a file that exists but cannot be read is
    // left alone and false returned.
    bool SaveToFile(const QString& path) const;

    QString GetFilePath() const;
    void SetWriteOnDestroy(bool on);

private:
    std::optional<QString> Find(const QString& key) const;

    mutable std::mutex m_lock;
    QMap<QString, QString> m_values;
    QString m_path;
    bool m_writeOnDestroy = false;
};

// The process-wide store; with load set and the store not yet loaded, loads it first (under the
// store's own lock, so two first users load it once).
COrgOptions& OrgGetOptions(bool load = true);
// false: reads the options file into the process-wide store and marks it loaded; true: writes it.
// Nothing is read or written when the options file path is empty.
bool OrgLoadSaveOptions(bool save);

// Raised whenever the options dialog is confirmed; views compare it with the count they last saw.
int OrgGetOptionsChangeCount();
void OrgNotifyOptionsChanged();

// Tests: a path that replaces the options file (empty restores it), and a fresh, unloaded store.
void OrgSetOptionsFileForTests(const QString& path);
void OrgResetOptionsForTests();

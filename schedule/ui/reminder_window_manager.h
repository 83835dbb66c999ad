#pragma once
// The reminder windows of the desktop program, as the reminder check asks for them: a window per
// due task, placed down the top-right corner of the screen, or the one grouped window. A reminder
// that appears plays its task's sound and, while the main window is out of sight, is also told
// to the desktop's notifications. The main window owns the one manager and hands it to every
// check; nothing else makes reminder windows.

#include "schedule/reminder_dispatch.h"
#include "schedule/ui/reminder_task_list.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class COrgDesktopNotifier;
class COrgReminderDlg;
class COrgRemindersGroupedDlg;
class COrgSoundPlayer;

class COrgReminderWindowManager : public QObject, public COrgReminderWindows {
    Q_OBJECT
public:
    // makeList makes the grouped window's list (the main window's item-list family). With
    // grouping on, the grouped window is made at once: the database the run starts with was
    // opened before the main window was there to hear it.
    explicit COrgReminderWindowManager(COrgReminderTaskListFactory makeList, QObject* parent = nullptr);
    ~COrgReminderWindowManager() override;

    // COrgReminderWindows
    COrgReminderWindow* CreateReminderWindow(const COrgItem& task,
                                             const std::optional<SOrgRect>& previous) override;
    void EnsureGroupedWindow() override;
    void ClearGroupedList() override;
    void MinimizeGroupedWindow() override;
    void RefreshGroupedWindow(const QStringList& changed, bool all) override;

    // The open per-task windows, oldest first.
    QList<COrgReminderDlg*> Windows() const;
    COrgRemindersGroupedDlg* GroupedWindow() const { return m_grouped.get(); }

    // Whether the main window is out of sight (in the tray or minimised); unset: never.
    std::function<bool()> isMainWindowHidden;
    // Where a reminder's sound and desktop notice go: the sound player and the session's
    // notification service unless replaced (tests record them instead).
    std::function<void(const QString& soundFile)> playSound;
    std::function<void(const QString& summary, const QString& body)> notify;

private:
    // Tasks that have just appeared: collected over one check, announced once it is over, with
    // one sound and one notice for all of them.
    void Appeared(const QStringList& guids);
    void Announce();

    COrgReminderTaskListFactory m_makeList;
    QList<QPointer<COrgReminderDlg>> m_windows;
    std::unique_ptr<COrgRemindersGroupedDlg> m_grouped;
    QStringList m_appeared;
    COrgSoundPlayer* m_player = nullptr;
    COrgDesktopNotifier* m_notifier = nullptr;
};

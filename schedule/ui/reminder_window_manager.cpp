/*
 * Keeps the single reminder windows the check opens, plus the grouped window when grouping is on.
 * It announces tasks that newly appear with one sound and, while the main window is hidden, a
 * desktop notice. Windows are held through guarded pointers, so a window deleted after its own
 * Finish turns null in the list. CreateReminderWindow, and the grouped window through
 * onTasksAdded, report tasks to Appeared. Appeared gathers them and defers Announce to the event
 * loop, so all tasks reported in one pass share one announcement. playSound and notify start out
 * wired to the player and notifier made here, but they are plain function members that can be
 * replaced.
 */
#include "schedule/ui/reminder_window_manager.h"

#include "base/trace.h"
#include "platform/ui/desktop_notifier.h"
#include "platform/ui/sound_player.h"
#include "schedule/reminder_sound.h"
#include "schedule/reminder_window_model.h"
#include "schedule/ui/reminder_dlg.h"
#include "schedule/ui/reminders_grouped_dlg.h"
#include "store/document.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTimer>

namespace {
// The screen without its panels; failing that, the whole screen less a task bar's worth.
SOrgRect WorkArea() {
    // With no screen at all, a fixed 1024 by 668 area is used.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return SOrgRect{0, 0, 1024, 668};
    QRect area = screen->availableGeometry();
    // SOrgRect's right and bottom lie one past the last pixel, while QRect's right() is the last
    // pixel. A screen 1920 wide at left 0 gives right() 1919, stored as 1920.
    if (!area.isValid() || area.isEmpty())
        area = screen->geometry().adjusted(0, 0, 0, -100);
    return SOrgRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}
} // namespace

COrgReminderWindowManager::COrgReminderWindowManager(COrgReminderTaskListFactory makeList, QObject* parent)
    : QObject(parent), m_makeList(std::move(makeList)) {
    m_player = new COrgSoundPlayer(this);
    m_notifier = new COrgDesktopNotifier(this);
    playSound = [this](const QString& file) { m_player->Play(file); };
    notify = [this](const QString& summary, const QString& body) { m_notifier->Notify(summary, body); };
    // Grouping is read only here. When it is off, the grouped window is made only if
    // EnsureGroupedWindow is called later.
    if (OrgIsReminderGroupingOn())
        EnsureGroupedWindow();
}

// A QPointer whose window is already gone yields null, and deleting null does nothing.
COrgReminderWindowManager::~COrgReminderWindowManager() {
    // Windows still open at the end of the run go without acting on their tasks.
    for (const QPointer<COrgReminderDlg>& window : m_windows)
        delete window.data();
}

// A window counts as open only while the registry still maps its task to this very window. A
// finished window waiting for deletion is already out of the registry, so it is left out.
QList<COrgReminderDlg*> COrgReminderWindowManager::Windows() const {
    QList<COrgReminderDlg*> open;
    for (const QPointer<COrgReminderDlg>& window : m_windows)
        if (window && OrgFindReminderWindow(window->TaskGuid()) == window.data())
            open << window.data();
    return open;
}

COrgReminderWindow* COrgReminderWindowManager::CreateReminderWindow(const COrgItem& task,
                                                                    const std::optional<SOrgRect>& previous) {
    // Pruning the nulls of deleted windows keeps the list from growing over the run.
    m_windows.removeAll(nullptr);
    auto* window = new COrgReminderDlg(task);
    // The window is placed from its unshown frame size, beside the previous window when one is
    // given.
    const QRect size = window->frameGeometry();
    const SOrgRect place = OrgPlaceReminderWindow(
        previous, WorkArea(), SOrgRect{size.left(), size.top(), size.right() + 1, size.bottom() + 1});
    window->move(place.left, place.top);
    window->ShowWithoutFocus();
    m_windows << window;
    Appeared({task.GetGuid()});
    return window;
}

void COrgReminderWindowManager::EnsureGroupedWindow() {
    if (m_grouped)
        return;
    m_grouped = std::make_unique<COrgRemindersGroupedDlg>(m_makeList);
    m_grouped->onTasksAdded = [this](const QStringList& added) { Appeared(added); };
}

void COrgReminderWindowManager::ClearGroupedList() {
    if (m_grouped)
        m_grouped->Clear();
}

void COrgReminderWindowManager::MinimizeGroupedWindow() {
    if (m_grouped && m_grouped->isVisible())
        m_grouped->showMinimized();
}

// Refreshes only when all is set or when a changed task is listed there. Guids are compared
// ignoring case.
void COrgReminderWindowManager::RefreshGroupedWindow(const QStringList& changed, bool all) {
    if (!m_grouped)
        return;
    bool listed = all;
    for (const QString& guid : changed) {
        if (listed)
            break;
        for (const QString& shown : m_grouped->Listed())
            if (shown.compare(guid, Qt::CaseInsensitive) == 0)
                listed = true;
    }
    if (listed)
        m_grouped->Refresh();
}

// The timer starts only for the first guid of a batch. Later guids join that batch until Announce
// runs.
void COrgReminderWindowManager::Appeared(const QStringList& guids) {
    if (m_appeared.isEmpty())
        QTimer::singleShot(0, this, &COrgReminderWindowManager::Announce);
    m_appeared << guids;
}

void COrgReminderWindowManager::Announce() {
    // Emptying the list first means tasks reported during Announce start a new batch.
    const QStringList guids = std::exchange(m_appeared, {});
    COrgDocument* doc = OrgGetCurDoc();
    QString sound;
    SOrgReminderNotice notice;
    {
        // The lock is held only while reading the items; playing and notifying happen after it is
        // released. Tasks no longer in the document are skipped, and when none are left nothing is
        // announced.
        std::lock_guard guard(doc->Lock());
        std::vector<const COrgItem*> tasks;
        for (const QString& guid : guids)
            if (const COrgItem* task = doc->FindItemByGuid(guid))
                tasks.push_back(task);
        if (tasks.empty())
            return;
        // One sound for them all: that of the first task that wants one.
        for (const COrgItem* task : tasks) {
            sound = OrgTaskReminderSound(*task);
            if (!sound.isEmpty())
                break;
        }
        // The notice is built only when the hidden-window callback is set and answers true.
        if (isMainWindowHidden && isMainWindowHidden())
            notice = OrgReminderNotice(tasks);
    }
    if (!sound.isEmpty()) {
        // A sound file that cannot be resolved is only traced, and the notice still goes out.
        const QString file = OrgResolveSoundFile(sound);
        if (file.isEmpty())
            OrgTrace(QStringLiteral("sound not played: the reminder sound ") + sound +
                     QStringLiteral(" is not there"));
        else if (playSound)
            playSound(file);
    }
    if (!notice.summary.isEmpty() && notify)
        notify(notice.summary, notice.body);
}

/*
 * Builds and drives the grouped reminder window: a task list from the factory above a row of four
 * action buttons, plus a 500 ms timer that updates the buttons and, every 30th tick, rebuilds the
 * list. Refresh is the central step. It passes m_listed to OrgRefreshGroupedReminders, then shows
 * or hides the window, places it the first time, flashes on new tasks and hands them to
 * onTasksAdded. Each button passes the current selection and the document to its Org* helper and
 * refreshes only when that helper reports a change. The two actions that can run a nested event
 * loop first check that the window still exists.
 */
#include "schedule/ui/reminders_grouped_dlg.h"

#include "schedule/reminder_window_model.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Buttons are re-evaluated on every tick; the list itself is rebuilt only on every
// kTicksPerRefresh-th tick.
constexpr int kTickMs = 500;
constexpr int kTicksPerRefresh = 30; // 15 seconds
// How long QApplication::alert flashes the caption when a refresh finds new tasks.
constexpr int kFlashMs = 1500;
// Gap in pixels between the window's frame and the top and right edges of the available screen
// area on first placement.
constexpr int kCornerInset = 5;

// No button is default or auto-default, so Return pressed in the list never fires one;
// keyPressEvent also drops Return and Enter.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
} // namespace

// With no parent the dialog is a top-level window; the stay-on-top hint and
// WA_ShowWithoutActivating keep it above other windows without taking focus.
COrgRemindersGroupedDlg::COrgRemindersGroupedDlg(const COrgReminderTaskListFactory& makeList,
                                                 COrgDocument* doc)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_doc(doc) {
    setObjectName(QStringLiteral("groupedReminders"));
    setWindowTitle(QStringLiteral("Zumbrel :: Reminders"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/reminder.svg")));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);

    // The list gets this window as its parent; its selection callback updates the buttons between
    // ticks.
    m_list = makeList(this);
    m_list->onSelectionChanged = [this] { UpdateButtons(); };
    m_list->onActivated = [this](const QString& guid) {
        // Narrows the selection to the activated task, so that Edit acts on that task alone.
        m_list->SelectTasks({guid});
        Edit();
    };
    m_selectedLabel = new QLabel(QStringLiteral("Selected items:"), this);
    m_remindIn15 = Button(QStringLiteral("Remind in 15 min."), "remindIn15", this);
    m_remindAt = Button(QStringLiteral("Remind in..."), "remindAt", this);
    m_dontRemind = Button(QStringLiteral("Don't remind again"), "dontRemind", this);
    m_edit = Button(QStringLiteral("Edit"), "edit", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectedLabel);
    buttons->addWidget(m_remindIn15);
    buttons->addWidget(m_remindAt);
    buttons->addWidget(m_dontRemind);
    buttons->addStretch(1);
    buttons->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_list->Widget(), 1);
    layout->addLayout(buttons);

    connect(m_remindIn15, &QPushButton::clicked, this, &COrgRemindersGroupedDlg::RemindIn15Minutes);
    connect(m_remindAt, &QPushButton::clicked, this, &COrgRemindersGroupedDlg::RemindAt);
    connect(m_dontRemind, &QPushButton::clicked, this, &COrgRemindersGroupedDlg::DontRemindAgain);
    connect(m_edit, &QPushButton::clicked, this, &COrgRemindersGroupedDlg::Edit);

    // The buttons start in their state for an empty selection; the size is at least 720×260, or
    // more if the layout's minimum is larger.
    UpdateButtons();
    resize(QSize(720, 260).expandedTo(minimumSizeHint()));
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &COrgRemindersGroupedDlg::OnTick);
    // The timer runs from construction whether or not the window is shown, so a hidden window can
    // reappear by itself once tasks fall due.
    m_timer->start();
}

COrgRemindersGroupedDlg::~COrgRemindersGroupedDlg() = default;

void COrgRemindersGroupedDlg::OnTick() {
    UpdateButtons();
    // m_ticks is incremented before the test, so the first refresh comes on tick 30 (15 s), not on
    // tick 0.
    if (++m_ticks % kTicksPerRefresh == 0)
        Refresh();
}

void COrgRemindersGroupedDlg::UpdateButtons() {
    const SOrgGroupedButtons state = OrgGroupedReminderButtons(m_list->SelectedTasks(), m_doc);
    // setEnabled is called only on a real change, so an unchanged button is not touched on each
    // 500 ms tick.
    const auto set = [](QPushButton* button, bool enabled) {
        if (button->isEnabled() != enabled)
            button->setEnabled(enabled);
    };
    set(m_remindIn15, state.remindIn15);
    set(m_remindAt, state.remindIn15);
    set(m_dontRemind, state.dontRemind);
    set(m_edit, state.edit);
}

void COrgRemindersGroupedDlg::Refresh() {
    // The selection is read before ShowTasks replaces the rows and reapplied by GUID afterwards.
    const QStringList selected = m_list->SelectedTasks();
    // The previous m_listed is passed in so the helper can tell which due tasks are new (anyNew,
    // added).
    const SOrgGroupedRefresh refresh = OrgRefreshGroupedReminders(m_listed, m_doc);
    m_listed = refresh.due;
    m_list->ShowTasks(refresh.due);
    m_list->SelectTasks(selected);
    setWindowTitle(refresh.caption);
    // Three cases: nothing due hides the window; due tasks while hidden place it (once), show it
    // and raise it; if it is already visible, it is raised only when something is new and it is
    // not minimised, so a minimised window stays minimised.
    if (!refresh.visible) {
        hide();
    } else if (!isVisible()) {
        if (!m_placed)
            FitAndPlace();
        show();
        raise();
    } else if (refresh.anyNew && !isMinimized()) {
        raise();
    }
    if (refresh.anyNew) {
        // A flash of the caption (the taskbar's attention mark) that ends by itself.
        QApplication::alert(this, kFlashMs);
        if (onTasksAdded)
            onTasksAdded(refresh.added);
    }
    // The rows and the selection may have changed, so the buttons are checked again.
    UpdateButtons();
}

void COrgRemindersGroupedDlg::FitAndPlace() {
    // Set before the screen check, so placement is tried only once even when there is no primary
    // screen.
    m_placed = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = layout()->contentsMargins();
    // The width is the list's full column width plus the layout margins, capped at 3/4 of the
    // screen. For example, columns of 900 plus 12 on a 1000-wide area give min(912, 750) = 750,
    // which is then raised to the minimum size hint if that is wider.
    const int width = qMin(m_list->FullWidth() + margins.left() + margins.right(), area.width() * 3 / 4);
    resize(qMax(width, minimumSizeHint().width()), height());
    // area.right() + 1 is the exclusive right edge; subtracting the frame width (borders and title
    // bar included) and the inset puts the outer frame 5 px from the right and top edges.
    move(area.right() + 1 - frameGeometry().width() - kCornerInset, area.top() + kCornerInset);
}

// m_listed is emptied as well, so the next refresh compares the due tasks against an empty list.
void COrgRemindersGroupedDlg::Clear() {
    m_listed.clear();
    m_list->ShowTasks({});
    setWindowTitle(QStringLiteral("Reminders [0]"));
    hide();
    UpdateButtons();
}

// The helpers return how many tasks they changed; zero or a negative value leaves the list as it
// is.
void COrgRemindersGroupedDlg::RefreshIfChanged(int changed) {
    if (changed > 0)
        Refresh();
}

void COrgRemindersGroupedDlg::RemindIn15Minutes() {
    RefreshIfChanged(OrgGroupedRemindIn15Minutes(m_list->SelectedTasks(), m_doc));
}

void COrgRemindersGroupedDlg::RemindAt() {
    // The time menu runs the event loop; the window lives as long as the program.
    const QPointer<COrgRemindersGroupedDlg> self(this);
    const int changed = OrgGroupedRemindAt(m_list->SelectedTasks(), m_doc);
    // self becomes null if the window was destroyed while the menu ran, and then no member may be
    // touched.
    if (self)
        RefreshIfChanged(changed);
}

void COrgRemindersGroupedDlg::DontRemindAgain() {
    RefreshIfChanged(OrgGroupedDontRemindAgain(m_list->SelectedTasks(), m_doc));
}

void COrgRemindersGroupedDlg::Edit() {
    const QPointer<COrgRemindersGroupedDlg> self(this);
    // The helper runs first and self is tested after it, because an edit dialog may have run the
    // event loop.
    if (OrgGroupedEdit(m_list->SelectedTasks(), m_doc) && self)
        Refresh();
}

// Overrides QDialog::reject, which would also set a rejected result and emit finished; here the
// window only hides, and its list and timer stay alive.
void COrgRemindersGroupedDlg::reject() {
    hide();
}

void COrgRemindersGroupedDlg::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are accepted and dropped so QDialog does not treat them as accepting; other
    // keys, Esc included, go to QDialog, which maps Esc to reject.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

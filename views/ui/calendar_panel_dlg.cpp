/*
 * Hosts the Schedule tab's calendar panel: a button row above a body widget that holds the task
 * list, the day grid and the month grid, whose size and visibility come from the core
 * COrgCalendarPanel. Button clicks, the Ctrl+1 to Ctrl+5 shortcuts and the grid keys all end in
 * PressButton or MoveDays. These change the core's mode or current date, then place the views
 * again, sync both grids, and update the button states and the range label, in that order.
 * WatchView forwards each grid's selection, action and command signals as the panel's own, and
 * remembers which grid last changed its selection. The queries for selected, shown or located
 * tasks choose a grid by the core's mode and fall back to the list in list mode.
 */
#include "views/ui/calendar_panel_dlg.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "store/document.h"
#include "views/ui/calendar_day_view_ctrl.h"
#include "views/ui/calendar_month_view_ctrl.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <mutex>

namespace {

// Maps a button id to its icon resource; any id not listed, the Next button among them, gets the
// "next" icon.
const char* IconOf(int id) {
    switch (id) {
    case OrgCalendarButtonList:
        return ":/icons/cal_list.svg";
    case OrgCalendarButtonDay:
        return ":/icons/cal_day.svg";
    case OrgCalendarButtonWeek:
        return ":/icons/cal_week.svg";
    case OrgCalendarButtonMonth:
        return ":/icons/cal_month.svg";
    case OrgCalendarButtonBoth:
        return ":/icons/cal_both.svg";
    case OrgCalendarButtonPrevious:
        return ":/icons/cal_prev.svg";
    case OrgCalendarButtonToday:
        return ":/icons/cal_today.svg";
    default:
        return ":/icons/cal_next.svg";
    }
}

// The mode buttons in the order of Ctrl+1 to Ctrl+5.
constexpr int kModeKeys[] = {OrgCalendarButtonList, OrgCalendarButtonDay, OrgCalendarButtonWeek,
                             OrgCalendarButtonMonth, OrgCalendarButtonBoth};

} // namespace

COrgCalendarDlg::COrgCalendarDlg(COrgItemListView* list, QWidget* parent) : QWidget(parent), m_list(list) {
    setObjectName(QStringLiteral("calendarPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_buttonRow = new QWidget(this);
    layout->addWidget(m_buttonRow);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("calendarBody"));
    layout->addWidget(m_body, 1);
    // The body's resizes come to eventFilter, which places the views again for the new size.
    m_body->installEventFilter(this);

    if (m_list)
        m_list->setParent(m_body);
    // The grids wrap the core's own day and month view objects, so what they show is whatever
    // m_panel last built.
    m_dayView = new COrgCalendarDayViewStaticCtrl(m_panel.DayView(), m_body);
    m_monthView = new COrgCalendarMonthViewStaticCtrl(m_panel.MonthView(), m_body);
    WatchView(m_dayView);
    WatchView(m_monthView);
    // The range label of day mode shows the first day and the span, so it must follow each change
    // in the number of days shown.
    connect(m_dayView, &COrgCalendarDayViewStaticCtrl::DaysShownChanged, this,
            [this] { UpdateRangeLabel(); });
    // "+n more": that day on its own.
    connect(m_monthView, &COrgCalendarMonthViewStaticCtrl::DayRequested, this,
            [this](const COrgDateTime& day) {
                // The date is set before the Day button is pressed, so the day view opens on the
                // requested day rather than on the old current date.
                m_panel.SetCurrentDate(day);
                PressButton(OrgCalendarButtonDay);
            });
    BuildButtons();

    // Qt::Key_1 + i gives keys 1 to 5, paired in order with kModeKeys; WidgetWithChildrenShortcut
    // makes them work whenever the focus is anywhere inside the panel.
    for (int i = 0; i < 5; ++i) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, id = kModeKeys[i]] { PressButton(id); });
    }
    // ApplyMode calls m_range->setVisible, so it can run only after BuildButtons has created the
    // label.
    ApplyMode();
    UpdateButtons();
    UpdateRangeLabel();
}

COrgCalendarDlg::~COrgCalendarDlg() = default;

void COrgCalendarDlg::BuildButtons() {
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Each button gets an object name built from its id; a one-character caption shows only the
    // icon, and a longer one shows the text beside the icon.
    const auto add = [&](int id, const QString& caption) {
        auto* button = new QToolButton(m_buttonRow);
        button->setObjectName(QStringLiteral("calendarButton%1").arg(id));
        button->setText(caption);
        button->setIcon(QIcon(QString::fromLatin1(IconOf(id))));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(caption.size() > 1 ? Qt::ToolButtonTextBesideIcon
                                                      : Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, id] { PressButton(id); });
        // UpdateButtons looks buttons up with operator[], so each id that Buttons() reports must
        // be added here first.
        m_buttons[id] = button;
        row->addWidget(button);
        return button;
    };
    for (const SOrgCalendarButtonInfo& info : m_panel.Buttons()) {
        // A 12-pixel gap goes in before the Previous button.
        if (info.id == OrgCalendarButtonPrevious)
            row->addSpacing(12);
        QToolButton* button = add(info.id, info.caption);
        // Only mode buttons are checkable; UpdateButtons sets their checked state from the core.
        button->setCheckable(info.isMode);
    }
    row->addSpacing(12);
    m_range = new QLabel(m_buttonRow);
    m_range->setObjectName(QStringLiteral("calendarRange"));
    QFont bold = m_range->font();
    bold.setBold(true);
    m_range->setFont(bold);
    // Stretch 1 makes the label take the free width, which pushes Export to the right end of the
    // row.
    row->addWidget(m_range, 1);
    m_export = new QToolButton(m_buttonRow);
    m_export->setObjectName(QStringLiteral("calendarExport"));
    m_export->setText(QStringLiteral("Export"));
    m_export->setToolTip(QStringLiteral("Export the days shown as a web page (HTML)"));
    m_export->setIcon(QIcon(QStringLiteral(":/icons/cal_export.svg")));
    m_export->setIconSize(QSize(24, 24));
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_export->setAutoRaise(true);
    // The panel only emits the request; whoever is connected does the export.
    connect(m_export, &QToolButton::clicked, this, [this] { emit ExportRequested(); });
    row->addWidget(m_export);
}

void COrgCalendarDlg::WatchView(COrgCalendarViewCtrl* view) {
    // The lambda captures the view so that m_lastActive records which grid changed its selection
    // last; ActiveView and FocusView use it in dual mode.
    connect(view, &COrgCalendarViewCtrl::SelectionChanged, this, [this, view] {
        m_lastActive = view;
        emit SelectionChanged();
    });
    connect(view, &COrgCalendarViewCtrl::ActionRequested, this, &COrgCalendarDlg::ActionRequested);
    connect(view, &COrgCalendarViewCtrl::ItemCommandRequested, this, &COrgCalendarDlg::ItemCommandRequested);
}

// Returns nullptr for an id that BuildButtons never created.
QAbstractButton* COrgCalendarDlg::Button(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

QAbstractButton* COrgCalendarDlg::ExportButton() const {
    return m_export;
}

// ---- what shows ----

void COrgCalendarDlg::Refresh(const QString& folderPath, const COrgItemFilter& filter) {
    // The filter is kept here as well, because the list is refilled with it in list mode without
    // going through the core.
    m_filter = filter;
    m_panel.SetFolder(folderPath);
    m_panel.SetFilter(filter);
    Refresh();
}

void COrgCalendarDlg::Refresh() {
    // In list mode the core is not rebuilt at all; only the list is refilled.
    if (!ShowsGrid()) {
        if (m_list)
            m_list->Refill(m_panel.Folder(), m_filter);
        return;
    }
    // The core is rebuilt first, because Sync only schedules a repaint of what the core already
    // holds.
    m_panel.Refresh();
    RefreshViews();
    UpdateRangeLabel();
}

void COrgCalendarDlg::RefreshViews() {
    m_dayView->Sync();
    m_monthView->Sync();
}

void COrgCalendarDlg::ApplyMode() {
    // The layout is asked for in the body's own coordinates, with the origin at 0,0 and the body's
    // current size.
    const SOrgCalendarPanelLayout layout = m_panel.Layout({0, 0, m_body->width(), m_body->height()});
    // Placed before it shows: a grid that appears is built once, for its new size.
    const auto place = [](QWidget* widget, bool visible, const SOrgRect& r) {
        if (!widget)
            return;
        if (visible)
            widget->setGeometry(r.left, r.top, r.Width(), r.Height());
        widget->setVisible(visible);
    };
    place(m_list, layout.listVisible, layout.list);
    place(m_dayView, layout.dayVisible, layout.day);
    place(m_monthView, layout.monthVisible, layout.month);
    // The range label shows in every mode except list mode.
    m_range->setVisible(ShowsGrid());
}

void COrgCalendarDlg::UpdateButtons() {
    for (const SOrgCalendarButtonInfo& info : m_panel.Buttons()) {
        // Captions and tooltips are read again on each update, because they come from the core
        // after every press.
        QToolButton* button = m_buttons[info.id];
        button->setText(info.caption);
        button->setToolTip(info.tooltip);
        if (info.isMode)
            button->setChecked(info.pressed);
    }
}

void COrgCalendarDlg::UpdateRangeLabel() {
    const COrgDateTime current = m_panel.CurrentDate();
    QString text;
    switch (m_panel.Mode()) {
    case OrgCalendarModeDay: {
        const COrgCalendarDayView& day = m_panel.DayView();
        const COrgDateTime first = day.FirstDay();
        // Day mode: the first day, and when more than one day shows, an en dash and the last day;
        // with a first day of the 3rd and 7 days shown, the last day is 3 + 6, the 9th.
        text = OrgFormatDate(first, true, false);
        if (day.DaysShown() > 1)
            text += QStringLiteral("  \u2013  ") +
                    OrgFormatDate(OrgAddDays(first, day.DaysShown() - 1), true, false);
        break;
    }
    case OrgCalendarModeMonth:
    case OrgCalendarModeDual:
        // Month and dual modes show the month name and year of the current date; in list mode the
        // text stays empty while the label is hidden.
        text = OrgFormatDateTimePattern(current, QStringLiteral("%B %Y"));
        break;
    default:
        break;
    }
    m_range->setText(text);
}

// ---- the buttons and keys ----

void COrgCalendarDlg::PressButton(int id) {
    // The mode before the press lets the code below tell whether the press changed it.
    const int before = m_panel.Mode();
    // A mode button is pressed even when it is pressed already (a click on a checked button
    // would uncheck it): the core says which one is.
    const SOrgCalendarHint hint = m_panel.PressButton(id);
    ApplyMode();
    // The list is refilled only on entering list mode, so the list shows the current folder and
    // filter as soon as it appears.
    if (m_panel.Mode() == OrgCalendarModeList && before != OrgCalendarModeList && m_list)
        m_list->Refill(m_panel.Folder(), m_filter);
    RefreshViews();
    UpdateButtons();
    UpdateRangeLabel();
    // Focus moves and SelectionChanged is sent only when the mode changed, because only then does
    // a different view become the active one.
    if (m_panel.Mode() != before) {
        // The keys of the new view work at once.
        if (QWidget* view = FocusView(); view && isVisible())
            view->setFocus(Qt::OtherFocusReason);
        emit SelectionChanged();
    }
    // A hint from the core goes to today's cell or caption when it asks for that, otherwise it is
    // shown below the pressed button.
    if (!hint.IsEmpty())
        ShowHint(hint.text, hint.atToday, Button(id));
}

void COrgCalendarDlg::MoveDays(int days) {
    // Ignored in list mode and for a shift of zero days.
    if (!ShowsGrid() || days == 0)
        return;
    m_panel.SetCurrentDate(OrgAddDays(m_panel.CurrentDate(), days));
    Refresh();
}

void COrgCalendarDlg::GoToDate(const COrgDateTime& date) {
    // The date is stored even in list mode, so a grid opened later starts on it; only a shown grid
    // is rebuilt now.
    m_panel.SetCurrentDate(date);
    if (ShowsGrid())
        Refresh();
}

void COrgCalendarDlg::keyPressEvent(QKeyEvent* event) {
    // Only unmodified keys navigate; every other key goes to QWidget's handler.
    if (!ShowsGrid() || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // byMonth is true in month and dual modes, because list mode has already returned above.
    const bool byMonth = m_panel.Mode() != OrgCalendarModeDay;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        MoveDays(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In day mode Up and Down are not handled here and go on to QWidget's handler.
        if (!byMonth)
            break;
        MoveDays(event->key() == Qt::Key_Up ? -7 : 7);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool back = event->key() == Qt::Key_PageUp;
        if (byMonth)
            PressButton(back ? OrgCalendarButtonPrevious : OrgCalendarButtonNext);
        else
            MoveDays((back ? -1 : 1) * m_panel.DayView().DaysShown());
        return;
    }
    case Qt::Key_Home:
        // Home acts as the Today button, so any hint the core gives for today is shown as well.
        PressButton(OrgCalendarButtonToday);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool COrgCalendarDlg::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on, not consumed; the views are only placed again for the body's new
    // size.
    if (watched == m_body && event->type() == QEvent::Resize)
        ApplyMode();
    return QWidget::eventFilter(watched, event);
}

// Records the text for LastHint, then tries to place it on today in the shown grid; when today
// does not show there, or atToday is false, it becomes a tooltip below the anchor's bottom-left
// corner.
void COrgCalendarDlg::ShowHint(const QString& text, bool atToday, QWidget* near) {
    m_lastHint = text;
    if (atToday) {
        const COrgDateTime today = OrgNowWholeSeconds();
        if (m_panel.Mode() == OrgCalendarModeMonth || m_panel.Mode() == OrgCalendarModeDual) {
            // CellOf returns -1 when today is outside the month grid, and then the fallback
            // tooltip is used.
            const int cell = m_monthView->CellOf(today);
            if (cell >= 0) {
                m_monthView->ShowHint(text, m_monthView->CellRect(cell).center());
                return;
            }
        } else if (const int column = m_dayView->ColumnOf(today); column > 0) {
            // Today's caption: its cells may be scrolled away.
            m_dayView->ShowHint(text, QPoint(m_dayView->CellRect(column, 0).center().x(),
                                             m_dayView->View().SlotHeight() / 2));
            return;
        }
    }
    QWidget* anchor = near ? near : this;
    QToolTip::showText(anchor->mapToGlobal(QPoint(0, anchor->height())), text, anchor);
}

// ---- what is selected and shown ----

COrgCalendarViewCtrl* COrgCalendarDlg::ActiveView() const {
    // Returns nullptr in list mode, which makes the guid queries below fall back to the list.
    switch (m_panel.Mode()) {
    case OrgCalendarModeDay:
        return m_dayView;
    case OrgCalendarModeMonth:
        return m_monthView;
    case OrgCalendarModeDual:
        // In dual mode the grid that last changed its selection counts; before any change, the
        // month grid does.
        return m_lastActive ? m_lastActive : m_monthView;
    default:
        return nullptr;
    }
}

QStringList COrgCalendarDlg::SelectedGuids() const {
    if (const COrgCalendarViewCtrl* view = ActiveView())
        return view->SelectedGuids();
    return m_list ? m_list->SelectedGuids() : QStringList();
}

QString COrgCalendarDlg::CurrentGuid() const {
    if (const COrgCalendarViewCtrl* view = ActiveView())
        return view->FocusedGuid();
    return m_list ? m_list->CurrentGuid() : QString();
}

QStringList COrgCalendarDlg::ShownGuids() const {
    switch (m_panel.Mode()) {
    case OrgCalendarModeDay:
        return m_dayView->ShownGuids();
    case OrgCalendarModeMonth:
        return m_monthView->ShownGuids();
    case OrgCalendarModeDual: {
        // The month grid's guids come first, then each day-grid guid not yet present, compared
        // case-insensitively, so each task appears once.
        QStringList guids = m_monthView->ShownGuids();
        for (const QString& guid : m_dayView->ShownGuids())
            if (!guids.contains(guid, Qt::CaseInsensitive))
                guids << guid;
        return guids;
    }
    default:
        return m_list ? m_list->ShownGuids() : QStringList();
    }
}

std::optional<std::vector<COrgDateTime>> COrgCalendarDlg::ShownDays() const {
    std::vector<COrgDateTime> days;
    switch (m_panel.Mode()) {
    case OrgCalendarModeDay: {
        const COrgCalendarDayView& day = m_panel.DayView();
        // Day columns are numbered from 1 to DaysShown.
        for (int column = 1; column <= day.DaysShown(); ++column)
            days.push_back(day.ColumnDate(column));
        return days;
    }
    case OrgCalendarModeMonth:
    case OrgCalendarModeDual: {
        const COrgMonthView& month = m_panel.MonthView();
        for (int cell = 0; cell < month.CellCount(); ++cell)
            days.push_back(month.CellDate(cell));
        return days;
    }
    default:
        // nullopt (not an empty vector) tells callers that list mode shows no days at all.
        return std::nullopt;
    }
}

bool COrgCalendarDlg::SelectTask(const QString& guid) {
    // In list mode success means the list's current guid matches the requested one after the
    // selection.
    if (!ShowsGrid()) {
        if (!m_list)
            return false;
        m_list->SelectGuid(guid);
        return m_list->CurrentGuid().compare(guid, Qt::CaseInsensitive) == 0;
    }
    // In dual mode the day shows it closer.
    if (m_dayView->isVisibleTo(this) && m_dayView->SelectTask(guid))
        return true;
    return m_monthView->isVisibleTo(this) && m_monthView->SelectTask(guid);
}

bool COrgCalendarDlg::LocateTask(const QString& guid) {
    // When the task already shows, it is selected without changing the date.
    if (SelectTask(guid))
        return true;
    if (!ShowsGrid())
        return false;
    COrgDateTime start;
    if (COrgDocument* doc = OrgGetCurDoc()) {
        // The document's recursive lock is held only while the task's start is read.
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const COrgItem* task = doc->FindItemByGuid(guid);
        if (!task || task->GetType() != OrgItemTask)
            return false;
        start = task->GetTaskStart();
    }
    // A missing document leaves start invalid, which also ends here with false.
    if (!start.IsValid())
        return false;
    GoToDate(start);
    // This may still fail after the move, for example when the grid built for that date has no box
    // for the task.
    return SelectTask(guid);
}

QWidget* COrgCalendarDlg::FocusView() const {
    switch (m_panel.Mode()) {
    case OrgCalendarModeDay:
        return m_dayView;
    case OrgCalendarModeMonth:
        return m_monthView;
    case OrgCalendarModeDual:
        return m_lastActive ? static_cast<QWidget*>(m_lastActive) : m_monthView;
    default:
        return m_list;
    }
}

bool COrgCalendarDlg::GridHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    // Only the two grids count; the list having the focus gives false.
    return ShowsGrid() && focus && (focus == m_dayView || focus == m_monthView);
}

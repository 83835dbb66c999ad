/*
 * Draws the core day grid and passes input on to it. The core holds the layout, the scroll offset
 * and the boxes; this widget turns them into pixels and keeps its own vertical scroll bar in step.
 * Refresh, RefreshIfAsked and the menu choices all end in Sync, which places the scroll bar,
 * repaints, and signals when the number of shown days has changed. The scroll bar writes back into
 * the core through its valueChanged handler, and m_syncing mutes that handler while PlaceScrollBar
 * sets the bar itself. Drawing shifts core content coordinates by the content rectangle's top-left
 * corner and subtracts the scroll offset.
 */
#include "views/ui/calendar_day_view_ctrl.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "platform/desktop.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The working day is lighter, so the hours that matter stand out at a glance.
constexpr int kWorkStartMinutes = 8 * 60;
// These are minutes since midnight. A slot belongs to the working day when its start minute lies
// in [8:00, 18:00), so with 30-minute slots rows 16 to 35 get the lighter fill.
constexpr int kWorkEndMinutes = 18 * 60;
// The grid scrolls to this time on its first show with a real height: 420 minutes.
constexpr int kFirstShownMinutes = 7 * 60;

// Slot fills come in two pairs, plain columns and today's column, each with a working-hours shade
// and an off-hours shade.
const QColor kWorkCell(255, 252, 228);
const QColor kOffCell(246, 240, 210);
const QColor kTodayWorkCell(255, 240, 214);
const QColor kTodayOffCell(250, 228, 196);
// Line colours: between slots, on whole hours (darker) and between day columns.
const QColor kSlotLine(230, 222, 190);
const QColor kHourLine(208, 198, 156);
const QColor kColumnLine(176, 166, 128);
const QColor kLabelBackground(241, 241, 238);
const QColor kCaptionBackground(226, 232, 241);
const QColor kToday(226, 110, 20);
const QColor kNowLine(214, 40, 40);

// Turns the vertical wheel delta into notches at 120 units each, truncating toward zero. It
// returns 0 only when there was no vertical turn at all.
int WheelNotches(const QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return 0;
    // A fine-grained wheel (a touch pad) still turns by at least one notch.
    const int notches = delta / 120;
    // For example, a delta of 300 gives 2, a delta of 40 gives 1 and a delta of -40 gives -1.
    return notches != 0 ? notches : (delta > 0 ? 1 : -1);
}

} // namespace

// The core is held by reference, so it must outlive this control.
COrgCalendarDayViewStaticCtrl::COrgCalendarDayViewStaticCtrl(COrgCalendarDayView& view, QWidget* parent)
    : COrgCalendarViewCtrl(view, false, parent), m_view(view) {
    setObjectName(QStringLiteral("calendarDayView"));
    // The bar is a plain child widget, not a scroll area's bar. PlaceScrollBar puts it in the
    // strip right of the content.
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("calendarDayScroll"));
    // A user's scroll writes its value into the core and repaints. m_syncing is set while
    // PlaceScrollBar pushes the core's own value back, so that echo does not call SetScrollY
    // again.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_view.SetScrollY(value);
        update();
    });
    // Seeded with the current count, so Sync emits DaysShownChanged only on a real change.
    m_lastDays = m_view.DaysShown();
}

// ---- following the core ----

void COrgCalendarDayViewStaticCtrl::Refresh() {
    // The core rebuilds its boxes first; Sync then makes the bar and the picture follow.
    m_view.Refresh();
    Sync();
}

bool COrgCalendarDayViewStaticCtrl::RefreshIfAsked() {
    // Only when the core's timer step returns true is there anything new to show.
    if (!m_view.OnTimer())
        return false;
    Sync();
    return true;
}

void COrgCalendarDayViewStaticCtrl::Sync() {
    PlaceScrollBar();
    update();
    // Comparing with the last seen value means a change made inside the core, by the menu or the
    // wheel, is signalled exactly once.
    if (m_view.DaysShown() != m_lastDays) {
        m_lastDays = m_view.DaysShown();
        emit DaysShownChanged(m_lastDays);
    }
}

void COrgCalendarDayViewStaticCtrl::PlaceScrollBar() {
    const SOrgRect content = m_view.ContentRect();
    // Guards the valueChanged handler: setRange can clamp the value and setValue can change it,
    // and either would emit while the core already holds the value.
    m_syncing = true;
    // The bar sits just right of the content and takes the content's height, clamped to 0 when the
    // client is too small.
    m_scrollBar->setGeometry(content.right, content.top, COrgCalendarDayView::kScrollBarWidth,
                             std::max(0, content.Height()));
    m_scrollBar->setRange(0, m_view.MaxScrollY());
    // A page is the visible height and a single step is one slot, so the arrow buttons move the
    // grid by one row.
    m_scrollBar->setPageStep(std::max(1, content.Height()));
    m_scrollBar->setSingleStep(m_view.SlotHeight());
    m_scrollBar->setValue(m_view.ScrollY());
    m_syncing = false;
}

void COrgCalendarDayViewStaticCtrl::ScrollToTime(int minutes) {
    int y = 0;
    // The time is clamped to one day in minutes. If TimeY cannot place it, the scroll stays as it
    // was, but the bar and the picture still follow.
    if (m_view.TimeY(std::clamp(minutes, 0, 1440), y))
        m_view.SetScrollY(y);
    PlaceScrollBar();
    update();
}

void COrgCalendarDayViewStaticCtrl::ScrollToBox(int box) {
    // An index outside the built boxes does nothing.
    if (box < 0 || box >= static_cast<int>(m_view.Boxes().size()))
        return;
    const SOrgRect& r = m_view.Boxes()[static_cast<size_t>(box)].rect;
    const int visible = m_view.ContentRect().Height();
    // Scrolls only when the box is cut off at the top or the bottom, and then puts its top one
    // slot below the edge so the row above stays in sight. For example, with a slot of 20 and a
    // box top of 400, the scroll becomes 380.
    if (r.top < m_view.ScrollY() || r.bottom > m_view.ScrollY() + visible)
        m_view.SetScrollY(r.top - m_view.SlotHeight());
    PlaceScrollBar();
}

void COrgCalendarDayViewStaticCtrl::resizeEvent(QResizeEvent* event) {
    COrgCalendarViewCtrl::resizeEvent(event);
    // The core works in widget coordinates, with its origin at the top-left corner of the widget.
    m_view.SetClientRect({0, 0, width(), height()});
    // The layout of the boxes depends on the column width: rebuilt at once, not a frame later;
    // a hidden grid is rebuilt when it shows.
    if (isVisible() && !m_view.Folder().isEmpty())
        m_view.Refresh();
    else
        m_view.RequestRefresh();
    // The night is seldom what one looks for: the grid opens on the morning.
    if (!m_scrolledOnce && m_view.ContentRect().Height() > 0) {
        // This is set only once the content has a height, so an early resize to zero size does not
        // use up the morning scroll.
        m_scrolledOnce = true;
        int y = 0;
        if (m_view.TimeY(kFirstShownMinutes, y))
            m_view.SetScrollY(y);
    }
    // Placed after the possible refresh and scroll, so the bar's range and value match the new
    // size.
    PlaceScrollBar();
}

// ---- geometry ----

QRect COrgCalendarDayViewStaticCtrl::BoxRect(int box) const {
    // Box rectangles are in coordinates of the whole day. Adding the content origin and
    // subtracting the scroll gives widget pixels: a box top of 400 with content top 40 and scroll
    // 380 lands at 60.
    if (box < 0 || box >= static_cast<int>(m_view.Boxes().size()))
        return {};
    const SOrgRect& r = m_view.Boxes()[static_cast<size_t>(box)].rect;
    const SOrgRect content = m_view.ContentRect();
    return QRect(r.left + content.left, r.top + content.top - m_view.ScrollY(), r.Width(), r.Height());
}

// Columns count from 1. Row r starts at minute r times MinutesPerSlot and is one slot high.
QRect COrgCalendarDayViewStaticCtrl::CellRect(int column, int row) const {
    const SOrgRect content = m_view.ContentRect();
    const int slot = m_view.SlotHeight();
    return QRect(content.left + m_view.ColumnLeft(column), content.top + row * slot - m_view.ScrollY(),
                 m_view.ColumnPitch(), slot);
}

// The first shown day is column 1. For example, a first day numbered 1000 and a date numbered 1002
// give column 3, which counts only if at least 3 days are shown. If either day number cannot be
// found, the result is 0.
int COrgCalendarDayViewStaticCtrl::ColumnOf(const COrgDateTime& date) const {
    qint64 day = 0;
    qint64 first = 0;
    if (!OrgDayNumber(date, day) || !OrgDayNumber(m_view.FirstDay(), first))
        return 0;
    const qint64 column = day - first + 1;
    return column >= 1 && column <= m_view.DaysShown() ? static_cast<int>(column) : 0;
}

// Hit tests pass widget points straight to the core, which shares the widget's coordinates.
int COrgCalendarDayViewStaticCtrl::BoxAt(const QPoint& point) const {
    return m_view.BoxAt(point.x(), point.y());
}

bool COrgCalendarDayViewStaticCtrl::IsOnResizeCorner(const QPoint& point) const {
    return m_view.IsOnResizeCornerAt(point.x(), point.y());
}

bool COrgCalendarDayViewStaticCtrl::DateAt(const QPoint& point, COrgDateTime& date) const {
    return m_view.CellDateTimeAt(point.x(), point.y(), date);
}

// ---- input ----

void COrgCalendarDayViewStaticCtrl::ClickAt(const QPoint& point, bool ctrl) {
    m_view.ClickAt(point.x(), point.y(), ctrl);
}

SOrgCalendarAction COrgCalendarDayViewStaticCtrl::DoubleClickAt(const QPoint& point) {
    return m_view.DoubleClick(point.x(), point.y());
}

// The core tells what lies under the point. A free cell offers a single create entry; the two
// caption areas offer a day count list or a slot length list; anything else shows no menu.
void COrgCalendarDayViewStaticCtrl::ShowGridMenu(const QPoint& point) {
    switch (m_view.ContextMenuAt(point.x(), point.y())) {
    case EOrgCalendarMenu::FreeCell: {
        SOrgCalendarAction action;
        // Index 0 is the only entry. The action is emitted only if the point also maps to a cell
        // time, and that time becomes the new task's start.
        if (OrgDesktop().ChooseFromMenu({{kOrgCalendarCreateHereText, {}}}) == 0 &&
            m_view.CellDateTimeAt(point.x(), point.y(), action.start)) {
            action.kind = SOrgCalendarAction::CreateTask;
            emit ActionRequested(action);
        }
        return;
    }
    case EOrgCalendarMenu::DayCount:
    case EOrgCalendarMenu::SlotLength: {
        // The core is asked a second time to tell the two cases apart.
        const bool days = m_view.ContextMenuAt(point.x(), point.y()) == EOrgCalendarMenu::DayCount;
        const std::vector<SOrgCalendarMenuEntry> entries =
            days ? COrgCalendarDayView::DayCountMenu() : COrgCalendarDayView::SlotLengthMenu();
        QList<SOrgMenuChoice> menu;
        for (const SOrgCalendarMenuEntry& entry : entries)
            menu.append({entry.text, {}});
        const int chosen = OrgDesktop().ChooseFromMenu(menu);
        // Any index outside the list does nothing.
        if (chosen < 0 || chosen >= static_cast<int>(entries.size()))
            return;
        if (days) {
            // A new day count returns a hint, which is shown at the click point. Sync then emits
            // DaysShownChanged if the count really changed.
            const QString hint = m_view.ChooseDayCount(entries[static_cast<size_t>(chosen)].value);
            Sync();
            ShowHint(hint, point);
        } else {
            // A new slot length changes the row height and the row count, so Sync places the bar
            // again.
            m_view.ChooseSlotLength(entries[static_cast<size_t>(chosen)].value);
            Sync();
        }
        return;
    }
    default:
        return;
    }
}

void COrgCalendarDayViewStaticCtrl::wheelEvent(QWheelEvent* event) {
    const int notches = WheelNotches(event);
    // Zero notches means a purely horizontal turn. It is ignored so that a parent can take the
    // event.
    if (notches == 0) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The core decides what the turn does from the modifier and the point.
    m_view.Wheel(notches, ctrl, at.x(), at.y());
    // A scroll shows at once; other turns only ask for a refresh, which the timer serves.
    if (!ctrl) {
        // Only a plain turn moves the scroll at once, so only then do the bar and the picture need
        // to follow here.
        PlaceScrollBar();
        update();
    }
    event->accept();
}

void COrgCalendarDayViewStaticCtrl::keyPressEvent(QKeyEvent* event) {
    // Only bare Up and Down are handled, each scrolling by one slot.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        m_view.SetScrollY(m_view.ScrollY() + (event->key() == Qt::Key_Up ? -1 : 1) * m_view.SlotHeight());
        PlaceScrollBar();
        update();
        return;
    }
    // The panel moves between days and modes.
    event->ignore();
}

// ---- painting ----

void COrgCalendarDayViewStaticCtrl::paintEvent(QPaintEvent* event) {
    // The painting order matters. The background, slot fills, lines, hour labels, boxes, now line
    // and drop target are all drawn under a clip to the grid; the captions and the focus frame are
    // drawn after it.
    QPainter painter(this);
    const QRect clip = event->rect();
    const SOrgRect content = m_view.ContentRect();
    const int slot = m_view.SlotHeight();
    const int scroll = m_view.ScrollY();
    const int minutesPerSlot = m_view.MinutesPerSlot();
    const int days = m_view.DaysShown();
    const int pitch = m_view.ColumnPitch();
    const QRect grid(content.left, content.top, std::max(0, content.Width()), std::max(0, content.Height()));
    // This is 0 when today is not a shown column, which turns off the today shades and the now
    // line.
    const int today = ColumnOf(OrgNowWholeSeconds());

    painter.fillRect(clip, palette().color(QPalette::Window));
    painter.fillRect(QRect(grid.left(), grid.top(), COrgCalendarDayView::kHourColumnWidth, grid.height()),
                     kLabelBackground);

    // The slots: rows of the shown part of the day only.
    const int firstRow = std::max(0, scroll / slot);
    // Only rows that cross the visible height are painted, capped at the day's last row. For
    // example, a slot of 20, a scroll of 380 and a height of 300 give rows 19 to 34.
    const int lastRow = std::min(m_view.RowCount() - 1, (scroll + grid.height()) / slot);
    painter.save();
    painter.setClipRect(grid.intersected(clip));
    // When pitch is 0 or less, every column is skipped: the widget is too narrow to give columns
    // any width.
    for (int column = 1; column <= days && pitch > 0; ++column) {
        const bool isToday = column == today;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int minutes = row * minutesPerSlot;
            const bool work = minutes >= kWorkStartMinutes && minutes < kWorkEndMinutes;
            const QColor fill =
                isToday ? (work ? kTodayWorkCell : kTodayOffCell) : (work ? kWorkCell : kOffCell);
            painter.fillRect(CellRect(column, row), fill);
        }
    }
    // The right edge of the last column, where the slot lines stop.
    const int gridRight = content.left + m_view.ColumnLeft(days) + pitch;
    // Going to lastRow + 1 also draws the line under the last visible row.
    for (int row = firstRow; row <= lastRow + 1; ++row) {
        const int y = content.top + row * slot - scroll;
        // Lines on whole hours are darker; with 15-minute slots, that is every fourth line.
        const bool hour = (row * minutesPerSlot) % 60 == 0;
        painter.setPen(hour ? kHourLine : kSlotLine);
        painter.drawLine(content.left + COrgCalendarDayView::kHourColumnWidth, y, gridRight - 1, y);
    }
    painter.setPen(kColumnLine);
    for (int column = 1; column <= days + 1 && pitch > 0; ++column) {
        // Each column line sits one pixel left of its column's start, except the first, so it
        // falls on the previous column's last pixel. Going to days + 1 closes the right edge.
        const int x = content.left + m_view.ColumnLeft(column) - (column > 1 ? 1 : 0);
        painter.drawLine(x, grid.top(), x, grid.bottom());
    }

    // The hour labels.
    painter.setPen(OrgCalendarColor(kOrgCalendarLabelColor));
    QFont labelFont = font();
    painter.setFont(labelFont);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int minutes = row * minutesPerSlot;
        const bool hour = minutes % 60 == 0;
        // With short slots only the hours are labelled in full; the rest stay quiet.
        if (!hour && slot < 2 * painter.fontMetrics().height() && minutesPerSlot < 30)
            continue;
        // Labels are right-aligned 6 pixels short of the hour column's edge and sit at the top of
        // their row.
        const QRect label(content.left, content.top + row * slot - scroll,
                          COrgCalendarDayView::kHourColumnWidth - 6, slot);
        // Labels that are not on the hour are drawn in grey.
        painter.setPen(hour ? OrgCalendarColor(kOrgCalendarLabelColor) : QColor(130, 130, 130));
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop, m_view.HourLabel(row));
    }

    // The boxes that show: the day's boxes are all built (their layout needs each other), but
    // only those in sight are drawn.
    painter.setClipRect(QRect(grid.left() + COrgCalendarDayView::kHourColumnWidth, grid.top(),
                              grid.width() - COrgCalendarDayView::kHourColumnWidth, grid.height())
                            .intersected(clip));
    // The bounding rectangle of the clip decides which boxes are drawn.
    const QRect visible = painter.clipBoundingRect().toAlignedRect();
    const auto& boxes = m_view.Boxes();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const QRect rect = BoxRect(i);
        if (!rect.intersects(visible))
            continue;
        PaintBox(painter, boxes[static_cast<size_t>(i)], rect, m_view.IsSelected(i), false);
    }

    // Now, across today's column.
    if (today > 0) {
        const COrgDateTime now = OrgNowWholeSeconds();
        COrgDateFields fields;
        int y = 0;
        // The now line uses the same time-to-y mapping as the rows, shifted into widget pixels. It
        // is 2 pixels high, stops one pixel short of the column line, and has a round dot at its
        // left end.
        if (now.GetFields(fields) && m_view.TimeY(fields.hour * 60 + fields.minute, y)) {
            y += content.top - scroll;
            const int left = content.left + m_view.ColumnLeft(today);
            painter.fillRect(QRect(left, y - 1, pitch - 1, 2), kNowLine);
            painter.setBrush(kNowLine);
            painter.setPen(Qt::NoPen);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(QPoint(left + 2, y), 4, 4);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }

    COrgDateTime dropAt;
    // During a drag, the cell of the drop time is marked. Its row is the minute of the day divided
    // by the slot length, so 9:40 with 20-minute slots is row 29.
    if (DropTarget(dropAt)) {
        const int column = ColumnOf(dropAt);
        COrgDateFields fields;
        if (column > 0 && dropAt.GetFields(fields))
            PaintDropTarget(painter, CellRect(column, (fields.hour * 60 + fields.minute) / minutesPerSlot));
    }
    // Restoring the painter drops the grid clip before the captions and the focus frame are drawn.
    painter.restore();

    PaintCaptions(painter, clip);
    // A one-pixel frame in the highlight colour marks focus around the whole widget.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Each day caption is one slot tall and spans its column. The whole strip above the content gets
// the caption background, and it is skipped when it lies outside the clip.
void COrgCalendarDayViewStaticCtrl::PaintCaptions(QPainter& painter, const QRect& clip) {
    const SOrgRect content = m_view.ContentRect();
    const int slot = m_view.SlotHeight();
    const QRect row(0, 0, width(), content.top);
    if (!row.intersects(clip))
        return;
    painter.fillRect(row, kCaptionBackground);
    const int today = ColumnOf(OrgNowWholeSeconds());
    const int pitch = m_view.ColumnPitch();
    QFont bold = font();
    bold.setBold(true);
    for (int column = 1; column <= m_view.DaysShown() && pitch > 0; ++column) {
        const QRect cell(content.left + m_view.ColumnLeft(column), 0, pitch, slot);
        if (!cell.intersects(clip))
            continue;
        const bool isToday = column == today;
        // Today's caption is filled one pixel narrower than its cell, which leaves room for the
        // column line.
        if (isToday)
            painter.fillRect(cell.adjusted(0, 0, -1, 0), kToday);
        painter.setFont(isToday ? bold : font());
        painter.setPen(isToday ? QColor(Qt::white) : OrgCalendarColor(kOrgCalendarLabelColor));
        // The full caption where it fits, else the day of the month alone.
        QString caption = m_view.DayCaption(column);
        const QRect text = cell.adjusted(3, 0, -3, 0);
        // A caption too wide for a narrow column falls back to the day of the month, which is
        // elided if it still does not fit.
        if (painter.fontMetrics().horizontalAdvance(caption) > text.width())
            caption = OrgFormatDateTimePattern(m_view.ColumnDate(column), QStringLiteral("%d"));
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
        painter.setPen(kColumnLine);
        painter.drawLine(cell.right(), 0, cell.right(), slot - 1);
    }
    painter.setPen(kColumnLine);
    // This line closes the caption cells at the bottom, across the full width.
    painter.drawLine(0, slot - 1, width() - 1, slot - 1);
}

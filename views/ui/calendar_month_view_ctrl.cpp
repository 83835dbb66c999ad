/*
 * Draws the core month grid and passes input on to it. The core lays out cells and boxes directly
 * in widget coordinates. This control paints the weekday captions, the cell fills and date
 * captions, a "+N more" link where a day holds more tasks than fit, and finally the boxes on top.
 * A left click on a more link is caught in mousePressEvent before the base handling and emits
 * DayRequested with that cell's date. Wheel changes wait for the core's timer, while menu choices
 * and resizes refresh at once.
 */
#include "views/ui/calendar_month_view_ctrl.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "platform/desktop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Cell fills: days of the view's month, days outside it, and today.
const QColor kMonthCell(255, 252, 228);
const QColor kOtherMonthCell(236, 234, 226);
const QColor kTodayCell(255, 238, 208);
const QColor kGridLine(190, 180, 140);
const QColor kCaptionBackground(226, 232, 241);
const QColor kToday(226, 110, 20);
const QColor kMore(30, 80, 160);

// Returns the day number as an int. It is used only as the difference between two dates.
int DayOf(const COrgDateTime& date) {
    qint64 day = 0;
    OrgDayNumber(date, day);
    return static_cast<int>(day);
}

} // namespace

// The core is held by reference, so it must outlive this control.
COrgCalendarMonthViewStaticCtrl::COrgCalendarMonthViewStaticCtrl(COrgMonthView& view, QWidget* parent)
    : COrgCalendarViewCtrl(view, true, parent), m_view(view) {
    setObjectName(QStringLiteral("calendarMonthView"));
}

void COrgCalendarMonthViewStaticCtrl::Refresh() {
    m_view.Refresh();
    update();
}

// Nothing else needs to follow here; the return value tells whether the core refreshed.
bool COrgCalendarMonthViewStaticCtrl::RefreshIfAsked() {
    return m_view.OnTimer();
}

void COrgCalendarMonthViewStaticCtrl::resizeEvent(QResizeEvent* event) {
    COrgCalendarViewCtrl::resizeEvent(event);
    // The core works in widget coordinates, with its origin at the top-left corner of the widget.
    m_view.SetClientRect({0, 0, width(), height()});
    // How many boxes a cell holds depends on its height: rebuilt at once, not a frame later.
    if (isVisible() && !m_view.Folder().isEmpty())
        m_view.Refresh();
}

// ---- geometry ----

QRect COrgCalendarMonthViewStaticCtrl::BoxRect(int box) const {
    if (box < 0 || box >= static_cast<int>(m_view.Boxes().size()))
        return {};
    const SOrgRect& r = m_view.Boxes()[static_cast<size_t>(box)].rect;
    // Month boxes are already in widget coordinates and have no scroll, so they convert one to
    // one.
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QRect COrgCalendarMonthViewStaticCtrl::CellRect(int cell) const {
    const SOrgRect r = m_view.CellRect(cell);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

int COrgCalendarMonthViewStaticCtrl::CellOf(const COrgDateTime& date) const {
    // The cell index is the day difference from the first shown day. A grid starting at day 1000
    // with a date at day 1009 gives cell 9, the second row's third column. Outside the grid, the
    // result is -1.
    const int cell = DayOf(date) - DayOf(m_view.FirstDisplayedDay());
    return cell >= 0 && cell < m_view.CellCount() ? cell : -1;
}

QRect COrgCalendarMonthViewStaticCtrl::MoreRect(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(m_view.Cells().size()))
        return {};
    const SOrgMonthCell& info = m_view.Cells()[static_cast<size_t>(cell)];
    // There is no link when every task of the day has a box.
    if (info.taskCount <= info.shownBoxes)
        return {};
    const QRect r = CellRect(cell);
    // The link is as wide as "+999 more" plus 6 pixels, but at most half the cell. It sits at the
    // right of the caption line, inset by a pixel.
    const int width =
        std::min(r.width() / 2, fontMetrics().horizontalAdvance(QStringLiteral("+999 more")) + 6);
    return QRect(r.right() - width, r.top() + 1, width - 2, COrgMonthView::kCaptionHeight - 2);
}

int COrgCalendarMonthViewStaticCtrl::BoxAt(const QPoint& point) const {
    return m_view.HitTest(point.x(), point.y());
}

bool COrgCalendarMonthViewStaticCtrl::IsOnResizeCorner(const QPoint& point) const {
    const int box = BoxAt(point);
    // Only a point on a box can be a resize corner, so the box is found first.
    return box >= 0 && m_view.IsOnResizeCorner(box, point.x(), point.y());
}

bool COrgCalendarMonthViewStaticCtrl::DateAt(const QPoint& point, COrgDateTime& date) const {
    return m_view.CellDateAt(point.x(), point.y(), date);
}

// ---- input ----

void COrgCalendarMonthViewStaticCtrl::ClickAt(const QPoint& point, bool ctrl) {
    m_view.ClickAt(point.x(), point.y(), ctrl);
}

SOrgCalendarAction COrgCalendarMonthViewStaticCtrl::DoubleClickAt(const QPoint& point) {
    return m_view.DoubleClick(point.x(), point.y());
}

void COrgCalendarMonthViewStaticCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int cell = m_view.CellAt(at.x(), at.y());
    // A point outside every cell gives -1, and for that MoreRect is empty. A hit on the link ends
    // the press here, so it goes no further.
    if (event->button() == Qt::LeftButton && MoreRect(cell).contains(at)) {
        emit DayRequested(m_view.CellDate(cell));
        return;
    }
    COrgCalendarViewCtrl::mousePressEvent(event);
}

void COrgCalendarMonthViewStaticCtrl::ShowGridMenu(const QPoint& point) {
    switch (m_view.ContextMenuAt(point.x(), point.y())) {
    // A free cell offers a single create entry. The action is emitted only if index 0 was chosen
    // and the point maps to a date, which becomes the task's start.
    case EOrgCalendarMenu::FreeCell: {
        SOrgCalendarAction action;
        if (OrgDesktop().ChooseFromMenu({{kOrgCalendarCreateHereText, {}}}) == 0 &&
            m_view.CellDateAt(point.x(), point.y(), action.start)) {
            action.kind = SOrgCalendarAction::CreateTask;
            emit ActionRequested(action);
        }
        return;
    }
    case EOrgCalendarMenu::WeekRows: {
        const std::vector<SOrgCalendarMenuEntry> entries = COrgMonthView::WeekRowsMenu();
        QList<SOrgMenuChoice> menu;
        for (const SOrgCalendarMenuEntry& entry : entries)
            menu.append({entry.text, {}});
        const int chosen = OrgDesktop().ChooseFromMenu(menu);
        // Any index outside the list does nothing.
        if (chosen < 0 || chosen >= static_cast<int>(entries.size()))
            return;
        // ChooseWeekRows refreshes the core itself, so only the hint and a repaint follow.
        ShowHint(m_view.ChooseWeekRows(entries[static_cast<size_t>(chosen)].value), point);
        update();
        return;
    }
    default:
        return;
    }
}

void COrgCalendarMonthViewStaticCtrl::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Without Ctrl, the event is ignored so that a parent can use the plain wheel.
    if (!(event->modifiers() & Qt::ControlModifier) || delta == 0) {
        event->ignore();
        return;
    }
    // Uses 120 units per notch, truncated, with at least one notch for any turn: a delta of -40
    // gives -1.
    const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
    // The timer serves the refresh this asks for.
    m_view.Wheel(notches, true);
    event->accept();
}

void COrgCalendarMonthViewStaticCtrl::keyPressEvent(QKeyEvent* event) {
    // The panel moves between days and modes.
    event->ignore();
}

// ---- painting ----

void COrgCalendarMonthViewStaticCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    painter.fillRect(clip, palette().color(QPalette::Window));

    // The weekday captions.
    const int columnWidth = width() / 7;
    // Each weekday caption spans width() / 7 pixels of the header strip.
    const QRect header(0, 0, width(), COrgMonthView::kHeaderHeight);
    if (header.intersects(clip)) {
        painter.fillRect(header, kCaptionBackground);
        painter.setPen(OrgCalendarColor(kOrgCalendarLabelColor));
        for (int column = 0; column < 7; ++column)
            painter.drawText(QRect(column * columnWidth, 0, columnWidth, COrgMonthView::kHeaderHeight),
                             Qt::AlignCenter, m_view.WeekdayCaption(column));
    }

    // The today, current and drop cells are each -1 when their date lies outside the grid, so none
    // of them matches any cell.
    const int today = CellOf(OrgNowWholeSeconds());
    const int current = CellOf(m_view.Date());
    COrgDateTime dropAt;
    const int dropCell = DropTarget(dropAt) ? CellOf(dropAt) : -1;
    QFont bold = font();
    bold.setBold(true);
    QFont small = BoxFont();
    for (int cell = 0; cell < m_view.CellCount(); ++cell) {
        const QRect r = CellRect(cell);
        if (!r.intersects(clip))
            continue;
        const bool inMonth = m_view.CellInMonth(cell);
        // Today's fill takes precedence over the in-month and out-of-month shades.
        painter.fillRect(r, cell == today ? kTodayCell : inMonth ? kMonthCell : kOtherMonthCell);
        painter.setPen(kGridLine);
        // Each cell draws only its bottom and right lines; its neighbours supply the others.
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());

        // The date, with today's in white on its own colour.
        const QRect caption(r.left() + 1, r.top() + 1, r.width() - 2, COrgMonthView::kCaptionHeight - 1);
        QString text = m_view.CellCaption(cell);
        painter.setFont(cell == today ? bold : small);
        const QRect more = MoreRect(cell);
        // The date text's room ends where a more link starts, less 6 pixels. A caption that does
        // not fit falls back to the day of the month, which is then elided.
        const int room = (more.isEmpty() ? caption.width() : more.left() - caption.left()) - 6;
        if (painter.fontMetrics().horizontalAdvance(text) > room)
            text = OrgFormatDateTimePattern(m_view.CellDate(cell), QStringLiteral("%d"));
        if (cell == today) {
            // Today's coloured patch is the text width plus 8 pixels, capped by the room.
            const int textWidth = std::min(room, painter.fontMetrics().horizontalAdvance(text)) + 8;
            painter.fillRect(QRect(caption.left(), caption.top(), textWidth, caption.height()), kToday);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(inMonth ? OrgCalendarColor(kOrgCalendarLabelColor) : QColor(140, 140, 140));
        }
        painter.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, room)));
        if (!more.isEmpty()) {
            // A non-empty MoreRect guarantees that the cell index is valid in Cells().
            const SOrgMonthCell& info = m_view.Cells()[static_cast<size_t>(cell)];
            QFont link = small;
            link.setUnderline(true);
            painter.setFont(link);
            painter.setPen(kMore);
            painter.drawText(more, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             QStringLiteral("+%1 more").arg(info.taskCount - info.shownBoxes));
        }
        // Today gets a 2-pixel frame. The view's current date gets a 1-pixel frame, solid with
        // focus and dotted without.
        if (cell == today) {
            painter.setPen(QPen(kToday, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(1, 1, -1, -1));
        } else if (cell == current) {
            painter.setPen(
                QPen(palette().color(QPalette::Highlight), 1, hasFocus() ? Qt::SolidLine : Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(1, 1, -2, -2));
        }
        if (cell == dropCell)
            PaintDropTarget(painter, r);
    }

    // Boxes are drawn after all the cells, so they lie on top of the fills and lines.
    const auto& boxes = m_view.Boxes();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const QRect rect = BoxRect(i);
        if (rect.intersects(clip))
            PaintBox(painter, boxes[static_cast<size_t>(i)], rect, m_view.IsSelected(i), true);
    }
}

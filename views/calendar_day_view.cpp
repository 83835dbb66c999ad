/*
 * Implements the day grid: a caption row on top, an hour column on the left, one column per day,
 * and slot rows that scroll vertically. Setters clamp their input and call RequestRefresh; OnTimer
 * then rebuilds the boxes through Refresh. Refresh collects the candidates under the document
 * lock, turns each task appearance into a rectangle in grid coordinates (x from the content's left
 * edge, y from midnight), groups the rectangles by day column, lays each column out and hands the
 * result to SetBoxes. Locate maps a client point to an area, and clicks, double clicks, context
 * menus and the wheel are all dispatched from it.
 */
#include "views/calendar_day_view.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "base/trace.h"
#include "store/document.h"
#include "store/item.h"

#include <algorithm>
#include <cmath>
#include <mutex>

COrgCalendarDayView::COrgCalendarDayView() : COrgCalendarViewCore(false) {}

void COrgCalendarDayView::SetClientRect(const SOrgRect& client) {
    m_client = client;
    const SOrgRect content = ContentRect();
    // A content rect of negative size is only traced; the view keeps working with it.
    if (content.Width() < 0 || content.Height() < 0)
        OrgTrace(kOrgDayViewBadSizeTrace);
    // The client height changes MaxScrollY, so the current scroll position is clamped again.
    SetScrollY(m_scrollY);
}

void COrgCalendarDayView::SetFirstDay(const COrgDateTime& day) {
    qint64 number = 0;
    // A date without a day number, or the day already shown, changes nothing and asks for no
    // refresh.
    if (OrgDayNumber(day, number) && number != m_firstDay) {
        m_firstDay = number;
        RequestRefresh();
    }
}

COrgDateTime COrgCalendarDayView::FirstDay() const {
    return OrgDayAt(m_firstDay);
}

void COrgCalendarDayView::SetDaysShown(int days) {
    // Held to 1..100, although the menu offers 1..12; the wheel can step past 12.
    days = std::clamp(days, 1, 100);
    if (days != m_daysShown) {
        m_daysShown = days;
        RequestRefresh();
    }
}

void COrgCalendarDayView::SetMinutesPerSlot(int minutes) {
    // Any length in 10..120 is accepted, not only the menu's values; the scroll position is
    // clamped again to the new MaxScrollY.
    minutes = std::clamp(minutes, 10, 120);
    if (minutes != m_minutesPerSlot) {
        m_minutesPerSlot = minutes;
        SetScrollY(m_scrollY);
        RequestRefresh();
    }
}

void COrgCalendarDayView::SetZoomLevel(int level) {
    // Levels below 1 count as 1, and each level above it adds 4 pixels: level 3 gives
    // kDefaultSlotHeight + 8.
    const int height = kDefaultSlotHeight + 4 * (std::max(level, 1) - 1);
    if (height != m_slotHeight) {
        m_slotHeight = height;
        SetScrollY(m_scrollY);
        RequestRefresh();
    }
}

void COrgCalendarDayView::SetFolder(const QString& folderPath) {
    if (folderPath != m_folder) {
        m_folder = folderPath;
        RequestRefresh();
    }
}

void COrgCalendarDayView::SetFilter(std::function<bool(const COrgItem&)> shown) {
    m_filter = std::move(shown);
    // Functions cannot be compared, so every new filter asks for a refresh.
    RequestRefresh();
}

SOrgRect COrgCalendarDayView::ContentRect() const {
    // The caption row takes one slot height at the top, and the scroll bar takes the right edge.
    return {m_client.left, m_client.top + m_slotHeight, m_client.right - kScrollBarWidth, m_client.bottom};
}

int COrgCalendarDayView::DayHeight() const {
    return RowCount() * m_slotHeight;
}

int COrgCalendarDayView::ColumnPitch() const {
    // Integer division: 703 pixels beside the hour column over 7 days gives a pitch of 100, and
    // the last 3 pixels belong to no column.
    return (ContentRect().Width() - kHourColumnWidth) / m_daysShown;
}

int COrgCalendarDayView::ColumnLeft(int column) const {
    return kHourColumnWidth + (column - 1) * ColumnPitch();
}

int COrgCalendarDayView::ColumnRight(int column) const {
    // Inclusive right edge: the pixel before the next column's left.
    return ColumnLeft(column) + ColumnPitch() - 1;
}

COrgDateTime COrgCalendarDayView::ColumnDate(int column) const {
    return OrgDayAt(m_firstDay + column - 1);
}

bool COrgCalendarDayView::TimeY(int minutes, int& y) const {
    if (minutes > 1440) {
        OrgTrace(kOrgDayViewBadTimeTrace);
        return false;
    }
    // Minutes map linearly onto the day's height: with DayHeight 960, 09:30 (570 minutes) gives y
    // 380. Only values above 1440 are refused.
    y = static_cast<int>(std::trunc(static_cast<double>(DayHeight()) / 1440.0 * minutes));
    return true;
}

int COrgCalendarDayView::MaxScrollY() const {
    return std::max(0, DayHeight() - ContentRect().Height());
}

void COrgCalendarDayView::SetScrollY(int y) {
    m_scrollY = std::clamp(y, 0, MaxScrollY());
}

SOrgDayViewPoint COrgCalendarDayView::Locate(int x, int y) const {
    SOrgDayViewPoint point;
    // Points outside the client keep the default area.
    if (x < m_client.left || x >= m_client.right || y < m_client.top || y >= m_client.bottom)
        return point;
    const SOrgRect content = ContentRect();
    if (y < content.top) {
        point.area = EOrgDayViewArea::DayCaptions;
        return point;
    }
    if (x >= content.right)
        return point; // the scroll bar
    point.gridX = x - content.left;
    // gridY adds the scroll offset, so rows count from midnight rather than from the visible top.
    point.gridY = y - content.top + m_scrollY;
    point.row = point.gridY / m_slotHeight;
    if (point.gridX < kHourColumnWidth) {
        point.area = EOrgDayViewArea::HourLabels;
        return point;
    }
    const int pitch = ColumnPitch();
    if (pitch <= 0)
        return point;
    // Columns are 1-based; points in the leftover pixels past the last column give a column above
    // m_daysShown and are not cells.
    point.column = (point.gridX - kHourColumnWidth) / pitch + 1;
    if (point.column > m_daysShown || point.row >= RowCount())
        return point;
    point.area = EOrgDayViewArea::Cell;
    return point;
}

COrgDateTime COrgCalendarDayView::CellDateTime(int column, int row) const {
    // The row's start time: row 19 with 30-minute slots is 570 minutes, 09:30.
    const int minutes = row * m_minutesPerSlot;
    return OrgDayAt(m_firstDay + column - 1, minutes / 60, minutes % 60);
}

bool COrgCalendarDayView::CellDateTimeAt(int x, int y, COrgDateTime& cell) const {
    const SOrgDayViewPoint point = Locate(x, y);
    if (point.area != EOrgDayViewArea::Cell)
        return false;
    cell = CellDateTime(point.column, point.row);
    return true;
}

int COrgCalendarDayView::BoxAt(int x, int y) const {
    const SOrgDayViewPoint point = Locate(x, y);
    if (point.area != EOrgDayViewArea::Cell && point.area != EOrgDayViewArea::Outside)
        return -1;
    const SOrgRect content = ContentRect();
    // Only points inside the content area reach HitTest; they are converted to the grid
    // coordinates the boxes use.
    if (x < content.left || x >= content.right || y < content.top || y >= content.bottom)
        return -1;
    return HitTest(x - content.left, y - content.top + m_scrollY);
}

bool COrgCalendarDayView::IsOnResizeCornerAt(int x, int y) const {
    const int box = BoxAt(x, y);
    const SOrgRect content = ContentRect();
    return box >= 0 && IsOnResizeCorner(box, x - content.left, y - content.top + m_scrollY);
}

QString COrgCalendarDayView::HourLabel(int row) const {
    const int minutes = row * m_minutesPerSlot;
    // With 15-minute slots, row 5 is 75 minutes, labelled "01:15".
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

QString COrgCalendarDayView::DayCaption(int column) const {
    return OrgFormatDate(ColumnDate(column), false, false);
}

void COrgCalendarDayView::Clear() {
    SetBoxes({});
    RefreshDone();
}

void COrgCalendarDayView::Refresh(COrgDocument* doc) {
    // The request is cleared first, so a request made while this refresh runs is not lost.
    RefreshDone();
    // Without a folder the view only traces and shows no boxes.
    if (m_folder.isEmpty()) {
        OrgTrace(kOrgDayViewNoFolderTrace);
        SetBoxes({});
        return;
    }
    doc = OrgDocOrCurrent(doc);
    if (!doc) {
        SetBoxes({});
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const std::vector<const COrgItem*> tasks =
        OrgCalendarCandidates(doc, m_folder, m_firstDay, m_firstDay + m_daysShown - 1, m_filter);

    const COrgCalendarRange range(m_firstDay, m_daysShown);
    const int dayHeight = DayHeight();
    std::vector<std::vector<SOrgCalendarBox>> columns(static_cast<size_t>(m_daysShown));
    for (const COrgItem* task : tasks) {
        OrgForEachTaskAppearance(*task, range, [&](const SOrgTaskAppearance& appearance) {
            SOrgCalendarBox box = OrgMakeCalendarBox(*task, appearance);
            box.column = appearance.dayIndex + 1;
            const qint64 day = m_firstDay + appearance.dayIndex;

            COrgDateFields start;
            appearance.start.GetFields(start);
            int top = 0;
            TimeY(start.hour * 60 + start.minute, top);
            // The end counts only on the box's own day; one on a later day runs to the bottom.
            int bottom = dayHeight;
            COrgDateFields end;
            // An end on a later day, or one without fields, leaves the box running to the bottom
            // of the day.
            if (appearance.end.GetFields(end) && OrgDaysFromCivil(end.year, end.month, end.day) == day)
                TimeY(end.hour * 60 + end.minute, bottom);
            // Keep a box at the very end of the day visible, and every box tall enough to hit.
            if (dayHeight - top < 10)
                top -= 10;
            // Every box is at least 20 pixels tall, so it can be hit and grabbed.
            if (bottom - top < 20)
                bottom = top + 20;
            // A multi-day box is one slot tall at its start time, whatever its end.
            if (appearance.multiDay)
                bottom = top + m_slotHeight;
            // Inset by one pixel on every side within its day column.
            box.rect = {ColumnLeft(box.column) + 1, top + 1, ColumnRight(box.column) - 1, bottom - 1};
            columns[static_cast<size_t>(appearance.dayIndex)].push_back(std::move(box));
        });
    }

    std::vector<SOrgCalendarBox> boxes;
    size_t total = 0;
    for (const auto& column : columns)
        total += column.size();
    boxes.reserve(total);
    // Columns are joined in day order, and each is laid out over only its own range [first, size),
    // with width pitch minus one.
    for (int column = 1; column <= m_daysShown; ++column) {
        const size_t first = boxes.size();
        for (SOrgCalendarBox& box : columns[static_cast<size_t>(column - 1)])
            boxes.push_back(std::move(box));
        OrgCalendarLayoutColumn(boxes, first, boxes.size(), ColumnRight(column) - ColumnLeft(column));
    }
    SetBoxes(std::move(boxes));
}

// True only when a refresh was due and has run.
bool COrgCalendarDayView::OnTimer(COrgDocument* doc) {
    if (!NeedsRefresh())
        return false;
    Refresh(doc);
    return true;
}

void COrgCalendarDayView::ClickAt(int x, int y, bool ctrl) {
    const int box = BoxAt(x, y);
    // A click on a box or on a free cell goes to Click (a free cell clears the selection); clicks
    // on the captions, the hour labels or the scroll bar leave the selection alone.
    if (box >= 0 || Locate(x, y).area == EOrgDayViewArea::Cell)
        Click(box, ctrl);
}

SOrgCalendarAction COrgCalendarDayView::DoubleClick(int x, int y) const {
    SOrgCalendarAction action;
    const int box = BoxAt(x, y);
    if (box >= 0) {
        action.kind = SOrgCalendarAction::OpenTask;
        action.guid = Boxes()[static_cast<size_t>(box)].guid;
        return action;
    }
    // A free cell asks for a new task at the cell's start time; anywhere else the action stays
    // None.
    if (CellDateTimeAt(x, y, action.start))
        action.kind = SOrgCalendarAction::CreateTask;
    return action;
}

EOrgCalendarMenu COrgCalendarDayView::ContextMenuAt(int x, int y) const {
    // A box wins over the area beneath it.
    if (BoxAt(x, y) >= 0)
        return EOrgCalendarMenu::Box;
    switch (Locate(x, y).area) {
    case EOrgDayViewArea::DayCaptions:
        return EOrgCalendarMenu::DayCount;
    case EOrgDayViewArea::HourLabels:
        return EOrgCalendarMenu::SlotLength;
    case EOrgDayViewArea::Cell:
        return EOrgCalendarMenu::FreeCell;
    default:
        return EOrgCalendarMenu::None;
    }
}

std::vector<SOrgCalendarMenuEntry> COrgCalendarDayView::DayCountMenu() {
    std::vector<SOrgCalendarMenuEntry> entries;
    for (int days = 1; days <= 12; ++days)
        entries.push_back({days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days), days});
    return entries;
}

std::vector<SOrgCalendarMenuEntry> COrgCalendarDayView::SlotLengthMenu() {
    return {{QStringLiteral("10 minutes"), 10},
            {QStringLiteral("15 minutes"), 15},
            {QStringLiteral("30 minutes"), 30},
            {QStringLiteral("1 hour"), 60},
            {QStringLiteral("2 hours"), 120}};
}

QString COrgCalendarDayView::ChooseDayCount(int days, COrgDocument* doc) {
    SetDaysShown(days);
    Refresh(doc);
    // The hint is returned for the window to show.
    return kOrgCalendarWheelHint;
}

void COrgCalendarDayView::ChooseSlotLength(int minutes, COrgDocument* doc) {
    SetMinutesPerSlot(minutes);
    Refresh(doc);
}

void COrgCalendarDayView::Wheel(int notches, bool ctrl, int x, int y) {
    if (notches == 0)
        return;
    if (!ctrl) {
        // Each notch scrolls two slots; positive notches move toward midnight.
        SetScrollY(m_scrollY - notches * 2 * m_slotHeight);
        return;
    }
    // With Ctrl, over the hour labels each notch changes the slot length by 10 minutes; elsewhere
    // it changes the number of days by one. The setters clamp both.
    if (Locate(x, y).area == EOrgDayViewArea::HourLabels)
        SetMinutesPerSlot(m_minutesPerSlot + 10 * notches);
    else
        SetDaysShown(m_daysShown + notches);
    RequestRefresh();
}

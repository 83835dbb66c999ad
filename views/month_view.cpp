/*
 * Lays out a grid of whole weeks that starts on a chosen weekday and holds the stored day, maps
 * points to cells and boxes, and fills the cells with one folder's tasks. Setters change state and
 * request a refresh, which OnTimer carries out through Refresh. Refresh gathers the appearances of
 * each task in the shown days and ranks the tasks by stored start. Each cell keeps only as many
 * boxes as its height allows and counts the rest. The boxes go to the calendar core in cell order,
 * and each cell records where its run begins.
 */
#include "views/month_view.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "base/trace.h"
#include "store/document.h"
#include "store/item.h"
#include "store/item_compare.h"

#include <algorithm>
#include <mutex>

namespace {
const QString kStartVar = QStringLiteral("org_taskstart");

// 0 = Sunday, as the date fields count.
int DayOfWeek(qint64 day) {
    // The double modulo keeps negative day numbers within 0..6: day -8 gives (-2 % 7 + 7) % 7 = 5.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}
} // namespace

COrgMonthView::COrgMonthView() : COrgCalendarViewCore(true) {
    m_cells.resize(static_cast<size_t>(CellCount()));
}

void COrgMonthView::SetClientRect(const SOrgRect& client) {
    if (client == m_client)
        return;
    m_client = client;
    // How many boxes a cell keeps depends on its height.
    RequestRefresh();
}

void COrgMonthView::SetDate(const COrgDateTime& date) {
    qint64 number = 0;
    // A date that has no day number is ignored and the current date stays.
    if (OrgDayNumber(date, number) && number != m_date) {
        m_date = number;
        RequestRefresh();
    }
}

COrgDateTime COrgMonthView::Date() const {
    return OrgDayAt(m_date);
}

void COrgMonthView::SetFirstWeekday(int dayOfWeek) {
    dayOfWeek = std::clamp(dayOfWeek, 0, 6);
    if (dayOfWeek != m_firstWeekday) {
        m_firstWeekday = dayOfWeek;
        RequestRefresh();
    }
}

void COrgMonthView::SetWeekRows(int rows) {
    rows = std::clamp(rows, kMinRows, kMaxRows);
    if (rows != m_rows) {
        m_rows = rows;
        RequestRefresh();
    }
}

void COrgMonthView::SetFolder(const QString& folderPath) {
    if (folderPath != m_folder) {
        m_folder = folderPath;
        RequestRefresh();
    }
}

void COrgMonthView::SetFilter(std::function<bool(const COrgItem&)> shown) {
    // A new filter always requests a refresh, because two std::function values cannot be compared.
    m_filter = std::move(shown);
    RequestRefresh();
}

COrgDateTime COrgMonthView::FirstDisplayedDay() const {
    int year = 0;
    int month = 0;
    int day = 0;
    OrgCivilFromDays(m_date, year, month, day);
    const qint64 first = OrgDaysFromCivil(year, month, 1);
    // Steps back to the nearest configured weekday on or before the month's first day: a month
    // that starts on Wednesday (3), with weeks starting on Monday (1), begins the grid (3 - 1 + 7)
    // % 7 = 2 days earlier.
    return OrgDayAt(first - (DayOfWeek(first) - m_firstWeekday + 7) % 7);
}

COrgDateTime COrgMonthView::CellDate(int cell) const {
    return OrgAddDays(FirstDisplayedDay(), cell);
}

bool COrgMonthView::CellInMonth(int cell) const {
    int year = 0;
    int month = 0;
    int day = 0;
    OrgCivilFromDays(m_date, year, month, day);
    COrgDateFields fields;
    // Cells that belong to the neighbouring months give false, and so does a date without fields.
    return CellDate(cell).GetFields(fields) && fields.year == year && fields.month == month;
}

SOrgRect COrgMonthView::CellRect(int cell) const {
    const int width = m_client.Width() / 7;
    // Integer division leaves the remainder pixels at the right and bottom unused; CellAt divides
    // the same way, so hits match the cells as they are drawn.
    const int height = (m_client.Height() - kHeaderHeight) / m_rows;
    const int left = m_client.left + cell % 7 * width;
    const int top = m_client.top + kHeaderHeight + cell / 7 * height;
    return {left, top, left + width, top + height};
}

bool COrgMonthView::InCaptionRow(int x, int y) const {
    return x >= m_client.left && x < m_client.right && y >= m_client.top && y < m_client.top + kHeaderHeight;
}

int COrgMonthView::CellAt(int x, int y) const {
    const int width = m_client.Width() / 7;
    const int height = (m_client.Height() - kHeaderHeight) / m_rows;
    // A client area too small for a cell, or a point to the left of or above the grid, hits no
    // cell.
    if (width <= 0 || height <= 0 || x < m_client.left || y < m_client.top + kHeaderHeight)
        return -1;
    const int column = (x - m_client.left) / width;
    const int row = (y - m_client.top - kHeaderHeight) / height;
    // Points in the leftover strip at the right or bottom, or beyond it, miss.
    if (column >= 7 || row >= m_rows)
        return -1;
    return row * 7 + column;
}

QString COrgMonthView::WeekdayCaption(int column) const {
    return OrgFormatDateTimePattern(CellDate(column), QStringLiteral("%a"));
}

QString COrgMonthView::CellCaption(int cell) const {
    return OrgFormatDate(CellDate(cell), false, false);
}

int COrgMonthView::BoxesPerCell() const {
    const int height = (m_client.Height() - kHeaderHeight) / m_rows;
    // Counts whole lines only in the space below the caption; a cell shorter than its caption
    // gives 0, and Refresh then only counts its tasks.
    return std::max(0, (height - kCaptionHeight) / kBoxLineHeight);
}

void COrgMonthView::Clear() {
    m_cells.assign(static_cast<size_t>(CellCount()), SOrgMonthCell());
    SetBoxes({});
    // Clearing also marks the refresh as done, so OnTimer stops retrying while there is no folder
    // or document.
    RefreshDone();
}

void COrgMonthView::Refresh(COrgDocument* doc) {
    if (m_folder.isEmpty()) {
        OrgTrace(kOrgMonthViewNoFolderTrace);
        Clear();
        return;
    }
    doc = OrgDocOrCurrent(doc);
    if (!doc) {
        Clear();
        return;
    }
    RefreshDone();
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    qint64 firstDay = 0;
    OrgDayNumber(FirstDisplayedDay(), firstDay);
    const int cellCount = CellCount();
    const std::vector<const COrgItem*> tasks =
        OrgCalendarCandidates(doc, m_folder, firstDay, firstDay + cellCount - 1, m_filter);
    const COrgCalendarRange range(firstDay, cellCount);

    // Where each task shows first, then only the tasks that show are sorted: a grid of weeks
    // holds a small part of a large database.
    struct SShown {
        const COrgItem* task;
        size_t begin;
        size_t end;
    };
    std::vector<SOrgTaskAppearance> appearances;
    std::vector<SShown> shown;
    for (const COrgItem* task : tasks) {
        const size_t begin = appearances.size();
        OrgForEachTaskAppearance(
            *task, range, [&](const SOrgTaskAppearance& appearance) { appearances.push_back(appearance); });
        // Tasks that have no appearance in the shown days are dropped here, before the sort.
        if (appearances.size() > begin)
            shown.push_back({task, begin, appearances.size()});
    }
    std::vector<COrgSortKey> keys;
    keys.reserve(shown.size());
    for (const SShown& entry : shown)
        keys.emplace_back(*entry.task, kStartVar);
    // order holds indices into shown, ascending by stored start; a task's position in it is the
    // rank that breaks ties below.
    const std::vector<int> order = OrgSortOrder(keys, true);

    // A cell lists its tasks by the time they begin that day, as each line shows it; tasks of
    // the same time keep the order by stored start. (By stored start alone, a repeating task
    // would come first every day just because its series began long ago, and hide the morning
    // under "more".) A box is only made for what the cell can show; the rest is a count.
    struct SCandidate {
        int second;
        int rank;
        size_t appearance;
        const COrgItem* task;
    };
    const auto before = [](const SCandidate& a, const SCandidate& b) {
        // An earlier time of day comes first; equal times fall back to the stored-start rank.
        return a.second != b.second ? a.second < b.second : a.rank < b.rank;
    };
    const size_t capacity = static_cast<size_t>(BoxesPerCell());
    std::vector<std::vector<SCandidate>> best(static_cast<size_t>(cellCount));
    std::vector<SOrgMonthCell> cells(static_cast<size_t>(cellCount));
    for (int rank = 0; rank < static_cast<int>(order.size()); ++rank) {
        const SShown& entry = shown[static_cast<size_t>(order[static_cast<size_t>(rank)])];
        for (size_t i = entry.begin; i < entry.end; ++i) {
            const size_t cell = static_cast<size_t>(appearances[i].dayIndex);
            // Every appearance counts toward the cell's total, including those that get no box.
            ++cells[cell].taskCount;
            if (capacity == 0)
                continue;
            std::vector<SCandidate>& list = best[cell];
            const SCandidate candidate{appearances[i].secondOfDay, rank, i, entry.task};
            // A full list turns away any candidate that does not come before its last entry. With
            // a capacity of 3 holding 8:00, 9:00 and 10:00, a 9:30 candidate goes third and 10:00
            // drops off; upper_bound places equal candidates after the ones already there.
            if (list.size() == capacity && !before(candidate, list.back()))
                continue;
            list.insert(std::upper_bound(list.begin(), list.end(), candidate, before), candidate);
            if (list.size() > capacity)
                list.pop_back();
        }
    }
    std::vector<std::vector<SOrgCalendarBox>> perCell(static_cast<size_t>(cellCount));
    for (size_t cell = 0; cell < best.size(); ++cell) {
        for (const SCandidate& candidate : best[cell]) {
            const SOrgTaskAppearance& appearance = appearances[candidate.appearance];
            SOrgCalendarBox box = OrgMakeCalendarBox(*candidate.task, appearance);
            box.column = appearance.dayIndex;
            perCell[cell].push_back(std::move(box));
        }
    }

    std::vector<SOrgCalendarBox> boxes;
    for (int cell = 0; cell < cellCount; ++cell) {
        SOrgMonthCell& info = cells[static_cast<size_t>(cell)];
        // firstBox and shownBoxes locate this cell's run in the flat box list, which is built one
        // cell after another.
        info.firstBox = static_cast<int>(boxes.size());
        info.shownBoxes = static_cast<int>(perCell[static_cast<size_t>(cell)].size());
        const SOrgRect rect = CellRect(cell);
        int top = rect.top + kCaptionHeight;
        for (SOrgCalendarBox& box : perCell[static_cast<size_t>(cell)]) {
            box.rect = {rect.left + 2, top, rect.right - 2, top + kBoxLineHeight - 1};
            top += kBoxLineHeight;
            boxes.push_back(std::move(box));
        }
    }
    m_cells = std::move(cells);
    SetBoxes(std::move(boxes));
}

bool COrgMonthView::OnTimer(COrgDocument* doc) {
    if (!NeedsRefresh())
        return false;
    Refresh(doc);
    return true;
}

void COrgMonthView::ClickAt(int x, int y, bool ctrl) {
    const int box = HitTest(x, y);
    // A click on an empty part of a cell still reaches the core, with the negative hit result;
    // clicks outside the grid are ignored.
    if (box >= 0 || CellAt(x, y) >= 0)
        Click(box, ctrl);
}

SOrgCalendarAction COrgMonthView::DoubleClick(int x, int y) {
    SOrgCalendarAction action;
    if (InCaptionRow(x, y)) {
        // From any row count other than 13 this asks for 13 rows, and from 13 it asks for 6;
        // SetWeekRows clamps both.
        SetWeekRows(m_rows == 13 ? 6 : 13);
        return action;
    }
    const int box = HitTest(x, y);
    if (box >= 0) {
        action.kind = SOrgCalendarAction::OpenTask;
        action.guid = Boxes()[static_cast<size_t>(box)].guid;
        return action;
    }
    // A free cell gives a create action for that cell's day; outside the grid the action keeps its
    // default kind.
    if (CellDateAt(x, y, action.start))
        action.kind = SOrgCalendarAction::CreateTask;
    return action;
}

EOrgCalendarMenu COrgMonthView::ContextMenuAt(int x, int y) const {
    if (InCaptionRow(x, y))
        return EOrgCalendarMenu::WeekRows;
    if (HitTest(x, y) >= 0)
        return EOrgCalendarMenu::Box;
    return CellAt(x, y) >= 0 ? EOrgCalendarMenu::FreeCell : EOrgCalendarMenu::None;
}

std::vector<SOrgCalendarMenuEntry> COrgMonthView::WeekRowsMenu() {
    return {{QStringLiteral("1 month (default)"), 6},
            {QStringLiteral("2 months"), 10},
            {QStringLiteral("3 months"), 14}};
}

QString COrgMonthView::ChooseWeekRows(int rows, COrgDocument* doc) {
    SetWeekRows(rows);
    Refresh(doc);
    return kOrgCalendarWheelHint;
}

void COrgMonthView::Wheel(int notches, bool ctrl) {
    // Only a wheel turn with Ctrl held changes the rows, one week per notch, clamped by
    // SetWeekRows.
    if (ctrl && notches != 0)
        SetWeekRows(m_rows + notches);
}

bool COrgMonthView::CellDateAt(int x, int y, COrgDateTime& date) const {
    const int cell = CellAt(x, y);
    if (cell < 0)
        return false;
    date = CellDate(cell);
    return true;
}

/*
 * Holds the Schedule panel's state and keeps the day grid and the month grid in step with it. That
 * state is the mode, the pressed mode button, the current date as a day number and the folder.
 * PressButton either switches the mode through SetMode or moves the date through Step, and both
 * paths end in Refresh. Refresh hands the current date to both views and rebuilds only the ones
 * the mode shows. Buttons takes its tooltips and pressed state from the mode, and Layout splits an
 * area among the views by mode. Until a folder is set, Refresh only clears the views.
 */
#include "views/calendar_panel.h"

#include "base/date_math.h"
#include "base/trace.h"
#include "platform/desktop.h"

#include <algorithm>

COrgCalendarPanel::COrgCalendarPanel() {
    // Today as a day number; both views start on it, and the member defaults put the panel in the
    // one-day grid.
    OrgDayNumber(OrgNowWholeSeconds(), m_current);
    m_day.SetFirstDay(CurrentDate());
    m_month.SetDate(CurrentDate());
}

COrgDateTime COrgCalendarPanel::CurrentDate() const {
    return OrgDayAt(m_current);
}

void COrgCalendarPanel::SetCurrentDate(const COrgDateTime& date) {
    OrgDayNumber(date, m_current);
}

void COrgCalendarPanel::SetFolder(const QString& folderPath) {
    m_folder = folderPath;
    m_day.SetFolder(folderPath);
    m_month.SetFolder(folderPath);
}

void COrgCalendarPanel::SetFilter(std::function<bool(const COrgItem&)> shown) {
    m_day.SetFilter(shown);
    // The predicate is copied into the day view first and only then moved into the month view; the
    // other order would give the day view a moved-from function.
    m_month.SetFilter(std::move(shown));
}

std::vector<SOrgCalendarButtonInfo> COrgCalendarPanel::Buttons() const {
    // Previous and next step by month in month and dual modes and by day otherwise, so the
    // tooltips follow that.
    const bool byMonth = m_mode == OrgCalendarModeMonth || m_mode == OrgCalendarModeDual;
    std::vector<SOrgCalendarButtonInfo> buttons = {
        {OrgCalendarButtonList, QStringLiteral("List"), QStringLiteral("List mode"), true, false},
        {OrgCalendarButtonDay, QStringLiteral("One day"), QStringLiteral("1 day"), true, false},
        {OrgCalendarButtonWeek, QStringLiteral("Week"), QStringLiteral("Week"), true, false},
        {OrgCalendarButtonMonth, QStringLiteral("Month"), QStringLiteral("Month"), true, false},
        {OrgCalendarButtonBoth, QStringLiteral("Both"), QStringLiteral("Dual mode (month and day)"), true,
         false},
        {OrgCalendarButtonPrevious, QStringLiteral("<"),
         byMonth ? QStringLiteral("Previous month") : QStringLiteral("Previous day"), false, false},
        {OrgCalendarButtonToday, QStringLiteral("Today"), QStringLiteral("Go to today"), false, false},
        {OrgCalendarButtonNext, QStringLiteral(">"),
         byMonth ? QStringLiteral("Next month") : QStringLiteral("Next day"), false, false},
    };
    // Only a mode button can show pressed, and only the one SetMode recorded; the three step
    // buttons never do.
    for (SOrgCalendarButtonInfo& button : buttons)
        button.pressed = button.isMode && button.id == m_pressed;
    return buttons;
}

void COrgCalendarPanel::SetMode(int mode, int button) {
    m_mode = mode;
    m_pressed = button;
}

SOrgCalendarHint COrgCalendarPanel::PressButton(int button, COrgDocument* doc) {
    SOrgCalendarHint hint;
    switch (button) {
    case OrgCalendarButtonList:
        SetMode(OrgCalendarModeList, button);
        break;
    case OrgCalendarButtonDay:
        SetMode(OrgCalendarModeDay, button);
        m_day.SetDaysShown(1);
        break;
    case OrgCalendarButtonWeek:
        SetMode(OrgCalendarModeDay, button);
        m_day.SetDaysShown(7);
        hint.text = kOrgCalendarWeekHint;
        break;
    case OrgCalendarButtonMonth:
        SetMode(OrgCalendarModeMonth, button);
        break;
    case OrgCalendarButtonBoth:
        SetMode(OrgCalendarModeDual, button);
        // Dual mode always puts one day beside the month, whatever count the day grid had before.
        m_day.SetDaysShown(1);
        break;
    case OrgCalendarButtonPrevious:
    case OrgCalendarButtonNext:
        // In list mode the step buttons only show a message: the date stays and nothing is
        // refreshed.
        if (m_mode == OrgCalendarModeList) {
            OrgDesktop().MessageBox(button == OrgCalendarButtonPrevious ? kOrgCalendarPreviousInListText
                                                                        : kOrgCalendarNextInListText);
            return hint;
        }
        Step(button == OrgCalendarButtonPrevious ? -1 : 1, doc);
        return hint;
    case OrgCalendarButtonToday:
        if (m_mode == OrgCalendarModeList) {
            OrgDesktop().MessageBox(kOrgCalendarTodayInListText);
            return hint;
        }
        // Today resets the current date to now, then refreshes itself, so it returns early like
        // the step buttons.
        OrgDayNumber(OrgNowWholeSeconds(), m_current);
        Refresh(doc);
        hint.text = kOrgCalendarTodayHint;
        hint.atToday = true;
        return hint;
    default:
        return hint;
    }
    // Only the five mode buttons reach this refresh, so the newly shown view is rebuilt with the
    // current date.
    Refresh(doc);
    return hint;
}

void COrgCalendarPanel::Step(int direction, COrgDocument* doc) {
    if (m_mode == OrgCalendarModeDay) {
        // In day mode a step is one day even when the grid shows seven, so Next moves a week view
        // by a single day.
        m_current += direction;
    } else {
        // A month step keeps the day of the month where the next month has it, else takes the
        // month's last day (31 January goes to the end of February).
        int year = 0;
        int month = 0;
        int day = 0;
        OrgCivilFromDays(m_current, year, month, day);
        month += direction;
        // Month overflow carries into the year: 15 December plus one step gives month 13, which
        // becomes January of the following year.
        if (month < 1) {
            month = 12;
            --year;
        } else if (month > 12) {
            month = 1;
            ++year;
        }
        // The month's length is the gap between the first of the following month and its own
        // first; for December the following month is January of the next year.
        const int nextYear = month == 12 ? year + 1 : year;
        const int nextMonth = month == 12 ? 1 : month + 1;
        const qint64 monthLength =
            OrgDaysFromCivil(nextYear, nextMonth, 1) - OrgDaysFromCivil(year, month, 1);
        m_current = OrgDaysFromCivil(year, month, std::min<int>(day, static_cast<int>(monthLength)));
    }
    Refresh(doc);
}

void COrgCalendarPanel::Refresh(COrgDocument* doc) {
    // Both views take the date even when hidden, so a view shown later opens on the current date.
    m_day.SetFirstDay(CurrentDate());
    m_month.SetDate(CurrentDate());
    // Without a folder both views are emptied and the store is not read.
    if (m_folder.isEmpty()) {
        OrgTrace(kOrgCalendarPanelNoFolderTrace);
        m_day.Clear();
        m_month.Clear();
        return;
    }
    // A hidden view is rebuilt when its mode is chosen again.
    if (m_mode == OrgCalendarModeDay || m_mode == OrgCalendarModeDual)
        m_day.Refresh(doc);
    if (m_mode == OrgCalendarModeMonth || m_mode == OrgCalendarModeDual)
        m_month.Refresh(doc);
}

SOrgCalendarPanelLayout COrgCalendarPanel::Layout(const SOrgRect& area) const {
    SOrgCalendarPanelLayout layout;
    switch (m_mode) {
    case OrgCalendarModeDay:
        layout.dayVisible = true;
        layout.day = area;
        break;
    case OrgCalendarModeMonth:
        layout.monthVisible = true;
        layout.month = area;
        break;
    case OrgCalendarModeDual: {
        layout.dayVisible = true;
        layout.monthVisible = true;
        // Integer percent split: an area 1000 pixels wide gives the month its left 650 pixels and
        // the day grid the remaining 350.
        const int monthWidth = area.Width() * 65 / 100;
        layout.month = {area.left, area.top, area.left + monthWidth, area.bottom};
        layout.day = {area.left + monthWidth, area.top, area.right, area.bottom};
        break;
    }
    // List mode, and any mode value not handled above, shows the list over the whole area.
    default:
        layout.listVisible = true;
        layout.list = area;
        break;
    }
    return layout;
}

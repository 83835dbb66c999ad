#pragma once
// The Schedule tab's calendar panel without its window: which of the list, the day grid, the
// month grid or both is shown, the current date and how the buttons move it, where each view
// goes, and the messages and hints that go with it. The panel window draws the eight buttons,
// places the views where Layout says and passes button presses here.

#include "views/calendar_day_view.h"
#include "views/month_view.h"

#include <functional>

enum EOrgCalendarMode {
    OrgCalendarModeDay = 0,   // the day grid, one day or more
    OrgCalendarModeMonth = 1, // the month grid
    OrgCalendarModeDual = 2,  // month and one day side by side
    OrgCalendarModeList = 3,  // the task list
};

// The panel's buttons (their control identifiers).
enum EOrgCalendarButton {
    OrgCalendarButtonList = 1140,
    OrgCalendarButtonDay = 1138,
    OrgCalendarButtonWeek = 1139,
    OrgCalendarButtonMonth = 1141,
    OrgCalendarButtonBoth = 1142,
    OrgCalendarButtonPrevious = 1214,
    OrgCalendarButtonToday = 1037,
    OrgCalendarButtonNext = 1215,
};

inline const QString kOrgCalendarPanelNoFolderTrace =
    QStringLiteral("err COrgCalendarDlg::Refresh () : cur dir is not set");
inline const QString kOrgCalendarPreviousInListText =
    QStringLiteral("this function is unavailable in 'list mode'.\r\nPlease go to week or day view.");
inline const QString kOrgCalendarNextInListText =
    QStringLiteral("this function is inavailable in 'list mode'.\r\nPlease go to week or day view.");
inline const QString kOrgCalendarTodayInListText =
    QStringLiteral("'Go to today' is impossible in 'list mode'.\r\nPlease go to week or day view.");
inline const QString kOrgCalendarWeekHint =
    QStringLiteral("7 days are shown. Note, that you can change this number by using Ctrl+mouse wheel");
inline const QString kOrgCalendarTodayHint = QStringLiteral("here it is");

struct SOrgCalendarButtonInfo {
    int id = 0;
    QString caption;
    QString tooltip;
    bool isMode = false;  // one of the five mode buttons
    bool pressed = false; // a mode button's pressed state
};

// A hint to show in the hint balloon after an action; empty when there is none.
struct SOrgCalendarHint {
    QString text;
    bool atToday = false; // point at today's cell rather than at the button
    bool IsEmpty() const { return text.isEmpty(); }
};

// Where the panel's parts go, below the button row.
struct SOrgCalendarPanelLayout {
    bool dayVisible = false;
    bool monthVisible = false;
    bool listVisible = false;
    SOrgRect day;
    SOrgRect month;
    SOrgRect list;
};

class COrgCalendarPanel {
public:
    // Starts in the one-day grid on today.
    COrgCalendarPanel();

    COrgCalendarDayView& DayView() { return m_day; }
    const COrgCalendarDayView& DayView() const { return m_day; }
    COrgMonthView& MonthView() { return m_month; }
    const COrgMonthView& MonthView() const { return m_month; }

    int Mode() const { return m_mode; }
    COrgDateTime CurrentDate() const;
    // Sets the current date (the views follow at the next refresh).
    void SetCurrentDate(const COrgDateTime& date);
    // The main window's current folder and list predicate, handed to both views.
    void SetFolder(const QString& folderPath);
    const QString& Folder() const { return m_folder; }
    void SetFilter(std::function<bool(const COrgItem&)> shown);

    // The eight buttons in panel order, tooltips as the current mode has them.
    std::vector<SOrgCalendarButtonInfo> Buttons() const;
    // The mode button shown pressed (exactly one is).
    int PressedButton() const { return m_pressed; }

    // A button press. Mode buttons switch and refresh; "<", "Today" and ">" move the current date
    // (in list mode they only tell the user they cannot). Returns the hint to show, if any.
    SOrgCalendarHint PressButton(int button, COrgDocument* doc = nullptr);

    // The views follow the current date and folder and rebuild (the shown ones). Without a
    // folder nothing is shown.
    void Refresh(COrgDocument* doc = nullptr);

    // Where the day grid, the month grid and the list go in the area below the buttons.
    SOrgCalendarPanelLayout Layout(const SOrgRect& area) const;

private:
    void SetMode(int mode, int button);
    void Step(int direction, COrgDocument* doc);

    COrgCalendarDayView m_day;
    COrgMonthView m_month;
    int m_mode = OrgCalendarModeDay;
    int m_pressed = OrgCalendarButtonDay;
    qint64 m_current = 0;
    QString m_folder;
};

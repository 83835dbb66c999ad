#pragma once
// The program's own HTML: the page frame (also used by the agenda's HTML copy), the built-in
// item layout for exports without a template, and the table of days the calendar exports.

#include "base/date_time.h"

#include <QString>
#include <vector>

class COrgItem;

inline const QString kOrgHtmlNoTitle = QStringLiteral("No title");
inline const QString kOrgHtmlItemSeparator = QStringLiteral("<br><hr>\r\n");
inline const QString kOrgHtmlCalendarTableStart = QStringLiteral(
    "<table  border=\"1\" cellpadding=\"2\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
    "bordercolor=\"#808080\" >");
inline const QString kOrgHtmlCalendarDayFormat = QStringLiteral("%a, %b, %d");

// "&", "<", ">" and the double quote as entities: a value put into a page shows as itself.
QString OrgHtmlEscape(const QString& text);
// A text placed into a page: escaped, trailing line breaks, tabs and blanks removed, and each
// line break (CR LF, LF or CR) turned into "<br>".
QString OrgHtmlText(const QString& text);
// A secondary text, in smaller letters.
QString OrgHtmlSecondary(const QString& html);

// The frame: the head (declaring UTF-8, the encoding of the files written) and the closing
// "Generated with" line.
QString OrgHtmlPageBegin();
QString OrgHtmlPageEnd();

// One item in the built-in layout: the title, a task's dates, its values, its note.
QString OrgHtmlItem(const COrgItem& item);
// The built-in page of a list of items, separated by rules.
QString OrgHtmlBuiltInPage(const std::vector<const COrgItem*>& items);

// Whether a task is drawn on a calendar day, as the calendar draws it: a task that does not
// repeat and runs over several dates on every day of its range, any other on the days it occurs.
// multiDay tells which rule applied.
bool OrgHtmlTaskOnDay(const COrgItem& task, const COrgDateTime& day, bool* multiDay = nullptr);
// The table of the days the calendar shows, one row per day with the day's tasks (given in the
// calendar's order; items of other types are left out).
QString OrgHtmlCalendarTable(const std::vector<COrgDateTime>& days,
                             const std::vector<const COrgItem*>& tasks);
// The table inside the page frame.
QString OrgHtmlCalendarPage(const std::vector<COrgDateTime>& days, const std::vector<const COrgItem*>& tasks);

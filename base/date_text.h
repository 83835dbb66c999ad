#pragma once
// Dates as the user reads them: strftime patterns filled from a date's calendar fields in the
// C library's current locale, the long and short formats of the options, the fixed status-line
// texts, and the date-format menu and preview the options page shows.

#include "base/date_time.h"

#include <QString>
#include <vector>

class COrgOptions;

inline const QString kOrgDefaultLongDateFormat = QStringLiteral("%a %d-%b-%Y");
inline const QString kOrgDefaultShortDateFormat = QStringLiteral("%a, %d %b");

// Formats a date with a strftime pattern (names of days and months from LC_TIME). A date without
// calendar fields (invalid, null, out of range) gives the empty text, as does a pattern whose
// result would not fit in 64 Ki characters.
QString OrgFormatDateTimePattern(const COrgDateTime& date, const QString& pattern);

// The long or the short date pattern of the options; an empty option means the built-in default.
QString OrgGetDateFormat(const COrgOptions& options, bool longFormat);
// The date in the long or short format, with " %H:%M" appended when withTime is set. The first
// form reads the process-wide options.
QString OrgFormatDate(const COrgDateTime& date, bool longFormat, bool withTime);
QString OrgFormatDate(const COrgDateTime& date, bool longFormat, bool withTime, const COrgOptions& options);

// The fixed texts of the status line and the item texts: "unknown" for an empty date, else the
// weekday, date, time and seconds parts asked for, trailing blanks trimmed.
QString OrgDateToText(const COrgDateTime& date, bool withDate, bool withTime, bool withSeconds,
                      bool withWeekday);

// One entry of the popup menu beside a date-format edit.
struct SOrgDateFormatMenuEntry {
    enum class EAction {
        Clear,   // empties the edit
        Replace, // a ready format: replaces the edit's text
        Insert,  // a single field: inserted at the caret
    };
    EAction action = EAction::Replace;
    QString pattern; // what is put into the edit (empty for Clear)
    QString text;    // what the menu shows: the pattern, a tab, and "now" formatted with it
};

// The menu's entries in order, previewed with the given time.
std::vector<SOrgDateFormatMenuEntry> OrgDateFormatMenu(const COrgDateTime& now);
// The part of a menu text that goes into the edit: everything before the first tab.
QString OrgDateFormatFromMenuText(const QString& menuText);
// "Preview: " + now formatted with the edit's text (an empty edit previews the built-in default).
QString OrgDateFormatPreview(const QString& editText, bool longFormat, const COrgDateTime& now);

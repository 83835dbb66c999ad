#pragma once
// What the item lists draw, as data: the text and icons of each cell, the detail line below a
// row, the emphasis of unfinished work, the row separator colour, the row height and the
// background bitmap. The list widgets only paint what these functions return.

#include <QString>

class COrgDateTime;
class COrgItem;

// Drawn in place of the cells of a to-do row whose item has gone.
inline const QString kOrgListInvalidItemText = QStringLiteral("error, item invalid");
// Shown in the deadline column of a to-do without a deadline.
inline const QString kOrgListNoDeadlineText = QStringLiteral("Not defined");
// Shown for a date that is not set (the year 1899) or not valid.
inline const QString kOrgListUnknownDateText = QStringLiteral("unknown");
// The title text starts this many pixels right of the cell, after the item type icon.
constexpr int kOrgListTitleTextIndent = 11;

enum class EOrgPriorityIcon { None, Low, Medium, High };

// Settings read once per refill or paint, not once per cell.
struct SOrgListCellOptions {
    bool priorityAsPercents = false; // org_opt_b_priority_as_percents
};
SOrgListCellOptions OrgListCellOptionsFromSettings();

struct SOrgListCell {
    QString text;                                           // one line; "&" is literal
    EOrgPriorityIcon priorityIcon = EOrgPriorityIcon::None; // drawn first
    bool repeatIcon = false;                                // after the priority icon
    bool typeIcon = false;                                  // the item's type icon before the title
};

// The cell of an item in the column of a variable.
SOrgListCell OrgListCell(const COrgItem& item, const QString& variable, const SOrgListCellOptions& options);
// A date cell: the long date format with the time, or "unknown" for an unset date.
QString OrgListDateText(const COrgDateTime& date);
// Low for 0..33, medium for 34..66, high above.
EOrgPriorityIcon OrgPriorityIconFor(int priority);

// Tasks and to-dos not yet complete are drawn in the emphasis font.
bool OrgListRowEmphasized(const COrgItem& item);

// The text below a row's cells when rows have more than one line: the contact summary for a
// contact, the item's note on one line for the others.
QString OrgListDetailText(const COrgItem& item);
// The four-line summary of a contact: personal, business, personal address, note.
QString OrgContactSummary(const COrgItem& item);
// A text on one line: line feeds become blanks, carriage returns go.
QString OrgListOneLine(const QString& text);

// Row height in pixels for a number of lines (1 to 6) and the small-icon height.
int OrgListRowHeight(int linesPerRow, int smallIconHeight);
// The detail text is drawn when rows have more than one line and are taller than 18 pixels.
bool OrgListShowsDetail(int linesPerRow, int rowHeight);

struct SOrgRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const SOrgRgb&) const = default;
};
// The line between rows: the background lightened by 50 when it is dark (mean below 128),
// darkened by 50 otherwise.
SOrgRgb OrgListSeparatorColor(const SOrgRgb& background);

// The bitmap file name of a list (item type, 0 for the any-item list); empty for the task list.
QString OrgListBackgroundName(int listType);
// The file to load as the list's background: empty when the option is off, the list has none or
// the file is not there. A relative name is looked up in "images" under the program folder.
QString OrgListBackgroundPath(const QString& name, bool showImages, const QString& programFolder);
// The same, with the option and the shipped data folder of this installation.
QString OrgListBackgroundPath(int listType);

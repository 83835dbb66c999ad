/*
 * Turns an item and a column variable into what a list draws: the cell text and icons, the detail
 * line, row emphasis, row height, separator colour and background bitmap path. OrgListCell first
 * checks the four date variables, then completion, priority and title, and otherwise shows the
 * item's variable as text. The caller reads settings once into SOrgListCellOptions and passes them
 * to each cell. The background path combines the option, the shipped data folder and a check that
 * the file exists.
 */
#include "views/list_cells.h"

#include "base/date_text.h"
#include "base/options.h"
#include "base/paths.h"
#include "store/item.h"

#include <QFileInfo>
#include <algorithm>

namespace {
enum class EDateField { None, Created, Modified, TaskStart, TaskEnd };

// Date variables are matched without regard to case; any other name gives None, so OrgListCell
// goes on to its other cases.
EDateField DateFieldOf(const QString& variable) {
    if (variable.compare(QLatin1String("org_created"), Qt::CaseInsensitive) == 0)
        return EDateField::Created;
    if (variable.compare(QLatin1String("org_modified"), Qt::CaseInsensitive) == 0)
        return EDateField::Modified;
    if (variable.compare(QLatin1String("org_taskstart"), Qt::CaseInsensitive) == 0)
        return EDateField::TaskStart;
    if (variable.compare(QLatin1String("org_taskend"), Qt::CaseInsensitive) == 0)
        return EDateField::TaskEnd;
    return EDateField::None;
}

// A label of the contact summary and the contact variable it shows.
struct SSummaryField {
    const char* label;
    const char* variable;
};

// The summary keeps one line per section, so that a row of up to six lines shows all of it.
void AppendSection(QString& out, const COrgItem& item, const char* heading,
                   std::initializer_list<SSummaryField> fields) {
    // The heading is written even when every field is empty. Each non-empty value follows as "
    // label: value", flattened and trimmed so that a multi-line field cannot add a line.
    out += QString::fromLatin1(heading);
    for (const SSummaryField& field : fields) {
        const QString value =
            OrgListOneLine(item.Vars().GetString(QString::fromLatin1(field.variable))).trimmed();
        if (value.isEmpty())
            continue;
        out += QLatin1Char(' ') + QString::fromLatin1(field.label) + QStringLiteral(": ") + value;
    }
}

int Clamp255(int value) {
    return std::clamp(value, 0, 255);
}
} // namespace

SOrgListCellOptions OrgListCellOptionsFromSettings() {
    SOrgListCellOptions options;
    options.priorityAsPercents = OrgGetOptions().GetBool(kOrgOptPriorityAsPercents);
    return options;
}

QString OrgListDateText(const COrgDateTime& date) {
    COrgDateFields fields;
    // Any failing test returns the unknown text, so a date whose fields cannot be read is never
    // formatted.
    if (!date.IsValid() || !date.GetFields(fields) || date.IsEmptyDate())
        return kOrgListUnknownDateText;
    return OrgFormatDate(date, true, true);
}

// The bounds are inclusive: 33 is low, 34 and 66 are medium, 67 is high; negative values count as
// low and values above 100 as high.
EOrgPriorityIcon OrgPriorityIconFor(int priority) {
    if (priority <= 33)
        return EOrgPriorityIcon::Low;
    if (priority <= 66)
        return EOrgPriorityIcon::Medium;
    return EOrgPriorityIcon::High;
}

SOrgListCell OrgListCell(const COrgItem& item, const QString& variable, const SOrgListCellOptions& options) {
    SOrgListCell cell;
    switch (DateFieldOf(variable)) {
    case EDateField::Created:
        cell.text = OrgListDateText(item.GetCreated());
        return cell;
    case EDateField::Modified:
        cell.text = OrgListDateText(item.GetModified());
        return cell;
    case EDateField::TaskStart:
        cell.text = OrgListDateText(item.GetTaskStart());
        return cell;
    case EDateField::TaskEnd:
        // A to-do's end date counts as a deadline only when the deadline flag is set; otherwise
        // its stored end date is ignored. Tasks always show their end date.
        if (item.GetType() == OrgItemToDo && !item.HasFlag(kOrgFlagDeadline))
            cell.text = kOrgListNoDeadlineText;
        else
            cell.text = OrgListDateText(item.GetTaskEnd());
        return cell;
    case EDateField::None:
        break;
    }
    if (variable.compare(QLatin1String("org_completion"), Qt::CaseInsensitive) == 0) {
        // For example, a completion of 75 gives "75%".
        cell.text = QString::number(item.GetCompletion()) + QLatin1Char('%');
    } else if (variable.compare(QLatin1String("org_priority"), Qt::CaseInsensitive) == 0) {
        const int priority = item.GetPriority();
        cell.priorityIcon = OrgPriorityIconFor(priority);
        // With percents on, the text holds the number and the icon keeps its level. With percents
        // off the text stays empty and only low or high draws an icon: priority 50 shows nothing,
        // 80 shows the high icon alone.
        if (options.priorityAsPercents)
            cell.text = QString::number(priority) + QLatin1Char('%');
        else if (cell.priorityIcon == EOrgPriorityIcon::Medium)
            cell.priorityIcon = EOrgPriorityIcon::None; // the usual level stays quiet
        // The repeat icon is independent of the percent option and needs a task whose
        // task_repeating_n_active is exactly 1.
        cell.repeatIcon = item.GetType() == OrgItemTask &&
                          item.Vars().GetInt64(QStringLiteral("task_repeating_n_active")) == 1;
    } else if (variable.compare(QLatin1String("org_title"), Qt::CaseInsensitive) == 0) {
        cell.text = item.GetTitle();
        cell.typeIcon = true;
    } else if (!variable.isEmpty()) {
        // An empty variable, as in a list's blank first column, leaves the cell empty.
        cell.text = item.GetVariable(variable).ToText();
    }
    return cell;
}

bool OrgListRowEmphasized(const COrgItem& item) {
    // Completion below 100 means unfinished; notes and contacts are never emphasised.
    return (item.GetType() == OrgItemTask || item.GetType() == OrgItemToDo) && item.GetCompletion() < 100;
}

QString OrgListOneLine(const QString& text) {
    QString line = text;
    // Carriage returns go first, so a CRLF break becomes one blank rather than two.
    line.remove(QLatin1Char('\r'));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QString OrgContactSummary(const COrgItem& item) {
    QString out;
    // Each later heading starts with a line break, giving one line per section. Fields are read by
    // the second string and labelled with the first; Company has no prefix but is listed under the
    // personal section.
    AppendSection(out, item, "Personal:",
                  {{"[Personal] e-mails", "[Personal] E-mails"},
                   {"[Personal] Mivvix", "[Personal] Mivvix"},
                   {"[Personal] mobile phone", "[Personal] Mobile phone"},
                   {"[Personal] phone", "[Personal] Phone"},
                   {"[Personal] web", "[Personal] Web"},
                   {"[Personal] Company", "Company"}});
    AppendSection(out, item, "\r\nBusiness:",
                  {{"[Business] e-mails", "[Business] E-mails"},
                   {"[Business] Mivvix", "[Business] Mivvix"},
                   {"[Business] mobile phone", "[Business] Mobile phone"},
                   {"[Business] phone", "[Business] Phone"},
                   {"[Business] web", "[Business] Web"}});
    AppendSection(out, item, "\r\nPersonal address:",
                  {{"[Personal] Street address", "[Personal] Street address"},
                   {"[Personal] ZIP", "[Personal] ZIP"},
                   {"[Personal] City", "[Personal] City"},
                   {"[Personal] State", "[Personal] State"},
                   {"[Personal] Country", "[Personal] Country"}});
    // The note label is always written, so a contact without a note still ends with "note:".
    out += QStringLiteral("\r\nnote:");
    const QString note = OrgListOneLine(item.GetPlainText()).trimmed();
    if (!note.isEmpty())
        out += QLatin1Char(' ') + note;
    return out;
}

QString OrgListDetailText(const COrgItem& item) {
    if (item.GetType() == OrgItemContact)
        return OrgContactSummary(item);
    return OrgListOneLine(item.GetPlainText());
}

int OrgListRowHeight(int linesPerRow, int smallIconHeight) {
    // The line count is clamped to 1..6 before two pixels are added: with 16-pixel icons, 3 lines
    // give 50 and 10 lines give 98.
    return std::clamp(linesPerRow, 1, 6) * smallIconHeight + 2;
}

bool OrgListShowsDetail(int linesPerRow, int rowHeight) {
    // Both tests must hold: a one-line row never shows detail however tall it is, and a 16-pixel
    // two-line row is too short.
    return linesPerRow > 1 && rowHeight > 18;
}

SOrgRgb OrgListSeparatorColor(const SOrgRgb& background) {
    // The integer mean picks the direction. For (240,240,240) the mean is 240 and the line becomes
    // (190,190,190); for (20,0,250) the mean is 90 and the line becomes (70,50,255) after
    // clamping.
    const int mean = (background.red + background.green + background.blue) / 3;
    const int step = mean < 128 ? 50 : -50;
    return {Clamp255(background.red + step), Clamp255(background.green + step),
            Clamp255(background.blue + step)};
}

QString OrgListBackgroundName(int listType) {
    switch (listType) {
    case OrgItemToDo:
        return QStringLiteral("todos_list_background.bmp");
    case OrgItemNote:
        return QStringLiteral("notes_list_background.bmp");
    case OrgItemContact:
        return QStringLiteral("contacts_list_background.bmp");
    case OrgItemUndefined:
        return QStringLiteral("any_list_background.bmp");
    default:
        return QString();
    }
}

QString OrgListBackgroundPath(const QString& name, bool showImages, const QString& programFolder) {
    if (!showImages || name.isEmpty())
        return QString();
    // Without a program folder a relative name would be looked up wherever we happen to run.
    if (!OrgIsAbsolutePath(name) && programFolder.isEmpty())
        return QString();
    // An absolute name is used as it stands; a relative one is joined under images in the program
    // folder. The path is returned only when a regular file exists there.
    const QString path = OrgIsAbsolutePath(name)
                             ? name
                             : OrgPathJoin(OrgPathJoin(programFolder, QStringLiteral("images")), name);
    return QFileInfo(path).isFile() ? path : QString();
}

QString OrgListBackgroundPath(int listType) {
    const QString name = OrgListBackgroundName(listType);
    if (name.isEmpty())
        return QString();
    // The option and the shipped data folder are read again on every call.
    return OrgListBackgroundPath(name, OrgGetOptions().GetBool(kOrgOptShowBkgImagesOnLists),
                                 OrgGetShippedDataFolder());
}

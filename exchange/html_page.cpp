/*
 * Builds the program's HTML as plain strings: an escaping layer (OrgHtmlEscape, OrgHtmlText), a
 * page frame, a per-item layout and a table of calendar days. OrgHtmlBuiltInPage and
 * OrgHtmlCalendarPage put their body between OrgHtmlPageBegin and OrgHtmlPageEnd. Each item goes
 * through OrgHtmlItem, which takes its type-specific fields, keywords and user variables from
 * ValueLines. The calendar table asks OrgHtmlTaskOnDay which tasks belong to each day, then orders
 * that day's entries by time of day. Every text taken from an item is escaped before it reaches
 * the page.
 */
#include "exchange/html_page.h"

#include "base/date_text.h"
#include "schedule/repetition.h"
#include "store/item.h"
#include "views/list_cells.h"

#include <algorithm>

namespace {
// The characters OrgHtmlText cuts from the end of a text: CR, LF, tab and blank only; other
// Unicode spaces stay.
bool IsTrailingSpace(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
           c == QLatin1Char(' ');
}

// The comparison ignores case, so "ORG_x" and "Org_x" are skipped just like "org_x".
bool HasPrefix(const QString& name, const char* prefix) {
    return name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The name is only escaped, so a line break in it stays raw; the value also loses its trailing
// spaces and has its breaks turned into "<br>".
QString ValueLine(const QString& name, const QString& value) {
    return QStringLiteral("<i>") + OrgHtmlEscape(name) + QStringLiteral("</i> : ") + OrgHtmlText(value) +
           QStringLiteral("<br>\r\n");
}

// The values of the built-in layout: the type's own fields, the keywords, then the user's own
// variables (the program's internal ones, which mean nothing to a reader, are left out).
QString ValueLines(const COrgItem& item) {
    QString lines;
    const int type = item.GetType();
    // Tasks and to-dos both show priority and completion as percentages; only a to-do that carries
    // the deadline flag adds its end date as a deadline.
    if (type == OrgItemTask || type == OrgItemToDo) {
        lines +=
            ValueLine(QStringLiteral("Priority"), QString::number(item.GetPriority()) + QLatin1Char('%'));
        lines +=
            ValueLine(QStringLiteral("Completed"), QString::number(item.GetCompletion()) + QLatin1Char('%'));
        if (type == OrgItemToDo && item.HasFlag(kOrgFlagDeadline))
            lines += ValueLine(QStringLiteral("Deadline"), OrgListDateText(item.GetTaskEnd()));
    }
    if (type == OrgItemContact) {
        // Contact fields come first, in the order OrgContactFieldNames gives, and fields that are
        // blank or only whitespace are skipped.
        for (const QString& field : OrgContactFieldNames()) {
            const QString value = item.Vars().GetString(field);
            if (!value.trimmed().isEmpty())
                lines += ValueLine(field, value);
        }
    }
    if (!item.GetKeywords().isEmpty())
        lines += ValueLine(QStringLiteral("Keywords"), item.GetKeywords().join(QStringLiteral(", ")));
    // Then every variable in stored order. Internal prefixes are skipped, and for a contact the
    // fields already listed are skipped too (compared case-insensitively), so no field shows
    // twice.
    const COrgVarSet& vars = item.Vars();
    for (int i = 0; i < vars.GetCount(); ++i) {
        const QString& name = vars.GetNameAt(i);
        if (HasPrefix(name, "org_") || HasPrefix(name, "task_repeating_") || HasPrefix(name, "reminder_"))
            continue;
        if (type == OrgItemContact && OrgContactFieldNames().contains(name, Qt::CaseInsensitive))
            continue;
        const QString value = vars.GetAt(i).ToText();
        if (!value.trimmed().isEmpty())
            lines += ValueLine(name, value);
    }
    // Empty when nothing qualified; OrgHtmlItem then leaves out the whole secondary block.
    return lines;
}

QString TimeText(const COrgDateTime& time) {
    return OrgFormatDateTimePattern(time, QStringLiteral("%H:%M"));
}
} // namespace

// One pass, with '&' handled like the other characters, so text that is already escaped gets
// escaped again: "&lt;" becomes "&amp;lt;" and shows literally. Single quotes and line breaks pass
// through unchanged.
QString OrgHtmlEscape(const QString& text) {
    QString out;
    // Only the unescaped length is reserved; each entity makes the result longer than that.
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString OrgHtmlText(const QString& text) {
    // Trailing characters are cut before escaping, so a note that ends in blank lines adds no
    // empty "<br>" lines. For example "a\r\nb\n\n" is cut to "a\r\nb" and comes out as "a<br>b".
    qsizetype length = text.size();
    while (length > 0 && IsTrailingSpace(text[length - 1]))
        --length;
    const QString escaped = OrgHtmlEscape(text.left(length));
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        // Escaping leaves CR and LF alone, so they can still be found here. A CR LF pair counts as
        // one break because the index skips the LF; a lone CR or lone LF gives one break each. For
        // example "x\r\r\ny" becomes "x<br><br>y".
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("<br>");
            if (i + 1 < escaped.size() && escaped[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("<br>");
        } else {
            out += c;
        }
    }
    return out;
}

// The argument goes in as it is, so callers pass text they have already escaped.
QString OrgHtmlSecondary(const QString& html) {
    return QStringLiteral("<span style=\"font-size: 80%\">") + html + QStringLiteral("</span>");
}

QString OrgHtmlPageBegin() {
    return QStringLiteral("<html><head>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                          "</head>\r\n"
                          "<body>\r\n");
}

QString OrgHtmlPageEnd() {
    return QStringLiteral("<br><br><center>Generated with Zumbrel</center>\r\n"
                          "</body></html>\r\n");
}

QString OrgHtmlItem(const COrgItem& item) {
    // An empty or whitespace-only title shows kOrgHtmlNoTitle; any other title keeps its leading
    // spaces and only loses trailing ones in OrgHtmlText.
    const QString title = item.GetTitle().trimmed().isEmpty() ? kOrgHtmlNoTitle : item.GetTitle();
    QString out = QStringLiteral("<b><u>") + OrgHtmlText(title) + QStringLiteral("</u></b><br>\r\n");
    // Only a task gets the start and end line and the repeating marker; a to-do's deadline appears
    // among its values instead.
    if (item.GetType() == OrgItemTask) {
        const QString dates = OrgHtmlEscape(OrgListDateText(item.GetTaskStart())) + QStringLiteral(", to ") +
                              OrgHtmlEscape(OrgListDateText(item.GetTaskEnd()));
        out += OrgHtmlSecondary(dates) + QStringLiteral("<br>\r\n");
        if (OrgIsRepeating(item))
            out += OrgHtmlSecondary(QStringLiteral("[repeating]")) + QStringLiteral("<br>\r\n");
    }
    const QString values = ValueLines(item);
    if (!values.isEmpty())
        out += OrgHtmlSecondary(values);
    // After trailing breaks are cut, a body with no visible text adds nothing, not even a break.
    const QString note = OrgHtmlText(item.GetPlainText());
    if (!note.isEmpty())
        out += note + QStringLiteral("<br>\r\n");
    return out;
}

// A null pointer is skipped without adding a separator. The separator goes only between two drawn
// items, never before the first or after the last, and an empty list gives just the frame.
QString OrgHtmlBuiltInPage(const std::vector<const COrgItem*>& items) {
    QString out = OrgHtmlPageBegin();
    bool first = true;
    for (const COrgItem* item : items) {
        if (!item)
            continue;
        if (!first)
            out += kOrgHtmlItemSeparator;
        first = false;
        out += OrgHtmlItem(*item);
    }
    out += OrgHtmlPageEnd();
    return out;
}

bool OrgHtmlTaskOnDay(const COrgItem& task, const COrgDateTime& day, bool* multiDay) {
    // Only whole dates are compared. A task that does not repeat, has a valid start and end, and
    // runs over different dates counts on every date from start to end inclusive: start on day 10
    // and end on day 12 gives days 10, 11 and 12. Any other task is left to OrgOccursOnDay.
    const double start = task.GetTaskStart().DatePart();
    const double end = task.GetTaskEnd().DatePart();
    const bool spans =
        !OrgIsRepeating(task) && task.GetTaskStart().IsValid() && task.GetTaskEnd().IsValid() && start != end;
    // multiDay is optional, and it is set before either rule is applied.
    if (multiDay)
        *multiDay = spans;
    if (spans) {
        const double date = day.DatePart();
        return start <= date && date <= end;
    }
    return OrgOccursOnDay(task, day, true);
}

QString OrgHtmlCalendarTable(const std::vector<COrgDateTime>& days,
                             const std::vector<const COrgItem*>& tasks) {
    // startTime is only the time of day and is used to order one day's entries; html is the
    // finished line for that entry.
    struct SEntry {
        double startTime;
        QString html;
    };
    QString out = kOrgHtmlCalendarTableStart + QStringLiteral("\r\n");
    for (const COrgDateTime& day : days) {
        std::vector<SEntry> entries;
        for (const COrgItem* task : tasks) {
            // Null pointers and items that are not tasks are skipped, so to-dos never appear in
            // the table.
            if (!task || task->GetType() != OrgItemTask)
                continue;
            bool multiDay = false;
            if (!OrgHtmlTaskOnDay(*task, day, &multiDay))
                continue;
            COrgDateTime start;
            COrgDateTime end;
            OrgGetOccurrenceTimes(*task, day, true, start, end);
            // For a multi-day task, the start is moved to this day at the task's own start time,
            // so each day of the range shows the same starting hour; the end stays what
            // OrgGetOccurrenceTimes gave.
            if (multiDay)
                start = COrgDateTime(day.DatePart() + task->GetTaskStart().TimeOfDay());
            const QString title = task->GetTitle().trimmed().isEmpty() ? kOrgHtmlNoTitle : task->GetTitle();
            QString html =
                OrgHtmlSecondary(OrgHtmlEscape(TimeText(start) + QStringLiteral(" - ") + TimeText(end))) +
                QLatin1Char(' ') + OrgHtmlText(title);
            if (multiDay)
                html += QStringLiteral(" (multi day)");
            // Each entry carries its own "<br>". The sort after this loop is stable, so entries
            // with the same time keep the order the tasks were given in.
            entries.push_back({start.TimeOfDay(), html + QStringLiteral("<br>")});
        }
        // Repeating tasks come in the order of their first start; on the day, their hour counts.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SEntry& a, const SEntry& b) { return a.startTime < b.startTime; });
        out += QStringLiteral("<tr><td valign=\"top\" nowrap><b>") +
               OrgHtmlEscape(OrgFormatDateTimePattern(day, kOrgHtmlCalendarDayFormat)) +
               QStringLiteral("</b></td><td valign=\"top\">");
        // A day without tasks still gets some content in its cell.
        if (entries.empty())
            out += QStringLiteral("&nbsp;");
        for (const SEntry& entry : entries)
            out += entry.html;
        out += QStringLiteral("</td></tr>\r\n");
    }
    out += QStringLiteral("</table>\r\n");
    return out;
}

QString OrgHtmlCalendarPage(const std::vector<COrgDateTime>& days,
                            const std::vector<const COrgItem*>& tasks) {
    return OrgHtmlPageBegin() + OrgHtmlCalendarTable(days, tasks) + OrgHtmlPageEnd();
}

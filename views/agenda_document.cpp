/*
 * Builds the agenda page of the coming days from the document's tasks. OrgAgendaOccurrences
 * collects each day's task occurrences under the document lock, sorted by start time of day.
 * OrgBuildAgenda then emits a title block, a heading per day, a line per occurrence with an edit
 * link, and an add link per day. COrgAgendaBuilder appends every piece as a formatted run and
 * keeps a running display length, so each link's start is a character position in Text(); the same
 * content is appended alongside as HTML. Link targets are "scheme:argument" strings that
 * OrgParseAgendaTarget reads back, and OrgAgendaLinkAction and COrgAgendaView::ClickLink turn them
 * into an open or create action relative to the page's first day.
 */
#include "views/agenda_document.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "base/shell_sort.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item.h"
#include "views/calendar_boxes.h"

#include <algorithm>
#include <mutex>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only blanks are removed, and only at the end: "abc  " becomes "abc", while "  abc" and "abc\t"
// stay unchanged.
QString TrimTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// Blanks are kept, as is everything between the first and last non-trimmable character; a text
// made only of "\r", "\n" and "\t" gives the empty text once first reaches last.
QString TrimCrLfTab(const QString& text) {
    const auto trimmable = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
    };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && trimmable(text[first]))
        ++first;
    while (last > first && trimmable(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// "%H:%M" from the date's fields; the empty text for a date without them.
QString HourMinute(const COrgDateTime& date) {
    COrgDateFields fields;
    if (!date.GetFields(fields))
        return QString();
    return QString::asprintf("%02d:%02d", fields.hour, fields.minute);
}

// Characters as the rich text counts them: a "\r\n" pair is one.
int DisplayLength(const QString& text) {
    // For "a\r\nb" the size is 4 with one pair, giving 3, which matches Text(), where the pair
    // becomes a single "\n". A lone "\r" or "\n" still counts as one character.
    return static_cast<int>(text.size() - text.count(kCrLf));
}

// Underline and italic keep their defaults (off); callers that need them set them on the returned
// value.
SOrgAgendaFormat Format(int height, bool bold = false, SOrgRgb color = kOrgAgendaTextColor) {
    SOrgAgendaFormat format;
    format.height = height;
    format.bold = bold;
    format.color = color;
    return format;
}

// Pairs the sort key with its task, so a day's list is sorted without reading the task again.
struct STaskOfDay {
    double timeOfDay = 0.0;
    const COrgItem* task = nullptr;
};

} // namespace

std::vector<std::vector<SOrgAgendaOccurrence>> OrgAgendaOccurrences(const SOrgAgendaRequest& request,
                                                                    COrgDocument* doc) {
    // A negative day count is treated as zero, and the result always holds exactly that many day
    // lists, empty ones on every early return, so callers can index it by day.
    const int days = std::max(request.days, 0);
    std::vector<std::vector<SOrgAgendaOccurrence>> result(static_cast<size_t>(days));
    qint64 firstDay = 0;
    doc = OrgDocOrCurrent(doc);
    // An empty folder means no tasks, and a first day without a day number leaves every list
    // empty.
    if (!doc || request.folder.isEmpty() || days == 0 || !OrgDayNumber(request.firstDay, firstDay))
        return result;
    const QString folder = OrgNormalizeFolderPath(request.folder);
    // The mutex is recursive because OrgCalendarCandidates locks the same mutex again while this
    // lock is held.
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    std::vector<std::vector<STaskOfDay>> perDay(static_cast<size_t>(days));
    const qint64 lastDay = firstDay + days - 1;
    // Candidates are the folder's tasks that pass the filter and either repeat or lie within a day
    // of the range; the per-day test below still decides each day.
    const std::vector<const COrgItem*> tasks =
        OrgCalendarCandidates(doc, folder, firstDay, lastDay, request.shown);
    std::vector<COrgOccurrenceDay> dayInfo;
    // One day description per day, built once and shared by every task instead of being rebuilt
    // for each task and day.
    dayInfo.reserve(static_cast<size_t>(days));
    for (int i = 0; i < days; ++i)
        dayInfo.emplace_back(OrgDayAt(firstDay + i));
    for (const COrgItem* task : tasks) {
        qint64 startDay = 0;
        if (!OrgDayNumber(task->GetTaskStart(), startDay))
            continue;
        // The sort key: the start's time of day. The lists' comparison of org_taskstart_time
        // (today at that time) orders them the same way without reading the clock per task.
        const double timeOfDay = task->GetTaskStart().TimeOfDay();
        // A task that does not repeat shows on its start day only; nothing occurs before it.
        const qint64 from = std::max(startDay, firstDay);
        // With a first day of 100 and 7 days (last day 106), a non-repeating task starting on day
        // 98 gets from 100 and to 98, so nothing is checked; one starting on day 103 checks day
        // 103 only. A repeating task starting on day 98 checks days 100 to 106.
        const qint64 to = OrgIsRepeating(*task) ? lastDay : std::min(startDay, lastDay);
        for (qint64 day = from; day <= to; ++day) {
            const size_t index = static_cast<size_t>(day - firstDay);
            if (OrgOccursOnDay(*task, dayInfo[index], true))
                perDay[index].push_back({timeOfDay, task});
        }
    }
    for (int i = 0; i < days; ++i) {
        std::vector<STaskOfDay>& list = perDay[static_cast<size_t>(i)];
        OrgShellSort(list, [](const STaskOfDay& a, const STaskOfDay& b) {
            // A three-way comparison: negative, zero or positive; tasks with equal times compare
            // as equal.
            return a.timeOfDay < b.timeOfDay ? -1 : (b.timeOfDay < a.timeOfDay ? 1 : 0);
        });
        const COrgDateTime date = OrgDayAt(firstDay + i);
        for (const STaskOfDay& entry : list) {
            SOrgAgendaOccurrence occurrence;
            occurrence.dayIndex = i;
            occurrence.day = date;
            occurrence.task = entry.task;
            // Fills the occurrence's start and end for this date, so each day's entry carries its
            // own times rather than only the stored ones.
            OrgGetOccurrenceTimes(*entry.task, date, true, occurrence.start, occurrence.end);
            result[static_cast<size_t>(i)].push_back(occurrence);
        }
    }
    return result;
}

// Fills a page in text order. m_length is the display length of everything added so far, so every
// piece of text must pass through Add or AddLink, or later link positions drift. Html text does
// not count toward positions.
class COrgAgendaBuilder {
public:
    explicit COrgAgendaBuilder(COrgAgendaDocument& document) : m_doc(document) {}

    void Add(const QString& text, const SOrgAgendaFormat& format) {
        m_doc.m_runs.push_back({text, format, QString()});
        m_length += DisplayLength(text);
    }
    void AddLink(const QString& text, const QString& target) {
        SOrgAgendaFormat format;
        format.underline = true;
        format.color = kOrgAgendaLinkColor;
        m_doc.m_runs.push_back({text, format, target});
        const int length = DisplayLength(text);
        // The link starts at the length before its text: after "ab\r\n" (display length 3), "..."
        // gets start 3 and length 3.
        m_doc.m_links.push_back({m_length, length, target});
        m_length += length;
    }
    void Html(const QString& html) { m_doc.m_html += html; }
    void SetFirstDay(const COrgDateTime& day) { m_doc.m_firstDay = day; }

private:
    COrgAgendaDocument& m_doc;
    int m_length = 0;
};

QString COrgAgendaDocument::Text() const {
    QString text;
    for (const SOrgAgendaRun& run : m_runs)
        text += run.text;
    // Collapsing the pairs after joining makes positions agree with the builder's count, which
    // took each pair as one character.
    text.replace(kCrLf, QStringLiteral("\n"));
    return text;
}

const SOrgAgendaLink* COrgAgendaDocument::LinkAt(int position) const {
    // Links are added in text order.
    const auto it = std::upper_bound(m_links.begin(), m_links.end(), position,
                                     [](int p, const SOrgAgendaLink& link) { return p < link.start; });
    if (it == m_links.begin())
        return nullptr;
    const SOrgAgendaLink& link = *(it - 1);
    return position < link.start + link.length ? &link : nullptr;
}

QString OrgAgendaDayHeading(const COrgDateTime& day, bool today) {
    QString heading = OrgFormatDateTimePattern(day, QStringLiteral("%A")) +
                      TrimTrailingBlanks(OrgFormatDateTimePattern(day, QStringLiteral("%B %d, %Y")));
    if (today)
        heading += QStringLiteral(" (today)");
    return heading;
}

SOrgRgb OrgAgendaDayColor(const COrgDateTime& day, bool today) {
    COrgDateFields fields;
    // Day of week 0 or 6 counts as weekend; a day without calendar fields counts as a weekday.
    const bool weekend = day.GetFields(fields) && (fields.dayOfWeek == 0 || fields.dayOfWeek == 6);
    if (weekend)
        return today ? kOrgAgendaWeekendTodayColor : kOrgAgendaWeekendColor;
    return today ? kOrgAgendaTodayColor : kOrgAgendaDayColor;
}

QString OrgAgendaEditTarget(const QString& guid) {
    return kOrgAgendaEditScheme + QLatin1Char(':') + guid;
}

QString OrgAgendaAddTarget(int dayIndex) {
    return kOrgAgendaAddScheme + QLatin1Char(':') + QString::number(dayIndex);
}

SOrgAgendaTarget OrgParseAgendaTarget(const QString& target) {
    SOrgAgendaTarget parsed;
    // Splitting at the first colon keeps any later colons in the argument; "org_item_edit:" with
    // nothing after it stays Invalid.
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return parsed;
    const QString scheme = target.left(colon);
    const QString argument = target.mid(colon + 1);
    if (scheme == kOrgAgendaEditScheme) {
        if (!argument.isEmpty()) {
            parsed.kind = SOrgAgendaTarget::Edit;
            parsed.guid = argument;
        }
    } else if (scheme == kOrgAgendaAddScheme) {
        bool ok = false;
        const int index = argument.toInt(&ok, 10);
        if (ok) {
            parsed.kind = SOrgAgendaTarget::Add;
            parsed.dayIndex = index;
        }
    }
    return parsed;
}

SOrgCalendarAction OrgAgendaLinkAction(const QString& target, const COrgDateTime& firstDay) {
    SOrgCalendarAction action;
    const SOrgAgendaTarget parsed = OrgParseAgendaTarget(target);
    if (parsed.kind == SOrgAgendaTarget::Edit) {
        action.kind = SOrgCalendarAction::OpenTask;
        action.guid = parsed.guid;
    } else if (parsed.kind == SOrgAgendaTarget::Add) {
        qint64 day = 0;
        // Without a day number for the first day, the action is returned as default-constructed,
        // with no CreateTask.
        if (!OrgDayNumber(firstDay, day))
            return action;
        action.kind = SOrgCalendarAction::CreateTask;
        // With first day number 100 and target "org_item_add:2", the new task starts at
        // OrgDayAt(102).
        action.start = OrgDayAt(day + parsed.dayIndex);
    }
    return action;
}

COrgAgendaDocument OrgBuildAgenda(const SOrgAgendaRequest& request, COrgDocument* doc) {
    COrgAgendaDocument page;
    COrgAgendaBuilder out(page);
    // The clock is read once, so "today" is the same value for the title and every heading.
    const COrgDateTime now = request.now.IsValid() ? request.now : OrgNowWholeSeconds();
    qint64 today = 0;
    OrgDayNumber(now, today);
    qint64 firstDay = today;
    // If the request's first day has no day number, firstDay keeps today's value.
    OrgDayNumber(request.firstDay, firstDay);
    const int days = std::max(request.days, 0);
    // Only detail above 1 matters here (notes shown); values out of 1..6 act as the nearest bound.
    const int detail = std::clamp(request.detailLevel, 1, 6);
    out.SetFirstDay(OrgDayAt(firstDay));

    out.Html(QStringLiteral("<html><head>"));
    // The page is handed on as UTF-8, whatever the old program declared.
    out.Html(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    out.Html(QStringLiteral("</head>"));
    out.Html(QStringLiteral("<body>"));

    const QString title = firstDay == today ? QStringLiteral(" Your tasks for the next %1 days").arg(days)
                                            : QStringLiteral(" Your tasks for %1 days, starting from %2")
                                                  .arg(days)
                                                  .arg(TrimTrailingBlanks(OrgFormatDateTimePattern(
                                                      OrgDayAt(firstDay), QStringLiteral("%B %d, %Y"))));
    out.Add(title, Format(kOrgAgendaTitleHeight, true));
    out.Add(QStringLiteral("\r\nAgenda view."), Format(kOrgAgendaCaptionHeight, true));
    out.Html(title.toHtmlEscaped() + QStringLiteral("<br><big>Agenda view.</big>"));

    const QString hint =
        QStringLiteral("*To easily add/edit items, you may rather want to switch to 'Schedule' view");
    out.Add(kCrLf + hint, Format(kOrgAgendaSmallHeight));
    out.Html(QStringLiteral("<br><small>") + hint.toHtmlEscaped() + QStringLiteral("</small>"));

    const QString folder = request.folder.isEmpty() ? QString() : OrgNormalizeFolderPath(request.folder);
    // Neither an empty folder nor the root "\\" adds the restriction line.
    if (!folder.isEmpty() && folder != QLatin1String("\\")) {
        const QString line = QStringLiteral("*Only the contents of '") + OrgFolderPathTitle(folder) +
                             QStringLiteral("' is shown");
        out.Add(kCrLf + line, Format(kOrgAgendaTextHeight));
        out.Html(QStringLiteral("<br>") + line.toHtmlEscaped());
    }
    out.Add(QStringLiteral("\r\n___________________________\r\n"), Format(kOrgAgendaTextHeight));
    out.Add(QStringLiteral("\r\n\r\n"), Format(kOrgAgendaTextHeight));
    out.Html(QStringLiteral("<br>___________________________<br><br>"));

    // The tasks of each day, found with one walk over the folder's tasks.
    doc = OrgDocOrCurrent(doc);
    // The lock is taken only when occurrences can exist, and it is held until the function
    // returns, because the occurrences hold task pointers that the day loop reads.
    std::unique_lock<std::recursive_mutex> lock;
    if (doc && !folder.isEmpty() && days > 0)
        lock = std::unique_lock<std::recursive_mutex>(doc->Lock());
    // The copy keeps the filter and clock but uses the resolved first day, day count and folder,
    // so an invalid request first day becomes today here as well.
    SOrgAgendaRequest range = request;
    range.firstDay = OrgDayAt(firstDay);
    range.days = days;
    range.folder = folder;
    const std::vector<std::vector<SOrgAgendaOccurrence>> perDay = OrgAgendaOccurrences(range, doc);

    for (int i = 0; i < days; ++i) {
        const qint64 day = firstDay + i;
        const COrgDateTime date = OrgDayAt(day);
        const bool isToday = day == today;
        const QString heading = OrgAgendaDayHeading(date, isToday);
        out.Add(heading, Format(kOrgAgendaTitleHeight, true, OrgAgendaDayColor(date, isToday)));
        out.Html(QStringLiteral("<b>") + heading.toHtmlEscaped() + QStringLiteral("</b><br>"));
        SOrgAgendaFormat rule = Format(kOrgAgendaTextHeight);
        rule.underline = true;
        // A line of 500 underlined blanks acts as the horizontal rule in the rich text.
        out.Add(kCrLf + QString(500, QLatin1Char(' ')) + kCrLf, rule);
        out.Html(QStringLiteral("<hr>"));

        for (const SOrgAgendaOccurrence& entry : perDay[static_cast<size_t>(i)]) {
            const COrgItem& task = *entry.task;
            const COrgDateTime& start = entry.start;
            const COrgDateTime& end = entry.end;
            // HourMinute gives the empty text for a time without fields, which leaves only " - ".
            // The two tabs count toward the 100-character cut below.
            QString line = HourMinute(start) + QStringLiteral(" - ") + HourMinute(end) + QLatin1Char(' ') +
                           task.GetTitle() + QStringLiteral("\t\t");
            // A longer line is cut to 100 characters plus "...", giving 103.
            if (line.size() > 100)
                line = line.left(100) + QStringLiteral("...");
            out.Add(line,
                    Format(kOrgAgendaTextHeight, false,
                           task.GetPriority() >= 67 ? kOrgAgendaHighPriorityColor : kOrgAgendaTextColor));
            out.Add(QStringLiteral("  "), Format(kOrgAgendaTextHeight));
            // Each occurrence's link targets its task's guid, so every occurrence of a repeating
            // task opens the same task.
            out.AddLink(QStringLiteral("..."), OrgAgendaEditTarget(task.GetGuid()));
            out.Html(line.toHtmlEscaped());
            if (detail > 1) {
                // The note is cut to 2000 characters before trimming. "\r\n" and any lone "\r"
                // then become "\n", so each note line is indented separately and inner blank lines
                // are kept.
                const QString note = TrimCrLfTab(task.GetPlainText().left(2000));
                if (!note.isEmpty()) {
                    QString text = note;
                    text.replace(kCrLf, QStringLiteral("\n"));
                    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                    const QString indent(kOrgAgendaNoteIndent, QLatin1Char(' '));
                    const QString htmlIndent = QStringLiteral("&nbsp;").repeated(kOrgAgendaNoteIndent);
                    QString lines;
                    for (const QString& noteLine : text.split(QLatin1Char('\n'))) {
                        lines += kCrLf + indent + noteLine;
                        out.Html(QStringLiteral("<br>") + htmlIndent + noteLine.toHtmlEscaped());
                    }
                    SOrgAgendaFormat noteFormat = Format(kOrgAgendaNoteHeight, false, kOrgAgendaNoteColor);
                    noteFormat.italic = true;
                    // The whole note goes into one italic run, with a "\r\n" before each of its
                    // lines.
                    out.Add(lines, noteFormat);
                }
            }
            out.Add(kCrLf, Format(kOrgAgendaTextHeight));
            out.Html(QStringLiteral("<br>"));
        }

        out.Add(kCrLf, Format(kOrgAgendaTextHeight));
        // The target carries the day index, not the date; OrgAgendaLinkAction resolves it against
        // the first day stored at the top of this function.
        out.AddLink(QStringLiteral("add..."), OrgAgendaAddTarget(i));
        out.Add(QStringLiteral("\r\n\r\n"), Format(kOrgAgendaTextHeight));
        out.Html(QStringLiteral("<br>"));
    }

    out.Html(QStringLiteral("<br><br><center>Generated with Zumbrel</center>"));
    out.Html(QStringLiteral("</body></html>"));
    return page;
}

COrgAgendaView::COrgAgendaView() {
    // Until SetFirstDay is called, the page starts on the day the view was created.
    m_request.firstDay = OrgNowWholeSeconds();
}

void COrgAgendaView::Rebuild(COrgDocument* doc) {
    SOrgAgendaRequest request = m_request;
    // The clock is read on each rebuild, so "today" follows the current day while the first day
    // stays as set.
    request.now = OrgNowWholeSeconds();
    m_document = OrgBuildAgenda(request, doc);
}

bool COrgAgendaView::ClickLink(const QString& target,
                               const std::function<void(const SOrgCalendarAction&)>& perform) {
    // A click that arrives while perform is still running is refused; the flag is cleared only
    // after perform returns.
    if (m_handlingClick)
        return false;
    const SOrgCalendarAction action = OrgAgendaLinkAction(target, m_document.FirstDay());
    // Targets that parse to neither an edit nor an add, and add links whose page has no valid
    // first day, are reported as not handled.
    if (action.kind == SOrgCalendarAction::None)
        return false;
    m_handlingClick = true;
    if (perform)
        perform(action);
    m_handlingClick = false;
    return true;
}

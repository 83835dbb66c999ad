#pragma once
// The agenda of the General tab without its window: day by day, the tasks of the coming days in
// the current folder, each followed by a link that opens it, and under every day a link that adds
// a task on that day. Built as a sequence of text runs with their formats and links (the window
// turns them into rich text), together with an HTML rendering of the same content. Rebuilt from
// scratch every time, never edited in place.

#include "base/date_time.h"
#include "views/calendar_core.h"
#include "views/list_cells.h"

#include <QString>
#include <functional>
#include <vector>

class COrgDocument;
class COrgItem;

inline const QString kOrgAgendaEditScheme = QStringLiteral("org_item_edit");
inline const QString kOrgAgendaAddScheme = QStringLiteral("org_item_add");

// Character sizes in points and colours of the page.
inline constexpr int kOrgAgendaTextHeight = 10;
inline constexpr int kOrgAgendaTitleHeight = 12;
inline constexpr int kOrgAgendaCaptionHeight = 16; // "Agenda view."
inline constexpr int kOrgAgendaSmallHeight = 8;    // the hint under the title
inline constexpr int kOrgAgendaNoteHeight = 9;
inline constexpr int kOrgAgendaNoteIndent = 6; // blanks before each note line
inline constexpr SOrgRgb kOrgAgendaTextColor{0, 0, 0};
inline constexpr SOrgRgb kOrgAgendaHighPriorityColor{130, 0, 0};
inline constexpr SOrgRgb kOrgAgendaDayColor{51, 153, 255};
inline constexpr SOrgRgb kOrgAgendaTodayColor{255, 153, 0};
inline constexpr SOrgRgb kOrgAgendaWeekendColor{230, 0, 0};
inline constexpr SOrgRgb kOrgAgendaWeekendTodayColor{255, 115, 0};
inline constexpr SOrgRgb kOrgAgendaNoteColor{90, 90, 90};
inline constexpr SOrgRgb kOrgAgendaLinkColor{0, 0, 238};

struct SOrgAgendaFormat {
    bool bold = false;
    bool underline = false;
    bool italic = false;
    int height = kOrgAgendaTextHeight; // points
    SOrgRgb color = kOrgAgendaTextColor;
    bool operator==(const SOrgAgendaFormat&) const = default;
};

// A piece of text in one format. Line breaks are "\r\n".
struct SOrgAgendaRun {
    QString text;
    SOrgAgendaFormat format;
    QString link; // the target when the run is a link, else empty
};

// A link of the page: its characters in Text() and its target ("scheme:argument").
struct SOrgAgendaLink {
    int start = 0;
    int length = 0;
    QString target;
};

// What a page shows.
struct SOrgAgendaRequest {
    COrgDateTime firstDay; // its time of day is ignored
    int days = 7;
    int detailLevel = 1;                        // 1 to 6; above 1 each task's note follows it
    QString folder;                             // the current folder's path; empty: no tasks
    std::function<bool(const COrgItem&)> shown; // the main window's list predicate; none: all pass
    // The clock, read once by the caller; left invalid, the page reads it itself.
    COrgDateTime now{0.0, COrgDateTime::Invalid};
};

class COrgAgendaDocument {
public:
    const std::vector<SOrgAgendaRun>& Runs() const { return m_runs; }
    const std::vector<SOrgAgendaLink>& Links() const { return m_links; }
    const QString& Html() const { return m_html; }
    COrgDateTime FirstDay() const { return m_firstDay; }
    // The page as plain text, each "\r\n" one line feed (so that it counts as one character,
    // as the rich text does); link positions refer to this text.
    QString Text() const;
    // The link at a character position of Text(), or null.
    const SOrgAgendaLink* LinkAt(int position) const;

private:
    friend class COrgAgendaBuilder;
    std::vector<SOrgAgendaRun> m_runs;
    std::vector<SOrgAgendaLink> m_links;
    QString m_html;
    COrgDateTime m_firstDay;
};

// One occurrence of a task as the agenda lists it: its day, and its times on that day.
struct SOrgAgendaOccurrence {
    int dayIndex = 0; // from the request's first day
    COrgDateTime day;
    COrgDateTime start;
    COrgDateTime end;
    const COrgItem* task = nullptr; // valid while the caller holds the document lock
};
// The occurrences of the folder's tasks on each day of the request (its first day, days, folder
// and filter), each day's in the order the page lists them: by the start's time of day. What the
// page shows and what the command line prints come from here. The caller holds the document
// lock for as long as it reads the task pointers.
std::vector<std::vector<SOrgAgendaOccurrence>> OrgAgendaOccurrences(const SOrgAgendaRequest& request,
                                                                    COrgDocument* doc = nullptr);

// Builds the page for a request from the tasks of the document (null: the current one).
COrgAgendaDocument OrgBuildAgenda(const SOrgAgendaRequest& request, COrgDocument* doc = nullptr);

// The heading of a day: weekday name and date ("%A" then "%B %d, %Y", no blank between), and
// " (today)" for today.
QString OrgAgendaDayHeading(const COrgDateTime& day, bool today);
// The colour of a day's heading: blue, orange for today, red at the weekend, orange-red for a
// weekend today.
SOrgRgb OrgAgendaDayColor(const COrgDateTime& day, bool today);

// Link targets.
QString OrgAgendaEditTarget(const QString& guid);
QString OrgAgendaAddTarget(int dayIndex);
struct SOrgAgendaTarget {
    enum EKind { Invalid, Edit, Add };
    EKind kind = Invalid;
    QString guid;     // Edit
    int dayIndex = 0; // Add
};
// Splits a target at its first ":"; an unknown scheme or a day index that is not a decimal
// number gives Invalid.
SOrgAgendaTarget OrgParseAgendaTarget(const QString& target);
// What a click on a link asks for: open the task, or create one on the first day plus the index.
SOrgCalendarAction OrgAgendaLinkAction(const QString& target, const COrgDateTime& firstDay);

// The agenda view's state and its link clicks, for the window to drive.
class COrgAgendaView {
public:
    COrgAgendaView();

    void SetFirstDay(const COrgDateTime& day) { m_request.firstDay = day; }
    void SetDays(int days) { m_request.days = days; }
    void SetDetailLevel(int level) { m_request.detailLevel = level; }
    void SetFolder(const QString& folder) { m_request.folder = folder; }
    void SetFilter(std::function<bool(const COrgItem&)> shown) { m_request.shown = std::move(shown); }
    const SOrgAgendaRequest& Request() const { return m_request; }

    // Builds the page again (the text, the links and the HTML all start empty).
    void Rebuild(COrgDocument* doc = nullptr);
    const COrgAgendaDocument& Document() const { return m_document; }

    // A click on a link: hands the action to perform, unless a click is still being handled
    // (an editor opened by the first one is still open). False when ignored or not a link.
    bool ClickLink(const QString& target, const std::function<void(const SOrgCalendarAction&)>& perform);

private:
    SOrgAgendaRequest m_request;
    COrgAgendaDocument m_document;
    bool m_handlingClick = false;
};

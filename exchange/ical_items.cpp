/*
 * Imports iCalendar data into the document as tasks (from VEVENT) and to-dos (from VTODO), and
 * exports a folder's tasks and to-dos as one VCALENDAR, using libical. Import first splits the raw
 * bytes into top-level blocks by their BEGIN and END lines and parses the VTIMEZONE blocks into
 * CZones. It then parses and maps each event or to-do on its own in MapComponent, and either
 * updates a matching item through Apply (found by stored UID and recurrence id, or by GUID) or
 * adds a new one, all while holding the document's lock. Properties the program has no place for
 * are stored as text in a kept variable, and AddKept writes them back on export. Export builds
 * each component using CExporter's time conversion and puts the single zone it used ahead of the
 * components.
 */
#include "exchange/ical_items.h"

#include "base/date_math.h"
#include "base/safe_file.h"
#include "exchange/csv_export.h"
#include "exchange/plain_note.h"
#include "platform/desktop.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/folder_tree.h"
#include "store/item.h"
#include "store/item_types.h"
#include "store/undo_log.h"
#include "views/list_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <libical/ical.h>
#include <map>
#include <memory>
#include <mutex>

namespace {
// The PRODID written into every exported calendar.
const QString kProductId = QStringLiteral("-//Divaveviv//Divaveviv 2.4//EN");
// The program's own values that iCalendar has no exact place for, read back from its own files.
const char* const kXPriority = "X-DIVAVEVIV-PRIORITY";
// Each is used only when its value reads as an integer from 0 to 100; any other value is kept as
// text under its name.
const char* const kXCompletion = "X-DIVAVEVIV-COMPLETION";
// The reader lists this many problems and counts the rest.
constexpr int kListedProblems = 30;

// A null pointer from libical becomes a null QString; text is read as UTF-8.
QString FromIcal(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

QByteArray ToIcal(const QString& text) {
    return text.toUtf8();
}

// The deleter that lets CComponent own one libical component and free it when the pointer goes.
struct SComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using CComponent = std::unique_ptr<icalcomponent, SComponentFree>;

// A property or component as the lines libical writes, unfolded, without the last line end.
QString UnfoldedText(const char* folded) {
    // libical folds long lines as CR LF followed by a blank or a tab; removing those pairs joins
    // the lines again, and the remaining CR LFs become LF. For example "DESCRIPTION:ab\r\n c\r\n"
    // becomes "DESCRIPTION:abc".
    QString text = FromIcal(folded);
    text.replace(QLatin1String("\r\n "), QString());
    text.replace(QLatin1String("\r\n\t"), QString());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString PropertyText(icalproperty* property) {
    return UnfoldedText(icalproperty_as_ical_string(property));
}

// ---------------------------------------------------------------------------------------------
// Splitting a file into its components. Each event and to-do is parsed on its own, so a calendar
// of a hundred thousand events never lives in memory as one tree, and a damaged event costs
// nothing but itself.

struct SBlock {
    QByteArray kind; // upper case: VEVENT, VTODO, VTIMEZONE...
    // The byte offset of the first character of the BEGIN line.
    qsizetype start = 0;
    qsizetype end = 0; // after the END line
    // The 1-based number of the BEGIN line, used in problem messages.
    int line = 0;
};

struct SSplit {
    std::vector<SBlock> blocks;
    QStringList problems;
};

// A line shorter than the prefix never matches; letters are compared without regard to case.
bool StartsWithNoCase(QByteArrayView line, const char* prefix) {
    const qsizetype length = static_cast<qsizetype>(qstrlen(prefix));
    return line.size() >= length && qstrnicmp(line.data(), prefix, length) == 0;
}

// Only BEGIN and END lines matter here; folded continuation lines begin with a blank, so they are
// never taken for one. Each top-level block that is not a VCALENDAR is recorded with its byte
// range. Inner components are counted by depth, and the block closes when the depth falls back to
// zero.
SSplit SplitComponents(const QByteArray& bytes) {
    SSplit split;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int lineNumber = 0;
    int depth = 0; // inside the block being collected
    bool inBlock = false;
    SBlock block;
    QByteArray blockKind;
    while (pos < size) {
        qsizetype end = pos;
        // A CR LF pair, a lone LF or a lone CR each end one line, so line numbers count the same
        // way under any line-end convention.
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        QByteArrayView line(data + pos, end - pos);
        const qsizetype lineStart = pos;
        if (end < size && data[end] == '\r')
            ++end;
        if (end < size && data[end] == '\n')
            ++end;
        pos = end;
        ++lineNumber;
        const bool begin = StartsWithNoCase(line, "BEGIN:");
        const bool finish = StartsWithNoCase(line, "END:");
        if (!begin && !finish)
            continue;
        // The text after "BEGIN:" (6 characters) or "END:" (4), trimmed and upper-cased, so
        // "begin:vevent " gives "VEVENT".
        const QByteArray kind = line.sliced(begin ? 6 : 4).trimmed().toByteArray().toUpper();
        // At the top level, END lines and BEGIN:VCALENDAR are passed over, so the calendar
        // wrapper, or several calendars in one file, add no block.
        if (!inBlock) {
            // Calendars are containers; anything else at this level is an item or a zone.
            if (begin && kind != "VCALENDAR") {
                inBlock = true;
                depth = 1;
                block = SBlock{kind, lineStart, 0, lineNumber};
            }
            continue;
        }
        // Inside a block every BEGIN adds a level, for example a VALARM; the kinds of the inner
        // END lines are never checked, only the closing one.
        if (begin) {
            ++depth;
        } else if (--depth == 0) {
            inBlock = false;
            block.end = pos;
            // A block closed by a different kind, such as BEGIN:VEVENT ... END:VTODO, is dropped.
            // The message is listed only while fewer than kListedProblems are already listed.
            if (kind != block.kind) {
                if (split.problems.size() < kListedProblems)
                    split.problems << QStringLiteral("line %1: %2 ends with END:%3; left out")
                                          .arg(block.line)
                                          .arg(QString::fromLatin1(block.kind), QString::fromLatin1(kind));
                continue;
            }
            // The size includes the BEGIN and END lines; the message gives the limit in whole MB
            // by dividing by 1024 * 1024.
            if (block.end - block.start > kOrgIcalMaxComponentSize) {
                split.problems << QStringLiteral("line %1: a %2 of more than %3 MB; left out")
                                      .arg(block.line)
                                      .arg(QString::fromLatin1(block.kind))
                                      .arg(kOrgIcalMaxComponentSize / (1024 * 1024));
                continue;
            }
            split.blocks.push_back(block);
        }
    }
    // A block still open at the end of the data is reported and never stored.
    if (inBlock)
        split.problems << QStringLiteral("line %1: the %2 never ends (file cut short?); left out")
                              .arg(block.line)
                              .arg(QString::fromLatin1(block.kind));
    return split;
}

CComponent ParseBlock(const QByteArray& bytes, const SBlock& block) {
    // libical wants a terminated string.
    const QByteArray text = bytes.mid(block.start, block.end - block.start);
    // mid copies the block into its own QByteArray, whose data ends in a terminating zero. The
    // parser may return null for text it cannot read, and callers check for that.
    return CComponent(icalparser_parse_string(text.constData()));
}

// ---------------------------------------------------------------------------------------------
// Time zones of a file: its own VTIMEZONEs first, then libical's (named by location).

class CZones {
public:
    ~CZones() {
        // Frees each zone built by Add, including the component it took over; built-in zones
        // returned by Find are not freed here.
        for (icaltimezone* zone : m_own)
            icaltimezone_free(zone, 1);
    }
    // A component without a TZID, or one libical will not accept as a zone, is dropped; the
    // CComponent then frees it. On success the zone owns the component. A later VTIMEZONE with the
    // same TZID replaces the lookup entry, while the earlier zone stays in m_own until
    // destruction.
    void Add(CComponent component) {
        icaltimezone* zone = icaltimezone_new();
        const char* tzid =
            icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY)
                ? icalproperty_get_tzid(icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY))
                : nullptr;
        if (!tzid || !icaltimezone_set_component(zone, component.get())) {
            icaltimezone_free(zone, 1);
            return;
        }
        component.release(); // the zone owns it now
        m_own.push_back(zone);
        m_byTzid.insert(FromIcal(tzid), zone);
    }
    // The file's own zones are looked up first, by exact TZID; otherwise a built-in zone by
    // location. A leading "/prefix/" part is cut off: "/abc/Europe/Berlin" has its second slash at
    // index 4 and becomes "Europe/Berlin". The result is null when neither lookup knows the name.
    icaltimezone* Find(const QString& tzid) const {
        if (icaltimezone* zone = m_byTzid.value(tzid))
            return zone;
        // "Europe/Berlin", or libical's own prefixed form of it.
        QString location = tzid;
        const qsizetype slash = location.indexOf(QLatin1Char('/'), 1);
        if (location.startsWith(QLatin1Char('/')) && slash > 0)
            location = location.mid(slash + 1);
        return icaltimezone_get_builtin_timezone(ToIcal(location).constData());
    }

private:
    std::vector<icaltimezone*> m_own;
    QHash<QString, icaltimezone*> m_byTzid;
};

struct SLocalTime {
    COrgDateTime time;
    bool allDay = false;
    bool valid = false;
    // For example, 23:30 UTC on the 5th, read in a zone two hours ahead, is 01:30 on the 6th,
    // which gives dayShift 1.
    qint64 dayShift = 0; // local calendar day minus the day as written (a zone far away)
};

// A DATE or DATE-TIME of a property as the program's local time.
SLocalTime ToLocal(icalproperty* property, icaltimetype t, const CZones& zones, const QTimeZone& local,
                   QStringList& unknownZones) {
    // A null or invalid time leaves valid false. A DATE is taken as that date with no zone. A UTC
    // time, or one whose TZID resolves, is converted as an exact moment into local; every other
    // time is taken as written. Each unknown TZID is recorded once in unknownZones.
    SLocalTime out;
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return out;
    out.allDay = t.is_date != 0;
    if (out.allDay) {
        out.time = COrgDateTime::FromFields(t.year, t.month, t.day);
        out.valid = out.time.IsValid();
        return out;
    }
    icaltimezone* zone = nullptr;
    if (icaltime_is_utc(t)) {
        zone = icaltimezone_get_utc_timezone();
    } else if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        const QString name = FromIcal(icalparameter_get_tzid(tzid));
        zone = zones.Find(name);
        if (!zone && !unknownZones.contains(name))
            unknownZones << name;
    }
    if (!zone) {
        // Floating time, or a zone nobody knows: the time as written.
        out.time = COrgDateTime::FromFields(t.year, t.month, t.day, t.hour, t.minute, t.second);
        out.valid = out.time.IsValid();
        return out;
    }
    // The moment is taken as seconds since the epoch under the zone's rules, then read back in the
    // program's zone.
    const qint64 seconds = static_cast<qint64>(icaltime_as_timet_with_zone(t, zone));
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, local);
    const QDate date = moment.date();
    const QTime clock = moment.time();
    out.time = COrgDateTime::FromFields(date.year(), date.month(), date.day(), clock.hour(), clock.minute(),
                                        clock.second());
    out.valid = out.time.IsValid();
    out.dayShift =
        OrgDaysFromCivil(date.year(), date.month(), date.day()) - OrgDaysFromCivil(t.year, t.month, t.day);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Import mapping.

struct SMapped {
    // From the blank item made once per file: a fresh item would read the clock.
    explicit SMapped(const COrgItem& blank) : item(blank) {}
    COrgItem item;
    QString uid;
    QString recurrenceId; // the RECURRENCE-ID line of a changed occurrence; empty for the series
    QStringList kept;     // kinds, for the report
    // Becomes true only at the very end of MapComponent; an early return leaves it false with
    // problem set.
    bool ok = false;
    QString problem; // why it is left out, when not ok
};

// Maps 1 to 100, 5 to 50 and 9 to 0, and anything out of range to 50. For example 2 gives qRound(7
// * 12.5) = 88.
int PriorityFromIcal(int value) {
    // 1 is the highest, 9 the lowest, 5 the middle; 0 says nothing.
    if (value <= 0 || value > 9)
        return 50;
    return qRound((9 - value) * 100.0 / 8.0);
}

// The inverse: 100 gives 1, 50 gives 5, 0 gives 9; 88 gives 9 - qRound(7.04) = 2, so 2 survives a
// round trip. It never gives 0.
int PriorityToIcal(int priority) {
    return 9 - qRound(std::clamp(priority, 0, 100) * 8.0 / 100.0);
}

// libical ends each BY array with ICAL_RECURRENCE_ARRAY_MAX, so an array is empty when its first
// slot holds that marker.
bool Empty(const short* array) {
    return array[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// Counts the entries before the marker, stopping at size when the array is full.
int Count(const short* array, int size) {
    int n = 0;
    while (n < size && array[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// Weekday names of the repetition variable, Sunday first as libical numbers them (1 = Sunday).
const char* const kDaysSundayFirst[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// Sets the repetition variables for a rule the program has a kind for; false when it has none.
// shift moves weekdays and the month day when the local day differs from the day as written.
bool MapRule(const icalrecurrencetype& rule, const COrgDateTime& start, qint64 shift, COrgVarSet& vars) {
    // Rules using BYSECOND, BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO or BYSETPOS are refused at once.
    // COUNT and UNTIL are not looked at here; the caller passes only rules without an end.
    if (!Empty(rule.by_second) || !Empty(rule.by_minute) || !Empty(rule.by_hour) ||
        !Empty(rule.by_year_day) || !Empty(rule.by_week_no) || !Empty(rule.by_set_pos))
        return false;
    COrgDateFields s;
    if (!start.GetFields(s))
        return false;
    // A missing or zero interval counts as 1.
    const int interval = rule.interval < 1 ? 1 : rule.interval;
    const int days = Count(rule.by_day, ICAL_BY_DAY_SIZE);
    const int monthDays = Count(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int months = Count(rule.by_month, ICAL_BY_MONTH_SIZE);
    // Stores a rule of the "every N days, weeks or years" kind: its kind plus the step.
    const auto every = [&](const QString& kind) {
        vars.SetString(kOrgVarRepeatType, kind);
        vars.SetInt64(kOrgVarRepeatCount, interval);
        return true;
    };
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        return days == 0 && monthDays == 0 && months == 0 && every(kOrgRepeatDays);
    case ICAL_WEEKLY_RECURRENCE: {
        if (monthDays != 0 || months != 0)
            return false;
        QString weekdays;
        bool chosen[7] = {};
        // A day with a position, such as "2MO", is refused. libical numbers Sunday as 1, so
        // subtracting 1 indexes kDaysSundayFirst. Adding shift moves each weekday with the local
        // day: MO with shift 1 marks Tuesday, and ((day + shift) % 7 + 7) % 7 keeps negative
        // shifts in range, so Sunday (0) with shift -1 gives 6, Saturday.
        for (int i = 0; i < days; ++i) {
            if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
                return false;
            const int day = static_cast<int>(icalrecurrencetype_day_day_of_week(rule.by_day[i])) - 1;
            if (day < 0 || day > 6)
                return false;
            chosen[((day + shift) % 7 + 7) % 7] = true;
        }
        // No BYDAY at all, or just one day equal to the start's weekday, is a plain every-N-weeks
        // rule.
        const bool onlyStartDay = days == 0 || (days == 1 && chosen[s.dayOfWeek]);
        if (onlyStartDay)
            return every(kOrgRepeatWeeks);
        // Several weekdays are accepted only with an interval of 1; the weekday kind has no step.
        if (interval != 1)
            return false;
        // Writes the weekdays Monday first (i % 7 turns 7 into Sunday), each followed by a comma,
        // so MO and FR give "mon,fri,".
        for (int i = 1; i <= 7; ++i) // Monday first, as the variable lists them
            if (chosen[i % 7])
                weekdays += QLatin1String(kDaysSundayFirst[i % 7]) + QLatin1Char(',');
        vars.SetString(kOrgVarRepeatType, kOrgRepeatWeekly);
        vars.SetString(kOrgVarRepeatWeekdays, weekdays);
        return true;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        // Accepted only for every month on at most one month day.
        if (interval != 1 || days != 0 || months != 0 || monthDays > 1)
            return false;
        // The day is the rule's month day moved by shift, or else the start's own day; anything
        // outside 1..31 after that is refused, such as BYMONTHDAY=31 with shift 1.
        const int day = monthDays == 1 ? rule.by_month_day[0] + static_cast<int>(shift) : s.day;
        if (day < 1 || day > 31)
            return false;
        vars.SetString(kOrgVarRepeatType, kOrgRepeatMonthly);
        vars.SetInt64(kOrgVarRepeatMonthDay, day);
        return true;
    }
    case ICAL_YEARLY_RECURRENCE:
        // The years kind repeats on the start's own date, so a BYMONTHDAY or BYMONTH is accepted
        // only when it matches that date after the shift.
        if (days != 0 || monthDays > 1 || months > 1)
            return false;
        if (monthDays == 1 && rule.by_month_day[0] + shift != s.day)
            return false;
        if (months == 1 && rule.by_month[0] != s.month)
            return false;
        return every(kOrgRepeatYears);
    default:
        return false;
    }
}

// True when a rule with an end has exactly one occurrence (its start): a plain task then.
bool SingleOccurrence(const icalrecurrencetype& rule, icaltimetype start) {
    // The iterator gives the start first; at most two occurrences are drawn, and one or none means
    // the rule adds nothing. When no iterator can be made the result is false, and the rule is
    // then kept as text.
    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
    if (!iterator)
        return false;
    int found = 0;
    for (int i = 0; i < 2; ++i)
        if (!icaltime_is_null_time(icalrecur_iterator_next(iterator)))
            ++found;
    icalrecur_iterator_free(iterator);
    return found <= 1;
}

struct SContext {
    // zones is read for the whole file, and unknownZones collects names across all its components
    // for one summary.
    const CZones& zones;
    QTimeZone local;
    QStringList unknownZones;
    // New items to start from, made once per file: every new item and every setter reads the
    // clock, which would cost more than the event itself.
    COrgItem blankTask;
    COrgItem blankToDo;
};

// The raw text goes into the item's kept lines; the kind goes to mapped.kept, which the caller
// reports after removing duplicates.
void Keep(SMapped& mapped, QStringList& lines, const QString& text, const QString& kind) {
    lines << text;
    mapped.kept << kind;
}

// The reminder of a task from its first alarm: a lead time before the start.
bool MapAlarm(icalcomponent* alarm, const COrgDateTime& start, const COrgDateTime& end, SContext& context,
              COrgVarSet& vars) {
    // Only TRIGGER is read; ACTION and the rest of the alarm are not.
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return false;
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    qint64 minutesBefore = 0;
    if (!icaltime_is_null_time(value.time)) {
        QStringList ignored;
        const SLocalTime at = ToLocal(trigger, value.time, context.zones, context.local, ignored);
        if (!at.valid)
            return false;
        // An absolute trigger counts the minutes between it and the start: a trigger at 08:45 for
        // a 09:00 start gives 15.
        minutesBefore = (OrgLinearSeconds(start) - OrgLinearSeconds(at.time)) / 60;
    } else {
        // A relative trigger is a signed duration, negative before the start. RELATED=END adds the
        // task's length so that it counts from the start. The division truncates toward zero, and
        // a result below zero means after the start.
        qint64 seconds = static_cast<qint64>(icaldurationtype_as_int(value.duration));
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
            seconds += OrgLinearSeconds(end) - OrgLinearSeconds(start);
        minutesBefore = -seconds / 60;
    }
    QString units = QStringLiteral("minutes");
    qint64 count = minutesBefore;
    // The largest unit that divides the lead exactly is chosen: 1440 minutes gives 1 day, 120
    // gives 2 hours, 90 stays 90 minutes.
    if (minutesBefore != 0 && minutesBefore % 1440 == 0) {
        units = QStringLiteral("days");
        count = minutesBefore / 1440;
    } else if (minutesBefore != 0 && minutesBefore % 60 == 0) {
        units = QStringLiteral("hours");
        count = minutesBefore / 60;
    }
    if (count < INT_MIN || count > INT_MAX)
        return false;
    // Every trigger that maps becomes a popup reminder, whatever its ACTION said.
    vars.SetString(kOrgVarReminderType, kOrgReminderPopup);
    vars.SetInt64(kOrgVarReminderCount, count);
    vars.SetString(kOrgVarReminderUnits, units);
    return true;
}

// Starts from a copy of the blank, collects the properties in one pass, then works out times,
// repetition and alarms, and finally sets the item. When the result cannot be used, ok stays false
// and problem says why.
SMapped MapComponent(icalcomponent* component, SContext& context) {
    const bool isEvent = icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT;
    SMapped mapped{isEvent ? context.blankTask : context.blankToDo};
    COrgItem& item = mapped.item;
    COrgVarSet& vars = item.Vars();
    // A control character in a UID (a stray carriage return in a damaged file) does not survive
    // being written again: without it, the key stays the same from one file to the next.
    mapped.uid = FromIcal(icalcomponent_get_uid(component));
    mapped.uid.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    QStringList kept;
    QStringList keywords;
    QString title;
    QString note;
    int icalPriority = 0;
    // -1 marks a value the file did not give, so the fallback below can tell it apart from 0.
    int ownPriority = -1;
    int completion = -1;
    bool completed = false;
    icalproperty* startProperty = nullptr;
    icalproperty* endProperty = nullptr;
    icalproperty* dueProperty = nullptr;
    icalproperty* durationProperty = nullptr;
    std::vector<icalproperty*> rules;
    std::vector<icalproperty*> exceptions;

    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_UID_PROPERTY:
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_CREATED_PROPERTY:
        case ICAL_LASTMODIFIED_PROPERTY:
        case ICAL_SEQUENCE_PROPERTY:
            break; // about the file, not the event
        case ICAL_SUMMARY_PROPERTY:
            title = FromIcal(icalproperty_get_summary(p));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            // Several DESCRIPTIONs are joined with a blank line between them.
            note += (note.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                    FromIcal(icalproperty_get_description(p));
            break;
        case ICAL_CATEGORIES_PROPERTY: {
            // Each CATEGORIES property gives one keyword, trimmed; blank ones and repeats are
            // dropped.
            const QString keyword = FromIcal(icalproperty_get_categories(p)).trimmed();
            if (!keyword.isEmpty() && !keywords.contains(keyword))
                keywords << keyword;
            break;
        }
        case ICAL_PRIORITY_PROPERTY:
            icalPriority = icalproperty_get_priority(p);
            break;
        // When a time property appears twice, the later one wins, because the pointer is
        // overwritten.
        case ICAL_DTSTART_PROPERTY:
            startProperty = p;
            break;
        case ICAL_DTEND_PROPERTY:
            endProperty = p;
            break;
        case ICAL_DUE_PROPERTY:
            dueProperty = p;
            break;
        case ICAL_DURATION_PROPERTY:
            durationProperty = p;
            break;
        case ICAL_RRULE_PROPERTY:
            if (isEvent)
                rules.push_back(p);
            else
                Keep(mapped, kept, PropertyText(p),
                     QStringLiteral("RRULE of a to-do (to-dos do not repeat)"));
            break;
        case ICAL_EXDATE_PROPERTY:
            exceptions.push_back(p);
            break;
        case ICAL_RECURRENCEID_PROPERTY:
            mapped.recurrenceId = PropertyText(p);
            break;
        case ICAL_PERCENTCOMPLETE_PROPERTY:
            if (!isEvent)
                completion = std::clamp(icalproperty_get_percentcomplete(p), 0, 100);
            else
                Keep(mapped, kept, PropertyText(p), QStringLiteral("PERCENT-COMPLETE"));
            break;
        case ICAL_STATUS_PROPERTY:
            // A to-do's COMPLETED status marks it done, while NEEDS-ACTION and IN-PROCESS are
            // dropped because export writes them again from the completion. Every other status,
            // and any status of an event, is kept as text.
            if (!isEvent && icalproperty_get_status(p) == ICAL_STATUS_COMPLETED)
                completed = true;
            else if (!isEvent && (icalproperty_get_status(p) == ICAL_STATUS_NEEDSACTION ||
                                  icalproperty_get_status(p) == ICAL_STATUS_INPROCESS))
                break;
            else
                Keep(mapped, kept, PropertyText(p), QStringLiteral("STATUS"));
            break;
        case ICAL_COMPLETED_PROPERTY:
            // A COMPLETED stamp on an event is dropped without being kept.
            if (!isEvent)
                completed = true;
            break;
        case ICAL_XLICERROR_PROPERTY: {
            // An empty value ("DESCRIPTION:") says nothing and loses nothing.
            const QString error = FromIcal(icalproperty_get_xlicerror(p));
            if (error.startsWith(QLatin1String("No value for")))
                break;
            // Only the last such message is kept as the problem. The component is still imported,
            // and the caller reports the line without leaving it out.
            mapped.problem = error;
            Keep(mapped, kept, PropertyText(p),
                 QStringLiteral("a line libical could not read (X-LIC-ERROR)"));
            break;
        }
        case ICAL_X_PROPERTY: {
            // The name is upper-cased before the comparison, so the case of the name in the file
            // does not matter.
            const QByteArray name = QByteArray(icalproperty_get_x_name(p)).toUpper();
            bool ok = false;
            const int value = FromIcal(icalproperty_get_x(p)).toInt(&ok);
            if (name == kXPriority && ok && value >= 0 && value <= 100)
                ownPriority = value;
            else if (name == kXCompletion && ok && value >= 0 && value <= 100)
                completion = value;
            else
                Keep(mapped, kept, PropertyText(p), QString::fromLatin1(name));
            break;
        }
        default:
            // Everything else, such as LOCATION, is kept under its property name.
            Keep(mapped, kept, PropertyText(p), FromIcal(icalproperty_get_property_name(p)));
        }
    }

    // The times.
    QStringList& unknownZones = context.unknownZones;
    SLocalTime start;
    if (startProperty)
        start = ToLocal(startProperty, icalproperty_get_dtstart(startProperty), context.zones, context.local,
                        unknownZones);
    SLocalTime end;
    if (isEvent) {
        if (!start.valid) {
            mapped.problem = QStringLiteral("an event without a start that can be read");
            return mapped;
        }
        // DTEND is preferred over DURATION; a DTEND that cannot be read leaves end invalid and
        // falls to the default below instead of trying DURATION.
        if (endProperty) {
            end = ToLocal(endProperty, icalproperty_get_dtend(endProperty), context.zones, context.local,
                          unknownZones);
        } else if (durationProperty) {
            const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(durationProperty));
            // The duration is added in fractional days to the local start: PT90M is 5400 s, which
            // is 0.0625 day.
            end.time = OrgFromLinearDays(OrgLinearDays(start.time) + seconds / 86400.0);
            end.valid = true;
        }
        if (!end.valid) // no end: an all-day event lasts its day, another has no length
            end.time = start.allDay ? OrgAddDays(start.time, 1) : start.time;
        item.SetTaskStart(start.time);
        item.SetTaskEnd(end.time);
    } else {
        // A to-do's start is optional. A readable DUE sets the end and the deadline flag; without
        // one the blank's end and flag stay.
        if (start.valid)
            item.SetTaskStart(start.time);
        if (dueProperty) {
            const SLocalTime due = ToLocal(dueProperty, icalproperty_get_due(dueProperty), context.zones,
                                           context.local, unknownZones);
            if (due.valid) {
                item.SetTaskEnd(due.time);
                item.SetFlag(kOrgFlagDeadline, true);
            }
        }
    }

    // Repetition.
    if (isEvent) {
        // Repetition is off unless it is set below, and only a single RRULE on a series (no
        // RECURRENCE-ID) is ever mapped.
        vars.SetInt64(kOrgVarRepeatActive, 0);
        bool repeating = false;
        if (rules.size() == 1 && mapped.recurrenceId.isEmpty()) {
            const icalrecurrencetype rule = icalproperty_get_rrule(rules[0]);
            // A rule with COUNT or UNTIL is never mapped, even with many occurrences: it becomes a
            // plain task when it has one occurrence, and otherwise it is kept as text.
            const bool ends = rule.count > 0 || !icaltime_is_null_time(rule.until);
            // startProperty is not null here, because an event without a readable start returned
            // earlier.
            if (ends && SingleOccurrence(rule, icalproperty_get_dtstart(startProperty))) {
                // Nothing repeats: a plain task says it all.
            } else if (!ends && MapRule(rule, start.time, start.dayShift, vars)) {
                vars.SetInt64(kOrgVarRepeatActive, 1);
                repeating = true;
            } else {
                Keep(mapped, kept, PropertyText(rules[0]),
                     ends ? QStringLiteral(
                                "a repetition that ends (COUNT or UNTIL); imported as its first occurrence")
                          : QStringLiteral("a repetition the program has no kind for; imported as its first "
                                           "occurrence"));
            }
        } else {
            for (icalproperty* rule : rules)
                Keep(mapped, kept, PropertyText(rule),
                     QStringLiteral(
                         "a repetition the program has no kind for; imported as its first occurrence"));
        }
        for (icalproperty* exception : exceptions)
            Keep(mapped, kept, PropertyText(exception),
                 repeating ? QStringLiteral("dates left out of a series (EXDATE); the task still shows them")
                           : QStringLiteral("EXDATE"));
        if (!repeating) {
            // Clears the kind and step that the blank item may hold, so a task that does not
            // repeat carries none.
            vars.Remove(kOrgVarRepeatType);
            vars.Remove(kOrgVarRepeatCount);
        }
    } else {
        for (icalproperty* exception : exceptions)
            Keep(mapped, kept, PropertyText(exception), QStringLiteral("EXDATE"));
    }

    // Alarms: the first is the task's reminder; any other, and a to-do's, is kept.
    bool reminded = false;
    // The first alarm MapAlarm accepts becomes the reminder; an alarm it refuses falls through and
    // is kept. For a to-do every subcomponent is kept. The item's start and end were already set
    // above.
    for (icalcomponent* sub = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const bool alarm = icalcomponent_isa(sub) == ICAL_VALARM_COMPONENT;
        if (alarm && isEvent && !reminded &&
            MapAlarm(sub, item.GetTaskStart(), item.GetTaskEnd(), context, vars)) {
            reminded = true;
            continue;
        }
        Keep(mapped, kept, UnfoldedText(icalcomponent_as_ical_string(sub)),
             alarm ? (isEvent ? QStringLiteral("a second alarm (VALARM)")
                              : QStringLiteral("an alarm of a to-do (only tasks remind)"))
                   : FromIcal(icalcomponent_kind_to_string(icalcomponent_isa(sub))));
    }
    if (isEvent && !reminded) {
        // With no reminder mapped, the count and units are removed too, so Apply clears an older
        // reminder on an existing item.
        vars.SetString(kOrgVarReminderType, kOrgReminderNone);
        vars.Remove(kOrgVarReminderCount);
        vars.Remove(kOrgVarReminderUnits);
    }

    // An empty title becomes "(no title)"; any other title is stored untrimmed.
    item.SetTitle(title.trimmed().isEmpty() ? QStringLiteral("(no title)") : title);
    if (!note.isEmpty())
        item.SetBody(OrgPlainTextToBody(note));
    if (!keywords.isEmpty())
        item.SetKeywords(keywords);
    // The exact percentage from the program's own X-property wins over PRIORITY, so a file this
    // program wrote gives back the same value instead of the 9-step one.
    const int priority = ownPriority >= 0 ? ownPriority : PriorityFromIcal(icalPriority);
    // The setter is called only when the value differs from the blank's.
    if (priority != item.GetPriority())
        item.SetPriority(priority);
    if (completion < 0)
        completion = completed ? 100 : 0;
    if (completion != item.GetCompletion())
        item.SetCompletion(completion);
    if (!kept.isEmpty())
        vars.SetString(kOrgVarIcalKept, kept.join(QLatin1Char('\n')));
    vars.SetString(kOrgVarIcalUid, mapped.uid);
    if (!mapped.recurrenceId.isEmpty()) {
        vars.SetString(kOrgVarIcalRecurrenceId, mapped.recurrenceId);
        // This note goes only to the report, not into the kept variable, which was already
        // written.
        mapped.kept << QStringLiteral(
            "a changed occurrence of a series (RECURRENCE-ID); imported as a task of its "
            "own, the series still shows the day");
    }
    mapped.ok = true;
    return mapped;
}

// The variables an import sets; the others of a task (user fields) are left alone.
const QStringList& ImportedVariables() {
    // Apply copies or removes exactly these names; every other variable of an existing item stays
    // as it is.
    static const QStringList names = {kOrgVarRepeatActive,   kOrgVarRepeatType,     kOrgVarRepeatCount,
                                      kOrgVarRepeatWeekdays, kOrgVarRepeatMonthDay, kOrgVarReminderType,
                                      kOrgVarReminderCount,  kOrgVarReminderUnits,  kOrgVarReminderAt,
                                      kOrgVarIcalKept,       kOrgVarIcalUid,        kOrgVarIcalRecurrenceId};
    return names;
}

// Makes an existing item say what the file says; true when anything changed. Unlike a contact,
// an event is described whole by its file: what it no longer has (an alarm, a rule) goes.
bool Apply(const COrgItem& from, COrgItem& to) {
    // The copy is used to restore the modified stamp and to compare at the end.
    COrgItem before = to;
    to.SetType(from.GetType());
    to.SetTitle(from.GetTitle());
    to.SetKeywords(from.GetKeywords());
    // The body is replaced only when its plain text differs, so the formatting of an unchanged
    // note survives an import.
    if (OrgBodyToPlainText(to.GetBody().ToByteArray()) != OrgBodyToPlainText(from.GetBody().ToByteArray()))
        to.SetBody(from.GetBody().ToByteArray());
    to.SetTaskStart(from.GetTaskStart());
    to.SetTaskEnd(from.GetTaskEnd());
    to.SetFlag(kOrgFlagDeadline, from.HasFlag(kOrgFlagDeadline));
    to.SetPriority(from.GetPriority());
    to.SetCompletion(from.GetCompletion());
    for (const QString& name : ImportedVariables()) {
        const COrgVar* value = from.Vars().Find(name);
        if (value)
            to.Vars().Set(name, *value);
        else
            to.Vars().Remove(name);
    }
    // The setters above may move the modified stamp; restoring it keeps the comparison to real
    // changes, and the caller sets a new stamp only when something changed.
    to.SetModified(before.GetModified());
    return !(to == before);
}
} // namespace

SOrgImportReport OrgImportIcal(const QByteArray& bytes, const SOrgIcalImportOptions& options,
                               COrgDocument* doc) {
    SOrgImportReport report;
    // Without a document the report comes back empty.
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return report;
    SSplit split = SplitComponents(bytes);
    report.problems = split.problems;
    CZones zones;
    // Zones are built before any item is mapped, because an item's times refer to them wherever
    // the VTIMEZONE appears in the file.
    for (const SBlock& block : split.blocks)
        if (block.kind == "VTIMEZONE")
            if (CComponent zone = ParseBlock(bytes, block))
                zones.Add(std::move(zone));
    SContext context{zones, options.localZone, {}, {}, {}};

    const QString folder = OrgNormalizeFolderPath(options.folder.isEmpty() ? kOrgRootPath : options.folder);
    int listed = 0;
    int unread = 0;
    // Every problem is counted, but only the first kListedProblems are listed; the count is
    // reported after the loop.
    const auto problem = [&](const QString& text) {
        if (listed++ < kListedProblems)
            report.problems << text;
    };
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        if (!OrgMakeFolderPathExist(folder, doc)) {
            report.problems << QStringLiteral("the folder %1 cannot be made").arg(folder);
            return report;
        }
        // The items a component may update: by UID, and by GUID for files this program wrote.
        QHash<QString, QString> byKey;
        // The UID alone stands for a series, and UID + LF + recurrence id for a changed
        // occurrence, so the occurrence never overwrites its series.
        const auto keyOf = [](const QString& uid, const QString& recurrenceId) {
            return recurrenceId.isEmpty() ? uid : uid + QLatin1Char('\n') + recurrenceId;
        };
        // Indexes every item that already carries an imported UID, so importing the same file
        // again updates instead of duplicating.
        for (int i = 0; i < doc->GetItemCount(); ++i) {
            const COrgItem& item = doc->GetItemAt(i);
            const QString uid = item.Vars().GetString(kOrgVarIcalUid);
            if (!uid.isEmpty())
                byKey.insert(keyOf(uid, item.Vars().GetString(kOrgVarIcalRecurrenceId)), item.GetGuid());
        }
        // One stamp is used for all items created or changed by this import.
        const COrgDateTime now = COrgDateTime::Now();
        // The blanks get their type and folder here, after the folder is known to exist.
        for (COrgItem* blank : {&context.blankTask, &context.blankToDo}) {
            blank->SetType(blank == &context.blankTask ? OrgItemTask : OrgItemToDo);
            blank->SetFolders({folder});
            blank->SetPriority(50); // clears the old three-level flags once
        }
        for (const SBlock& block : split.blocks) {
            if (block.kind == "VTIMEZONE")
                continue;
            // Other kinds, such as VJOURNAL, only appear in the report as kept.
            if (block.kind != "VEVENT" && block.kind != "VTODO") {
                report.Keep(QStringLiteral("%1 (not imported: no item holds it)")
                                .arg(QString::fromLatin1(block.kind)));
                continue;
            }
            CComponent component = ParseBlock(bytes, block);
            // A block the parser rejects, or one that parses as a different kind, is counted as
            // unread.
            if (!component || (icalcomponent_isa(component.get()) != ICAL_VEVENT_COMPONENT &&
                               icalcomponent_isa(component.get()) != ICAL_VTODO_COMPONENT)) {
                ++unread;
                problem(QStringLiteral("line %1: a %2 that cannot be read; left out")
                            .arg(block.line)
                            .arg(QString::fromLatin1(block.kind)));
                continue;
            }
            SMapped mapped = MapComponent(component.get(), context);
            if (!mapped.ok) {
                ++unread;
                problem(QStringLiteral("line %1: %2; left out").arg(block.line).arg(mapped.problem));
                continue;
            }
            // A component with a problem that was still mapped is reported but imported.
            if (!mapped.problem.isEmpty())
                problem(QStringLiteral("line %1: %2").arg(block.line).arg(mapped.problem));
            QStringList kinds = mapped.kept;
            kinds.removeDuplicates();
            for (const QString& kind : kinds)
                report.Keep(kind);

            COrgItem& item = mapped.item;
            const QString key = keyOf(mapped.uid, mapped.recurrenceId);
            COrgItem* existing = nullptr;
            // The stored key is tried first. For a series whose UID begins with '{', the item
            // whose GUID equals the UID is tried next, since AddCommon writes the GUID as UID when
            // no UID is stored.
            if (!mapped.uid.isEmpty()) {
                if (byKey.contains(key))
                    existing = doc->FindItemByGuid(byKey.value(key));
                else if (mapped.recurrenceId.isEmpty() && mapped.uid.startsWith(QLatin1Char('{')))
                    existing = doc->FindItemByGuid(mapped.uid);
            }
            // Only tasks and to-dos are updated; any other item with that GUID is left alone and a
            // new item is added.
            if (existing && existing->GetType() != OrgItemTask && existing->GetType() != OrgItemToDo)
                existing = nullptr;
            if (existing) {
                if (Apply(item, *existing)) {
                    existing->SetModified(now);
                    changed = true;
                    ++report.updated;
                } else {
                    ++report.unchanged;
                }
                continue;
            }
            // A 38-character UID beginning with '{' that no item uses yet becomes the new item's
            // GUID; any other UID gets a fresh GUID.
            if (mapped.recurrenceId.isEmpty() && mapped.uid.size() == 38 &&
                mapped.uid.startsWith(QLatin1Char('{')) && !doc->FindItemByGuid(mapped.uid))
                item.SetGuid(mapped.uid); // a file this program wrote: the item comes back as itself
            else
                item.CreateGuid();
            item.SetCreated(now);
            item.SetModified(now);
            const COrgItem& stored = doc->AddItem(item);
            // Recorded at once, so a later component with the same key in the same file updates
            // this item instead of adding a second one.
            if (!mapped.uid.isEmpty())
                byKey.insert(key, stored.GetGuid());
            changed = true;
            ++report.added;
        }
    }
    if (listed > kListedProblems)
        report.problems << QStringLiteral("%1 problems in all").arg(listed);
    for (const QString& zone : context.unknownZones)
        report.problems
            << QStringLiteral("time zone %1 is not known: its times were taken as local times").arg(zone);
    // Published after the lock is released, and only when an item was added or changed.
    if (changed)
        OrgPublishChange(SOrgChange::Tree(), doc);
    return report;
}

std::optional<SOrgImportReport> OrgImportIcalFile(const QString& path, const SOrgIcalImportOptions& options,
                                                  COrgDocument* doc, QString* error) {
    const QFileInfo info(path);
    QFile file(path);
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The size is checked before reading, and at most one byte more than the limit is read, so a
    // file that grew in between is still refused.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Could not load the file"));
    if (info.size() > kOrgIcalMaxFileSize)
        return fail(QStringLiteral("The file is larger than any calendar (%1 MB at most)")
                        .arg(kOrgIcalMaxFileSize / (1024 * 1024)));
    const QByteArray bytes = file.read(kOrgIcalMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kOrgIcalMaxFileSize)
        return fail(QStringLiteral("Could not load the file"));
    SOrgImportReport report = OrgImportIcal(bytes, options, doc);
    // A file with nothing imported and nothing kept counts as a failure, and the listed problems
    // are added to the message.
    if (report.Imported() == 0 && report.kept.empty()) {
        QString why = kOrgIcalNoEvents;
        for (const QString& problem : report.problems)
            why += QStringLiteral("\r\n  ") + problem;
        return fail(why);
    }
    return report;
}

// ---------------------------------------------------------------------------------------------
// Export.

namespace {
class CExporter {
public:
    // UTC ids give times marked as UTC; any other id looks up a built-in libical zone. An empty or
    // unknown id leaves both unset, and times are then written without a zone.
    explicit CExporter(const QTimeZone& local) {
        const QByteArray id = local.id();
        if (id == "UTC" || id == "Etc/UTC" || id == "UTC0" || id == "Etc/Universal" || id == "Universal") {
            m_utc = true;
        } else if (!id.isEmpty()) {
            m_zone = icaltimezone_get_builtin_timezone(id.constData());
        }
        m_local = local;
    }

    icaltimetype Time(const COrgDateTime& time, bool allDay) const {
        COrgDateFields f;
        time.GetFields(f);
        icaltimetype t = icaltime_null_time();
        t.year = f.year;
        t.month = f.month;
        t.day = f.day;
        // An all-day value is a DATE: the time fields stay at their null values.
        if (allDay) {
            t.is_date = 1;
            return t;
        }
        t.hour = f.hour;
        t.minute = f.minute;
        t.second = f.second;
        if (m_utc)
            t = icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
        else if (m_zone)
            t = icaltime_set_timezone(&t, m_zone);
        return t;
    }

    // A stamp (created, modified, now) in UTC, as iCalendar wants stamps.
    icaltimetype Utc(const COrgDateTime& time) const {
        // Fields that cannot be read give a null time; otherwise the fields are read in the local
        // zone and converted to UTC.
        COrgDateFields f;
        if (!time.GetFields(f))
            return icaltime_null_time();
        const QDateTime local(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), m_local);
        return icaltime_from_timet_with_zone(static_cast<time_t>(local.toSecsSinceEpoch()), 0,
                                             icaltimezone_get_utc_timezone());
    }

    icaltimezone* Zone() const { return m_zone; }
    bool UsedZone() const { return m_zoneUsed; }
    // UsedZone becomes true once any timed value is written while a zone exists; it tells
    // OrgItemsIcalBytes to add the VTIMEZONE.
    void MarkZoneUsed() { m_zoneUsed = m_zone != nullptr; }

private:
    QTimeZone m_local;
    icaltimezone* m_zone = nullptr;
    bool m_utc = false;
    bool m_zoneUsed = false;
};

void AddX(icalcomponent* component, const char* name, const QString& value) {
    // The value goes in as UTF-8 and the name is set separately.
    icalproperty* p = icalproperty_new_x(ToIcal(value).constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(component, p);
}

void AddCommon(icalcomponent* c, const COrgItem& item, const CExporter& out) {
    const QString uid = item.Vars().GetString(kOrgVarIcalUid);
    // A stored import UID is written back as it came; otherwise the GUID is used, which lets a
    // later import find the item by GUID.
    icalcomponent_set_uid(c, ToIcal(uid.isEmpty() ? item.GetGuid() : uid).constData());
    const QString recurrenceId = item.Vars().GetString(kOrgVarIcalRecurrenceId);
    // The recurrence id was stored as the whole property line, so it is parsed again as a
    // property; a line that does not parse is left out.
    if (!recurrenceId.isEmpty())
        if (icalproperty* p = icalproperty_new_from_string(ToIcal(recurrenceId).constData()))
            icalcomponent_add_property(c, p);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(out.Utc(COrgDateTime::Now())));
    if (item.GetCreated().IsValid() && !item.GetCreated().IsEmptyDate())
        icalcomponent_add_property(c, icalproperty_new_created(out.Utc(item.GetCreated())));
    if (item.GetModified().IsValid() && !item.GetModified().IsEmptyDate())
        icalcomponent_add_property(c, icalproperty_new_lastmodified(out.Utc(item.GetModified())));
    icalcomponent_add_property(c, icalproperty_new_summary(ToIcal(item.GetTitle()).constData()));
    const QString note = OrgBodyToPlainText(item.GetBody().ToByteArray());
    if (!note.isEmpty())
        icalcomponent_add_property(c, icalproperty_new_description(ToIcal(note).constData()));
    for (const QString& keyword : item.GetKeywords())
        icalcomponent_add_property(c, icalproperty_new_categories(ToIcal(keyword).constData()));
    // The 9-step PRIORITY is written for other readers, and the exact value in the X-property for
    // this program.
    const int priority = item.GetPriority();
    icalcomponent_add_property(c, icalproperty_new_priority(PriorityToIcal(priority)));
    AddX(c, kXPriority, QString::number(priority));
}

// The first day on or after the start on which the rule occurs; -1 when none within a long while.
qint64 FirstOccurrence(const COrgItem& task, qint64 startDay) {
    // Searches day by day, at most 1465 days from the start.
    for (qint64 day = startDay; day < startDay + 4 * 366 + 1; ++day)
        if (OrgOccursOnDate(task, OrgDayAt(day)))
            return day;
    return -1;
}

// The task's rule as an RRULE, or false when the task never occurs (nothing to write).
bool MakeRule(const COrgItem& task, icalrecurrencetype& rule) {
    icalrecurrencetype_clear(&rule);
    const QString type = OrgRepeatType(task).toLower();
    // The count is taken without its sign; 0, or a step that does not fit the short interval field
    // (above 32767), gives no rule.
    const qint64 count = std::abs(static_cast<qint64>(OrgRepeatCount(task)));
    if (type == kOrgRepeatDays || type == kOrgRepeatWeeks || type == kOrgRepeatYears) {
        if (count == 0 || count > 32767)
            return false;
        rule.freq = type == kOrgRepeatDays    ? ICAL_DAILY_RECURRENCE
                    : type == kOrgRepeatWeeks ? ICAL_WEEKLY_RECURRENCE
                                              : ICAL_YEARLY_RECURRENCE;
        rule.interval = static_cast<short>(count);
        if (type == kOrgRepeatYears) {
            COrgDateFields s;
            task.GetTaskStart().GetFields(s);
            // Named, so that a start on 29 February repeats in leap years only, as here.
            rule.by_month[0] = static_cast<short>(s.month);
            rule.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
            rule.by_month_day[0] = static_cast<short>(s.day);
            rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        }
        return true;
    }
    if (type == kOrgRepeatWeekly) {
        const QString days = task.Vars().GetString(kOrgVarRepeatWeekdays);
        int n = 0;
        const icalrecurrencetype_weekday weekdays[7] = {
            ICAL_SUNDAY_WEEKDAY,   ICAL_MONDAY_WEEKDAY, ICAL_TUESDAY_WEEKDAY, ICAL_WEDNESDAY_WEEKDAY,
            ICAL_THURSDAY_WEEKDAY, ICAL_FRIDAY_WEEKDAY, ICAL_SATURDAY_WEEKDAY};
        // Each weekday name found in the variable adds a BYDAY entry, Monday first, and the marker
        // ends the list. An empty list gives false.
        for (int i = 1; i <= 7; ++i)
            if (days.contains(QLatin1String(kDaysSundayFirst[i % 7])))
                rule.by_day[n++] = static_cast<short>(weekdays[i % 7]);
        rule.by_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
        rule.freq = ICAL_WEEKLY_RECURRENCE;
        rule.interval = 1;
        return n > 0;
    }
    if (type == kOrgRepeatMonthly) {
        // A missing month day counts as 1; outside 1..31 there is no rule.
        const qint64 day = task.Vars().GetInt64(kOrgVarRepeatMonthDay, 1);
        if (day < 1 || day > 31)
            return false;
        rule.freq = ICAL_MONTHLY_RECURRENCE;
        rule.interval = 1;
        rule.by_month_day[0] = static_cast<short>(day);
        rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        return true;
    }
    return false;
}

icalcomponent* MakeAlarm(const COrgItem& task) {
    // Without a type, with type "none" (any case), or with a missing count or unit, there is no
    // alarm.
    const QString type = task.Vars().GetString(kOrgVarReminderType);
    const COrgVar* count = task.Vars().Find(kOrgVarReminderCount);
    const COrgVar* units = task.Vars().Find(kOrgVarReminderUnits);
    if (type.isEmpty() || type.compare(kOrgReminderNone, Qt::CaseInsensitive) == 0 || !count || !units)
        return nullptr;
    const qint64 n = count->GetInt32();
    const QString unit = units->GetString().toLower();
    // An unknown unit gives zero seconds, an alarm at the start. The trigger is the negated lead,
    // so a negative count puts the alarm after the start.
    const qint64 seconds = unit == QLatin1String("minutes") ? n * 60
                           : unit == QLatin1String("hours") ? n * 3600
                           : unit == QLatin1String("days")  ? n * 86400
                                                            : 0;
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(static_cast<int>(-seconds));
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(ToIcal(task.GetTitle()).constData()));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    return alarm;
}

// Puts back what an import kept, except a rule when the task repeats by a rule of its own now
// (dates left out of the series still belong to it).
void AddKept(icalcomponent* c, const COrgItem& item, bool repeating) {
    // The kept lines are wrapped in BEGIN and END of c's own kind and parsed as one component.
    const QString kept = item.Vars().GetString(kOrgVarIcalKept);
    if (kept.isEmpty())
        return;
    QByteArray text = "BEGIN:" + QByteArray(icalcomponent_kind_to_string(icalcomponent_isa(c))) + "\r\n";
    for (const QString& line : kept.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        text += ToIcal(line) + "\r\n";
    text += "END:" + QByteArray(icalcomponent_kind_to_string(icalcomponent_isa(c))) + "\r\n";
    CComponent parsed(icalparser_parse_string(text.constData()));
    if (!parsed)
        return;
    // Each property is removed from the parsed copy before being added to c, so ownership moves.
    // X-LIC-ERROR lines from the parser are freed. A kept rule is also dropped when the task now
    // repeats by its own rule, so the event never gets two RRULEs.
    while (icalproperty* p = icalcomponent_get_first_property(parsed.get(), ICAL_ANY_PROPERTY)) {
        icalcomponent_remove_property(parsed.get(), p);
        const icalproperty_kind kind = icalproperty_isa(p);
        const bool rule = kind == ICAL_RRULE_PROPERTY || kind == ICAL_EXRULE_PROPERTY;
        if (kind == ICAL_XLICERROR_PROPERTY || (rule && repeating))
            icalproperty_free(p);
        else
            icalcomponent_add_property(c, p);
    }
    // Kept subcomponents, such as a second VALARM, move over the same way.
    while (icalcomponent* sub = icalcomponent_get_first_component(parsed.get(), ICAL_ANY_COMPONENT)) {
        icalcomponent_remove_component(parsed.get(), sub);
        icalcomponent_add_component(c, sub);
    }
}

icalcomponent* MakeEvent(const COrgItem& task, CExporter& out, QStringList& notes) {
    COrgDateTime start = task.GetTaskStart();
    COrgDateTime end = task.GetTaskEnd();
    qint64 startDay = 0;
    // A task with no usable start date is not written, and the title is noted.
    if (!start.IsValid() || start.IsEmptyDate() || !OrgDayNumber(start, startDay)) {
        notes << QStringLiteral("%1: no start date; not written").arg(task.GetTitle());
        return nullptr;
    }
    icalcomponent* event = icalcomponent_new_vevent();
    AddCommon(event, task, out);
    const int completion = task.GetCompletion();
    if (completion != 0)
        AddX(event, kXCompletion, QString::number(completion));

    icalrecurrencetype rule;
    // A repeating task whose rule cannot be written is exported as a single event and noted.
    bool repeating = OrgIsRepeating(task) && MakeRule(task, rule);
    if (OrgIsRepeating(task) && !repeating)
        notes << QStringLiteral("%1: repeats on no day; written as a single event").arg(task.GetTitle());
    if (repeating) {
        // iCalendar counts the start as the first occurrence; here a weekly or monthly task may
        // start on a day it does not occur. The first real occurrence starts the series.
        const qint64 first = FirstOccurrence(task, startDay);
        if (first < 0) {
            repeating = false;
            notes << QStringLiteral("%1: repeats on no day; written as a single event").arg(task.GetTitle());
        } else if (first != startDay) {
            COrgDateTime shiftedStart;
            COrgDateTime shiftedEnd;
            OrgGetOccurrenceTimes(task, OrgDayAt(first), true, shiftedStart, shiftedEnd);
            start = shiftedStart;
            end = shiftedEnd;
        }
    }
    // A day, or days, from midnight to midnight: an all-day event.
    const bool allDay = start.TimeOfDay() == 0.0 && end.TimeOfDay() == 0.0 && OrgDateBefore(start, end);
    icalcomponent_set_dtstart(event, out.Time(start, allDay));
    // An end before the start writes no DTEND.
    if (!OrgDateBefore(end, start) && !(end == start && allDay))
        icalcomponent_set_dtend(event, out.Time(end, allDay));
    if (!allDay)
        out.MarkZoneUsed();
    if (repeating)
        icalcomponent_add_property(event, icalproperty_new_rrule(rule));
    if (icalcomponent* alarm = MakeAlarm(task))
        icalcomponent_add_component(event, alarm);
    AddKept(event, task, repeating);
    return event;
}

icalcomponent* MakeToDo(const COrgItem& todo, CExporter& out) {
    icalcomponent* c = icalcomponent_new_vtodo();
    AddCommon(c, todo, out);
    const bool hasDue = todo.HasFlag(kOrgFlagDeadline) && todo.GetTaskEnd().IsValid();
    const COrgDateTime& start = todo.GetTaskStart();
    // A to-do's start is rarely set; iCalendar wants it before the deadline when there is one.
    if (start.IsValid() && !start.IsEmptyDate() && (!hasDue || OrgDateBefore(start, todo.GetTaskEnd()))) {
        icalcomponent_set_dtstart(c, out.Time(start, false));
        out.MarkZoneUsed();
    }
    if (hasDue) {
        icalcomponent_set_due(c, out.Time(todo.GetTaskEnd(), false));
        out.MarkZoneUsed();
    }
    const int completion = todo.GetCompletion();
    icalcomponent_add_property(c, icalproperty_new_percentcomplete(completion));
    // The status follows the completion: 100 or more is completed, 1 to 99 in process, 0 needs
    // action.
    icalcomponent_add_property(c, icalproperty_new_status(completion >= 100 ? ICAL_STATUS_COMPLETED
                                                          : completion > 0  ? ICAL_STATUS_INPROCESS
                                                                            : ICAL_STATUS_NEEDSACTION));
    AddKept(c, todo, false);
    return c;
}
} // namespace

QByteArray OrgItemsIcalBytes(const QString& folderPath, const SOrgIcalExportOptions& options,
                             COrgDocument* doc, int* count, QStringList* notes) {
    // Under the lock, the folder's tasks become VEVENTs and its to-dos VTODOs; other item types
    // are skipped. The components wait in a list so that the zone can be added before them.
    doc = OrgDocOrCurrent(doc);
    CExporter out(options.localZone);
    CComponent calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ToIcal(kProductId).constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    int written = 0;
    QStringList said;
    std::vector<icalcomponent*> components;
    if (doc) {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const QString folder = OrgNormalizeFolderPath(folderPath.isEmpty() ? kOrgRootPath : folderPath);
        for (const COrgItem* item : OrgListCollectItems(doc, folder, 0)) {
            icalcomponent* c = nullptr;
            if (item->GetType() == OrgItemTask)
                c = MakeEvent(*item, out, said);
            else if (item->GetType() == OrgItemToDo)
                c = MakeToDo(*item, out);
            if (c) {
                components.push_back(c);
                ++written;
            }
        }
    }
    // The zone comes first, as readers that look it up while reading expect.
    if (out.UsedZone())
        icalcomponent_add_component(calendar.get(),
                                    icalcomponent_new_clone(icaltimezone_get_component(out.Zone())));
    for (icalcomponent* c : components)
        icalcomponent_add_component(calendar.get(), c);
    if (count)
        *count = written;
    if (notes)
        *notes = said;
    // The _r form returns a buffer the caller owns, which is freed with icalmemory_free_buffer
    // once it is copied.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

void OrgRunIcalImport(const QString& folderPath, COrgDocument* doc) {
    const std::optional<QString> path = OrgDesktop().ChooseOpenFile(kOrgIcalImportTitle, kOrgIcalFileFilter);
    // A cancelled dialog or an empty path does nothing.
    if (!path || path->isEmpty())
        return;
    QString error;
    SOrgIcalImportOptions options;
    options.folder = folderPath;
    const std::optional<SOrgImportReport> report = OrgImportIcalFile(*path, options, doc, &error);
    if (!report) {
        OrgDesktop().MessageBox(error);
        return;
    }
    OrgDesktop().MessageBox(
        report->Text(QStringLiteral("events and to-dos"), QStringLiteral("the variable ") + kOrgVarIcalKept));
}

bool OrgRunIcalExport(const QString& folderPath, COrgDocument* doc) {
    int count = 0;
    QStringList notes;
    // The bytes are built before a path is asked for, so with nothing to export no save dialog
    // appears. Default options are used.
    const QByteArray bytes = OrgItemsIcalBytes(folderPath, {}, doc, &count, &notes);
    if (count == 0) {
        OrgDesktop().MessageBox(kOrgCsvNothingToExport);
        return false;
    }
    const std::optional<QString> path = OrgDesktop().ChooseSaveFile(kOrgIcalExportTitle, kOrgIcalFileFilter);
    if (!path || path->isEmpty())
        return false;
    const bool written = OrgWriteFileSafely(*path, bytes);
    QString message = written ? kOrgCsvExportSucceeded : kOrgCsvExportFailed;
    // The notes about events that were not written, or were written differently, are shown only
    // after a successful write.
    if (written && !notes.isEmpty())
        message += QStringLiteral("\r\n") + notes.join(QStringLiteral("\r\n"));
    OrgDesktop().MessageBox(message);
    return written;
}

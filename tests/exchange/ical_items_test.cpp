// Tasks and to-dos in and out of iCalendar files: files as other programs write them
// (tests/data/ical), time zones, repeated imports, and our own files read back by libical and by
// the program over two years of occurrences.
#include "base/date_math.h"
#include "exchange/ical_items.h"
#include "exchange/plain_note.h"
#include "platform/fake_desktop.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {
// Titles and kept lines hold non-ASCII letters, so literals are read as UTF-8.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Reads a file from the test data's ical folder as raw bytes, since OrgImportIcal takes bytes
// rather than a path.
QByteArray Fixture(const char* name) {
    return OrgReadFileBytes(OrgTestDataPath(QStringLiteral("ical/") + QLatin1String(name)));
}

COrgDateTime At(int y, int mo, int d, int h = 0, int mi = 0) {
    return COrgDateTime::FromFields(y, mo, d, h, mi);
}

// Formats a time as year-month-day hour:minute with zero padding, so expected times compare as
// plain text. An invalid time gives "invalid" instead of zeros, so a missing time can never match
// midnight.
QString Text(const COrgDateTime& time) {
    COrgDateFields f;
    if (!time.GetFields(f))
        return QStringLiteral("invalid");
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(f.year)
        .arg(f.month, 2, 10, QLatin1Char('0'))
        .arg(f.day, 2, 10, QLatin1Char('0'))
        .arg(f.hour, 2, 10, QLatin1Char('0'))
        .arg(f.minute, 2, 10, QLatin1Char('0'));
}

// Every occurrence of a task from a day on, as "start - end" texts.
QStringList Occurrences(const COrgItem& task, const COrgDateTime& from, int days) {
    QStringList list;
    qint64 first = 0;
    // Day numbers count whole days, so the loop covers the given number of consecutive days
    // starting with from.
    OrgDayNumber(from, first);
    for (qint64 day = first; day < first + days; ++day) {
        // Days without an occurrence are skipped. For each other day, the start and end of that
        // day's occurrence are listed. Two tasks therefore compare equal only when they occur on
        // the same days with the same clock times.
        if (!OrgOccursOnDay(task, OrgDayAt(day), true))
            continue;
        COrgDateTime start;
        COrgDateTime end;
        OrgGetOccurrenceTimes(task, OrgDayAt(day), true, start, end);
        list << Text(start) + QStringLiteral(" - ") + Text(end);
    }
    return list;
}

// Linear search returning the first item with the title, which is why the fixtures' titles are
// looked up as unique.
const COrgItem* FindTitle(const COrgDocument& doc, const QString& title) {
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItemAt(i).GetTitle() == title)
            return &doc.GetItemAt(i);
    return nullptr;
}

// Keeps only the kind names from report.kept and drops their counts, so tests ask which kinds were
// kept, not how often.
QStringList KeptKinds(const SOrgImportReport& report) {
    QStringList kinds;
    for (const auto& [kind, count] : report.kept)
        kinds << kind;
    return kinds;
}

class IcalTest : public ::testing::Test {
protected:
    SOrgIcalImportOptions Options() const {
        SOrgIcalImportOptions options;
        // Every import in this fixture converts times into Warsaw clock time, and the expected
        // times below are written in it.
        options.localZone = m_warsaw;
        return options;
    }
    const QTimeZone m_warsaw{"Europe/Warsaw"};
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(IcalTest, MeetingsOfAGroupwareServerWithItsOwnZoneNames) {
    COrgDocument doc;
    const SOrgImportReport report = OrgImportIcal(Fixture("groupware_meetings.ics"), Options(), &doc);
    // The fixture's four events become four items, one of them a moved occurrence that becomes a
    // task of its own.
    EXPECT_EQ(report.added, 4);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'|').toStdString();

    const COrgItem* weekly = FindTitle(doc, S("Jour fixe Entwicklung"));
    ASSERT_NE(weekly, nullptr);
    EXPECT_EQ(weekly->GetType(), OrgItemTask);
    EXPECT_EQ(Text(weekly->GetTaskStart()), "2026-01-05 10:00");
    EXPECT_EQ(Text(weekly->GetTaskEnd()), "2026-01-05 11:00");
    EXPECT_TRUE(OrgIsRepeating(*weekly));
    EXPECT_EQ(OrgRepeatType(*weekly), kOrgRepeatWeeks);
    EXPECT_EQ(OrgRepeatCount(*weekly), 1);
    // The event's alarm becomes a popup reminder with a count of 15 and units of minutes.
    EXPECT_EQ(weekly->Vars().GetString(kOrgVarReminderType), kOrgReminderPopup);
    EXPECT_EQ(weekly->Vars().GetInt64(kOrgVarReminderCount), 15);
    EXPECT_EQ(weekly->Vars().GetString(kOrgVarReminderUnits), "minutes");
    // The file's priorities arrive on the program's scale: 50 here, 100 for the monthly review,
    // and 100 and 0 for the to-dos further on.
    EXPECT_EQ(weekly->GetPriority(), 50);
    EXPECT_EQ(OrgBodyToPlainText(weekly->GetBody().ToByteArray()),
              S("Wöchentliche Abstimmung.\nAgenda: Stand, Risiken; Termine."));
    // Properties the program has no field for are kept line by line in one variable, with all
    // their parameters, so export can write them back as they came.
    const QString kept = weekly->Vars().GetString(kOrgVarIcalKept);
    EXPECT_TRUE(kept.contains(S("ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=Łucja "
                                "Kowalska:mailto:lucja@example.pl")))
        << kept.toStdString();
    EXPECT_TRUE(kept.contains(S("LOCATION;LANGUAGE=de-DE:Raum 4.12 / Teams")));
    // Excluded dates are kept but not applied; the report says the task still shows them.
    EXPECT_TRUE(kept.contains(QLatin1String("EXDATE;TZID=W. Europe Standard Time:20260406T100000")));

    // A rule the program has no kind for, and one that ends, come as their first occurrence.
    const COrgItem* monthly = FindTitle(doc, S("Monthly review"));
    ASSERT_NE(monthly, nullptr);
    // The rule is not turned into a repetition, yet its line is still kept.
    EXPECT_FALSE(OrgIsRepeating(*monthly));
    EXPECT_EQ(Text(monthly->GetTaskStart()), "2026-01-13 14:00");
    EXPECT_EQ(monthly->GetPriority(), 100);
    EXPECT_TRUE(
        monthly->Vars().GetString(kOrgVarIcalKept).contains(QLatin1String("RRULE:FREQ=MONTHLY;BYDAY=2TU")));
    const COrgItem* course = FindTitle(doc, S("Polish course"));
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(OrgIsRepeating(*course));
    EXPECT_EQ(Text(course->GetTaskEnd()), "2026-01-08 19:30");
    // The moved meeting is a task of its own.
    const COrgItem* moved = FindTitle(doc, S("Jour fixe Entwicklung (verschoben)"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Text(moved->GetTaskStart()), "2026-01-13 10:00");

    const QStringList kinds = KeptKinds(report);
    // The kept kinds include standard properties and a vendor-specific X- property alike.
    for (const char* kind : {"ATTENDEE", "ORGANIZER", "LOCATION", "X-MICROSOFT-CDO-BUSYSTATUS"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;
    // Text takes the nouns for what was read and where kept lines went. Each reason line then ends
    // with its count in parentheses.
    const QString text =
        report.Text(QStringLiteral("events and to-dos"), QStringLiteral("the variable org_ical_s_kept"));
    EXPECT_TRUE(text.contains(
        QLatin1String("a repetition that ends (COUNT or UNTIL); imported as its first occurrence (1)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QLatin1String("a repetition the program has no kind for; imported as its first occurrence (1)")));
    EXPECT_TRUE(
        text.contains(QLatin1String("dates left out of a series (EXDATE); the task still shows them (1)")));
    EXPECT_TRUE(text.contains(QLatin1String("a changed occurrence of a series (RECURRENCE-ID)")));
}

TEST_F(IcalTest, AllDayEventsUtcAndAnotherZoneBecomeLocalTimes) {
    COrgDocument doc;
    const SOrgImportReport report = OrgImportIcal(Fixture("webcal_allday.ics"), Options(), &doc);
    EXPECT_EQ(report.added, 4);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'|').toStdString();
    struct SCase {
        const char* title;
        const char* start;
        const char* end;
    };
    const SCase cases[] = {
        {"Week-end à la mer", "2026-07-04 00:00", "2026-07-06 00:00"},
        {"Anniversaire de Renée", "1990-03-15 00:00", "1990-03-16 00:00"},
        // 12:00 UTC in July is 14:00 in Warsaw.
        {"Déjeuner", "2026-07-01 14:00", "2026-07-01 15:00"},
        // New York has moved its clocks on 8 March, Europe not yet: 9:00 there is 14:00 here.
        {"Call with New York", "2026-03-10 14:00", "2026-03-10 15:00"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        const COrgItem* item = FindTitle(doc, S(c.title));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Text(item->GetTaskStart()), c.start);
        EXPECT_EQ(Text(item->GetTaskEnd()), c.end);
    }
    const COrgItem* birthday = FindTitle(doc, S("Anniversaire de Renée"));
    EXPECT_EQ(OrgRepeatType(*birthday), kOrgRepeatYears);
    // A yearly repeat that starts in the birth year still occurs on that day decades later.
    EXPECT_TRUE(OrgOccursOnDay(*birthday, At(2026, 3, 15), true));
    EXPECT_EQ(birthday->GetKeywords(), (QStringList{"Famille", "Anniversaire"}));
    const COrgItem* call = FindTitle(doc, S("Call with New York"));
    EXPECT_EQ(OrgRepeatType(*call), kOrgRepeatDays);
    // The call's day rule arrives with count 2; an event without an alarm gets the reminder type
    // none.
    EXPECT_EQ(OrgRepeatCount(*call), 2);
    EXPECT_EQ(call->Vars().GetString(kOrgVarReminderType), kOrgReminderNone);
}

TEST_F(IcalTest, ToDosWithDeadlinesAndCompletion) {
    COrgDocument doc;
    const SOrgImportReport report = OrgImportIcal(Fixture("tasks_todo.ics"), Options(), &doc);
    EXPECT_EQ(report.added, 3);
    const COrgItem* taxes = FindTitle(doc, S("Steuererklärung abgeben"));
    ASSERT_NE(taxes, nullptr);
    EXPECT_EQ(taxes->GetType(), OrgItemToDo);
    // A to-do with a due time is flagged as a deadline and keeps that time as its task end. One
    // without, like the piano to-do, is not flagged.
    EXPECT_TRUE(taxes->HasFlag(kOrgFlagDeadline));
    EXPECT_EQ(Text(taxes->GetTaskEnd()), "2026-07-31 00:00");
    EXPECT_EQ(taxes->GetCompletion(), 40);
    EXPECT_EQ(taxes->GetPriority(), 100);
    const COrgItem* passport = FindTitle(doc, S("Renew passport"));
    EXPECT_EQ(passport->GetCompletion(), 100);
    EXPECT_EQ(passport->GetPriority(), 0);
    EXPECT_EQ(Text(passport->GetTaskEnd()), "2026-03-15 18:00");
    const COrgItem* piano = FindTitle(doc, S("Someday: learn the piano"));
    EXPECT_FALSE(piano->HasFlag(kOrgFlagDeadline));
    const QStringList kinds = KeptKinds(report);
    // Alarms of to-dos and journal entries are not imported; their reasons are part of the kind
    // names in the report.
    EXPECT_TRUE(kinds.contains(QLatin1String("an alarm of a to-do (only tasks remind)")));
    EXPECT_TRUE(kinds.contains(QLatin1String("VJOURNAL (not imported: no item holds it)")));
}

TEST_F(IcalTest, ImportingTheSameFileAgainUpdatesAndNeverDuplicates) {
    COrgDocument doc;
    OrgImportIcal(Fixture("groupware_meetings.ics"), Options(), &doc);
    ASSERT_EQ(doc.GetItemCount(), 4);
    const QString guid = FindTitle(doc, S("Monthly review"))->GetGuid();
    // A variable the file does not have, set by hand between imports.
    doc.FindItemByGuid(guid)->Vars().SetString(QStringLiteral("Project"), QStringLiteral("Apollo"));

    // The same bytes a second time match the earlier items: nothing is added and all four count as
    // unchanged.
    const SOrgImportReport again = OrgImportIcal(Fixture("groupware_meetings.ics"), Options(), &doc);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.unchanged, 4);
    EXPECT_EQ(doc.GetItemCount(), 4);

    QByteArray moved = Fixture("groupware_meetings.ics");
    // Moving one event an hour later in the file updates exactly that item, in place under its old
    // GUID.
    moved.replace("DTSTART;TZID=W. Europe Standard Time:20260113T140000",
                  "DTSTART;TZID=W. Europe Standard Time:20260113T150000");
    moved.replace("DTEND;TZID=W. Europe Standard Time:20260113T150000",
                  "DTEND;TZID=W. Europe Standard Time:20260113T160000");
    const SOrgImportReport third = OrgImportIcal(moved, Options(), &doc);
    EXPECT_EQ(third.updated, 1);
    EXPECT_EQ(third.unchanged, 3);
    const COrgItem* updated = doc.FindItemByGuid(guid);
    EXPECT_EQ(Text(updated->GetTaskStart()), "2026-01-13 15:00");
    // A field of the user's own is not the file's to take.
    EXPECT_EQ(updated->Vars().GetString(QStringLiteral("Project")), "Apollo");
}

TEST_F(IcalTest, DamagedFilesAreReportedAndNothingElseIsLost) {
    struct SCase {
        const char* name;
        QByteArray bytes;
        int added;
        const char* problem;
    };
    // Every damaged case also holds this well-formed event, placed before or after the damage.
    // Each case can then check that the good event still gets in.
    const QByteArray event =
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260101T100000\r\nSUMMARY:Fine\r\nEND:VEVENT\r\n";
    // Each case expects one item added and a problem naming the fault. Text that is not a calendar
    // adds nothing and sets no expected problem.
    const SCase cases[] = {
        {"cut short", "BEGIN:VCALENDAR\r\n" + event + "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Cut", 1,
         "never ends"},
        {"no start", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:c\r\nSUMMARY:When?\r\nEND:VEVENT\r\n" + event, 1,
         "an event without a start"},
        {"mismatched end", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:d\r\nEND:VTODO\r\n" + event, 1,
         "ends with END:VTODO"},
        {"unknown zone",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Mars/"
         "Olympus:20260101T100000\r\nEND:VEVENT\r\n",
         1, "time zone Mars/Olympus is not known"},
        {"not a calendar", "hello, world\r\n", 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        COrgDocument doc;
        const SOrgImportReport report = OrgImportIcal(c.bytes, Options(), &doc);
        EXPECT_EQ(report.added, c.added);
        EXPECT_EQ(doc.GetItemCount(), c.added);
        // Cases without an expected problem skip the check on the problem list.
        if (*c.problem) {
            EXPECT_TRUE(report.problems.join(u'|').contains(QLatin1String(c.problem)))
                << report.problems.join(u'|').toStdString();
        }
    }
    // A file with nothing to import says so and changes nothing.
    const QString path = m_dir.filePath(QStringLiteral("empty.ics"));
    ASSERT_TRUE(OrgWriteFileBytes(path, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n"));
    COrgDocument doc;
    QString error;
    // Through the file variant, a calendar without events makes the import fail, with an error
    // that begins with kOrgIcalNoEvents.
    EXPECT_FALSE(OrgImportIcalFile(path, Options(), &doc, &error));
    EXPECT_TRUE(error.startsWith(kOrgIcalNoEvents));
}

namespace {
struct STaskCase {
    const char* title;
    COrgDateTime start;
    COrgDateTime end;
    const char* type; // empty: not repeating
    qint64 count;
    const char* weekdays;
    qint64 monthDay;
};

// Builds sixteen exportable items and one note, all in \Calendar. Fourteen are tasks covering day,
// week, year, weekday-list and month-day repetition, overnight and all-day ranges, and odd input
// such as a capitalized type and a negative count. They are followed by a deadline to-do, a
// finished to-do, and a note, which is never exported. Returns the document it was given.
COrgDocument* MakeRoundTripSource(COrgDocument& doc) {
    const STaskCase cases[] = {
        {"every 3 days", At(2026, 1, 5, 9), At(2026, 1, 5, 10), "day(s)", 3, "", 0},
        {"every 2 weeks", At(2026, 1, 7, 13, 30), At(2026, 1, 7, 14), "week(s)", 2, "", 0},
        {"leap day", At(2008, 2, 29, 8), At(2008, 2, 29, 9), "year(s)", 1, "", 0},
        {"every 2 years", At(2025, 6, 10, 18), At(2025, 6, 10, 20), "year(s)", 2, "", 0},
        {"weekend from a Wednesday", At(2026, 1, 7, 10), At(2026, 1, 7, 11), "weekly", 0, "sat,sun,", 0},
        {"mon wed fri", At(2026, 1, 5, 7), At(2026, 1, 5, 7, 45), "weekly", 0, "mon,wed,fri,", 0},
        {"capital Weekly", At(2026, 1, 5, 7), At(2026, 1, 5, 8), "Weekly", 0, "tue,", 0},
        {"the 31st from February", At(2026, 2, 5, 12), At(2026, 2, 5, 13), "monthly", 0, "", 31},
        {"the 1st", At(2026, 1, 1, 8), At(2026, 1, 1, 8, 30), "monthly", 0, "", 1},
        {"negative count", At(2026, 1, 2, 6), At(2026, 1, 2, 7), "day(s)", -2, "", 0},
        {"overnight daily", At(2026, 1, 3, 22), At(2026, 1, 4, 2), "day(s)", 1, "", 0},
        {"night shift", At(2026, 3, 2, 22), At(2026, 3, 3, 2), "", 0, "", 0},
        {"trip, all days", At(2026, 8, 1), At(2026, 8, 4), "", 0, "", 0},
        {"yearly all-day", At(2026, 5, 1), At(2026, 5, 2), "year(s)", 1, "", 0},
    };
    // Reminders and priorities cycle by index modulo 5, so each reminder pairs with several
    // repetition kinds. The fourth reminder has a negative count, and the fifth sets the type to
    // none.
    const char* const reminders[][2] = {
        {"15", "minutes"}, {"2", "hours"}, {"1", "days"}, {"-10", "minutes"}, {"", ""}};
    const int priorities[] = {0, 30, 50, 70, 100};
    int n = 0;
    for (const STaskCase& c : cases) {
        COrgTestItem task(OrgItemTask, S(c.title));
        task.From(c.start).To(c.end).Keywords({S("Łódź"), QStringLiteral("work and home")});
        task.Body(OrgPlainTextToBody(S("Note of ") + S(c.title) + S("\nsecond line; with, signs")));
        // Completion is 0 on every third task (n = 0, 3, 6, ...) and 45 on all others.
        task.Priority(priorities[n % 5]).Completion(n % 3 == 0 ? 0 : 45);
        if (*c.type) {
            task.Var(kOrgVarRepeatActive, 1).Var(kOrgVarRepeatType, QLatin1String(c.type));
            // A zero count, empty weekday list or zero month day leaves that variable unset on the
            // task.
            if (c.count)
                task.Var(kOrgVarRepeatCount, c.count);
            if (*c.weekdays)
                task.Var(kOrgVarRepeatWeekdays, QLatin1String(c.weekdays));
            if (c.monthDay)
                task.Var(kOrgVarRepeatMonthDay, c.monthDay);
        }
        const auto& reminder = reminders[n % 5];
        if (*reminder[0])
            task.Var(kOrgVarReminderType, "popup")
                .Var(kOrgVarReminderCount, QString::fromLatin1(reminder[0]).toLongLong())
                .Var(kOrgVarReminderUnits, reminder[1]);
        else
            task.Var(kOrgVarReminderType, "none");
        doc.AddItem(task.In({"\\Calendar"}));
        ++n;
    }
    doc.AddItem(COrgTestItem(OrgItemToDo, "file taxes")
                    .To(At(2026, 4, 30, 23, 59))
                    .Flag(kOrgFlagDeadline)
                    .Completion(60)
                    .Priority(100)
                    .In({"\\Calendar"}));
    doc.AddItem(COrgTestItem(OrgItemToDo, "someday").Completion(100).In({"\\Calendar"}));
    // The note stays in the document but is not written, so 17 items give 16 entries.
    doc.AddItem(COrgTestItem(OrgItemNote, "not exported").In({"\\Calendar"}));
    return &doc;
}
} // namespace

TEST_F(IcalTest, OurFilesAreReadByLibicalWithoutAWarning) {
    COrgDocument doc;
    MakeRoundTripSource(doc);
    // The four imported meetings carry kept lines that the export writes back, which makes 16 + 4
    // = 20 items counted.
    OrgImportIcal(Fixture("groupware_meetings.ics"), Options(), &doc); // kept lines go back out too
    SOrgIcalExportOptions options;
    options.localZone = m_warsaw;
    int count = 0;
    const QByteArray bytes = OrgItemsIcalBytes(QStringLiteral("\\"), options, &doc, &count);
    EXPECT_EQ(count, 20);
    icalcomponent* calendar = icalparser_parse_string(bytes.constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0) << bytes.toStdString();
    // icalrestriction_check returns nonzero when the calendar meets libical's restrictions and
    // adds error properties when it does not. That is why the errors are counted a second time.
    EXPECT_NE(icalrestriction_check(calendar), 0);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0) << icalcomponent_as_ical_string(calendar);
    // 18 events are the 14 tasks plus the 4 meetings; the 2 to-dos come out as VTODO.
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 18);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VTODO_COMPONENT), 2);
    // Exactly one time zone definition is written for the whole calendar.
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VTIMEZONE_COMPONENT), 1);
    // The parsed tree is owned by the caller and freed before the byte checks, which use only the
    // exported text.
    icalcomponent_free(calendar);
    // What was kept goes back out as it came.
    EXPECT_TRUE(bytes.contains("ATTENDEE;ROLE=REQ-PARTICIPANT"));
    EXPECT_TRUE(bytes.contains("RRULE:FREQ=MONTHLY;BYDAY=2TU"));
}

TEST_F(IcalTest, TasksComeBackWithTheSameOccurrencesOverTwoYears) {
    COrgDocument source;
    MakeRoundTripSource(source);
    // The round trip runs in three zones: two whose clock changes fall on different dates, and
    // UTC, which has none.
    for (const char* zone : {"Europe/Warsaw", "America/New_York", "UTC"}) {
        SCOPED_TRACE(zone);
        SOrgIcalExportOptions exportOptions;
        exportOptions.localZone = QTimeZone(zone);
        const QByteArray bytes = OrgItemsIcalBytes(QStringLiteral("\\Calendar"), exportOptions, &source);
        COrgDocument copy;
        SOrgIcalImportOptions importOptions;
        importOptions.localZone = QTimeZone(zone);
        // Importing into \Calendar lets the folder check compare directly with the source's
        // folder.
        importOptions.folder = QStringLiteral("\\Calendar");
        const SOrgImportReport report = OrgImportIcal(bytes, importOptions, &copy);
        // 16 items come back, the note is absent, and since the program writes only what it maps,
        // nothing is kept or reported.
        EXPECT_EQ(report.added, 16);
        EXPECT_TRUE(report.kept.empty());
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'|').toStdString();
        for (int i = 0; i < source.GetItemCount(); ++i) {
            const COrgItem& original = source.GetItemAt(i);
            if (original.GetType() != OrgItemTask && original.GetType() != OrgItemToDo)
                continue;
            SCOPED_TRACE(original.GetTitle().toStdString());
            // GUIDs survive the round trip, so each source item is found by its own GUID.
            const COrgItem* back = copy.FindItemByGuid(original.GetGuid());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetType(), original.GetType());
            EXPECT_EQ(back->GetTitle(), original.GetTitle());
            EXPECT_EQ(back->GetKeywords(), original.GetKeywords());
            EXPECT_EQ(OrgBodyToPlainText(back->GetBody().ToByteArray()),
                      OrgBodyToPlainText(original.GetBody().ToByteArray()));
            EXPECT_EQ(back->GetPriority(), original.GetPriority());
            EXPECT_EQ(back->GetCompletion(), original.GetCompletion());
            EXPECT_EQ(back->GetFolders(), QStringList{"\\Calendar"});
            // To-dos are compared on the deadline flag and, when it is set, the end time;
            // reminders and occurrences are checked only for tasks.
            if (original.GetType() == OrgItemToDo) {
                EXPECT_EQ(back->HasFlag(kOrgFlagDeadline), original.HasFlag(kOrgFlagDeadline));
                if (original.HasFlag(kOrgFlagDeadline)) {
                    EXPECT_EQ(Text(back->GetTaskEnd()), Text(original.GetTaskEnd()));
                }
                continue;
            }
            for (const QString& name : {kOrgVarReminderType, kOrgVarReminderCount, kOrgVarReminderUnits})
                EXPECT_EQ(back->Vars().GetString(name), original.Vars().GetString(name))
                    << name.toStdString();
            EXPECT_EQ(OrgIsRepeating(*back), OrgIsRepeating(original));
            // Exact start and end are compared only for tasks that do not repeat; repeating ones
            // are judged by their occurrences.
            if (!OrgIsRepeating(original)) {
                EXPECT_EQ(Text(back->GetTaskStart()), Text(original.GetTaskStart()));
                EXPECT_EQ(Text(back->GetTaskEnd()), Text(original.GetTaskEnd()));
            }
            // Two years and a leap day of occurrences, the same.
            EXPECT_EQ(Occurrences(*back, At(2026, 1, 1), 820), Occurrences(original, At(2026, 1, 1), 820));
        }
    }
}

TEST_F(IcalTest, MenuCommandsAskForTheFileAndSayWhatHappened) {
    COrgDocument doc;
    // Exporting an empty document fails with a message.
    EXPECT_FALSE(OrgRunIcalExport(QStringLiteral("\\"), &doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"No information to export."});
    m_ui.Clear();
    // The queued path answers the file dialog of the import command.
    m_ui.QueueText(OrgTestDataPath(QStringLiteral("ical/tasks_todo.ics")));
    OrgRunIcalImport(QStringLiteral("\\Imported"), &doc);
    ASSERT_EQ(m_ui.Messages().size(), 1);
    // The single message starts with how many entries were read and added, and the items land in
    // the folder passed to the command.
    EXPECT_TRUE(m_ui.Messages()[0].startsWith(QLatin1String("3 events and to-dos read: 3 added")))
        << m_ui.Messages()[0].toStdString();
    EXPECT_EQ(doc.GetItemAt(0).GetFolders(), QStringList{"\\Imported"});
    m_ui.Clear();
    const QString out = m_dir.filePath(QStringLiteral("out.ics"));
    // The next queued path answers the save dialog of the export command, which then reports
    // success once.
    m_ui.QueueText(out);
    EXPECT_TRUE(OrgRunIcalExport(QStringLiteral("\\Imported"), &doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"Export succeeded"});
    EXPECT_TRUE(OrgReadFileBytes(out).contains("BEGIN:VTODO"));
}

// A mangled file (found by fuzz_ical): every task it brings in is written so that it comes back.
TEST_F(IcalTest, WhatAMangledFileBringsInIsWrittenBackWhole) {
    QFile file(OrgTestDataPath(QStringLiteral("ical/fuzz_mangled_events.ics")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    SOrgIcalImportOptions options;
    // UTC on both imports and on the export, so no zone conversion can move a time between the two
    // passes.
    options.localZone = QTimeZone("UTC");
    COrgDocument doc;
    OrgImportIcal(file.readAll(), options, &doc);
    SOrgIcalExportOptions out;
    out.localZone = options.localZone;
    int count = 0;
    // count is how many items the export wrote. Reading the export into an empty document must add
    // exactly that many, whatever the damaged file produced.
    const QByteArray written = OrgItemsIcalBytes(QStringLiteral("\\"), out, &doc, &count);
    COrgDocument back;
    const SOrgImportReport again = OrgImportIcal(written, options, &back);
    EXPECT_EQ(again.added, count) << again.problems.join(QStringLiteral(" | ")).toStdString() << "\n"
                                  << written.toStdString();
}

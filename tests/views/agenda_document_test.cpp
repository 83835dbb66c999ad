/*
 * Tests the agenda page built from a document and a request. The page is a list of formatted runs,
 * and Text(), Html() and Links() render that same list. Its title lines are followed by one
 * heading and rule per day, then the day's tasks in time-of-day order, then an "add..." link. Link
 * targets parse into add or edit actions, with the day index counted from the first day.
 * COrgAgendaView::ClickLink performs one action at a time and refuses a click made while an action
 * is still running.
 */
#include "schedule/repetition.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "views/agenda_document.h"

#include <gtest/gtest.h>

namespace {

COrgDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(year, month, day, hour, minute);
}

// Builds a one-off task with priority 50, in \\Work unless another folder is given.
COrgTestItem Task(const QString& title, const COrgDateTime& start, const COrgDateTime& end,
                  const QString& folder = QStringLiteral("\\Work")) {
    return COrgTestItem(OrgItemTask, title).In({folder}).From(start).To(end).Priority(50);
}

// Turns the repeat variables on. The weekdays list is written only when given, in the form
// "mon,fri,".
COrgTestItem Repeating(COrgTestItem task, const QString& type, const QString& weekdays = QString()) {
    task.Var(kOrgVarRepeatActive, 1).Var(kOrgVarRepeatType, type);
    if (!weekdays.isEmpty())
        task.Var(kOrgVarRepeatWeekdays, weekdays);
    return task;
}

// The underlined run under each day heading is 500 spaces wide.
const QString kRule = QString(500, QLatin1Char(' '));

// Today is Wednesday 17 January 2024, 10:00.
class AgendaTest : public ::testing::Test {
protected:
    // Fixes the clock at 10:00 on 17 January and shows the root folder. The day count is left at
    // its default, which the tests show to be 7.
    SOrgAgendaRequest Request(const COrgDateTime& firstDay = At(2024, 1, 17)) const {
        SOrgAgendaRequest request;
        request.firstDay = firstDay;
        request.folder = QStringLiteral("\\");
        request.now = At(2024, 1, 17, 10);
        return request;
    }
    COrgAgendaDocument Build(const SOrgAgendaRequest& request) { return OrgBuildAgenda(request, &doc); }
    // Returns the guid of the stored copy, which edit links name.
    QString Add(const COrgItem& item) { return doc.AddItem(item).GetGuid(); }

    // The text of one day's block: from its heading to the next heading (or the end).
    static QString DayBlock(const COrgAgendaDocument& page, const QString& heading) {
        const QString text = page.Text();
        const qsizetype from = text.indexOf(heading);
        if (from < 0)
            return QString();
        // A day ends at its "add..." link and the blank line after it. The 8 added is the length
        // of "add...\n\n", so the marker is included.
        const qsizetype next = text.indexOf(QStringLiteral("add...\n\n"), from);
        return text.mid(from, next + 8 - from);
    }

    // The heading runs, in order, with their colours.
    static std::vector<std::pair<QString, SOrgRgb>> Headings(const COrgAgendaDocument& page) {
        std::vector<std::pair<QString, SOrgRgb>> headings;
        const auto& runs = page.Runs();
        // Starts at 1 because a heading is the run just before a rule run.
        for (size_t i = 1; i < runs.size(); ++i) {
            // In the runs a rule sits between "\r\n" pairs, while Text() shows the same rule
            // between plain "\n", as DayBlock's expectations show.
            if (runs[i].text == QStringLiteral("\r\n") + kRule + QStringLiteral("\r\n")) {
                EXPECT_TRUE(runs[i].format.underline);
                EXPECT_TRUE(runs[i - 1].format.bold);
                headings.emplace_back(runs[i - 1].text, runs[i - 1].format.color);
            }
        }
        return headings;
    }

    COrgDocument doc;
};

} // namespace

TEST_F(AgendaTest, TitleSaysNextDaysForTodayAndTheDateOtherwise) {
    const COrgAgendaDocument today = Build(Request());
    ASSERT_GE(today.Runs().size(), 3u);
    // When the first day is today, the title speaks of the next days. The run after it is larger
    // and the hint run after that is smaller.
    EXPECT_EQ(today.Runs()[0].text, QStringLiteral(" Your tasks for the next 7 days"));
    EXPECT_EQ(today.Runs()[1].text, QStringLiteral("\r\nAgenda view."));
    EXPECT_GT(today.Runs()[1].format.height, today.Runs()[0].format.height);
    EXPECT_EQ(
        today.Runs()[2].text,
        QStringLiteral("\r\n*To easily add/edit items, you may rather want to switch to 'Schedule' view"));
    EXPECT_LT(today.Runs()[2].format.height, today.Runs()[0].format.height);

    // A first day other than today names its date in the title; its 15:00 has no effect there.
    // days = 3 yields three headings.
    SOrgAgendaRequest request = Request(At(2024, 1, 22, 15));
    request.days = 3;
    const COrgAgendaDocument later = Build(request);
    EXPECT_EQ(later.Runs()[0].text, QStringLiteral(" Your tasks for 3 days, starting from January 22, 2024"));
    EXPECT_EQ(Headings(later).size(), 3u);
    // A caller that leaves the clock to the page gets today from the clock.
    OrgSetNowForTests([] { return QDateTime(QDate(2024, 1, 17), QTime(18, 30)); });
    SOrgAgendaRequest unclocked;
    unclocked.firstDay = At(2024, 1, 17, 18);
    unclocked.folder = QStringLiteral("\\");
    const COrgAgendaDocument fromClock = Build(unclocked);
    OrgSetNowForTests({});
    EXPECT_EQ(fromClock.Runs()[0].text, QStringLiteral(" Your tasks for the next 7 days"));
}

TEST_F(AgendaTest, HeadingsAreColouredForTodayAndTheWeekend) {
    const auto headings = Headings(Build(Request()));
    ASSERT_EQ(headings.size(), 7u);
    // The weekday and the date are joined with no space. Today is orange, Saturday and Sunday are
    // red, and the other days are blue.
    const std::vector<std::pair<QString, SOrgRgb>> expected = {
        {"WednesdayJanuary 17, 2024 (today)", {255, 153, 0}},
        {"ThursdayJanuary 18, 2024", {51, 153, 255}},
        {"FridayJanuary 19, 2024", {51, 153, 255}},
        {"SaturdayJanuary 20, 2024", {230, 0, 0}},
        {"SundayJanuary 21, 2024", {230, 0, 0}},
        {"MondayJanuary 22, 2024", {51, 153, 255}},
        {"TuesdayJanuary 23, 2024", {51, 153, 255}},
    };
    EXPECT_EQ(headings, expected);

    SOrgAgendaRequest saturday = Request(At(2024, 1, 20));
    saturday.now = At(2024, 1, 20, 8);
    const auto weekend = Headings(Build(saturday));
    // A today that falls on a weekend gets a redder orange, and the Monday two days later is blue
    // again.
    EXPECT_EQ(weekend[0], (std::pair<QString, SOrgRgb>{"SaturdayJanuary 20, 2024 (today)", {255, 115, 0}}));
    EXPECT_EQ(weekend[2].second, (SOrgRgb{51, 153, 255}));
}

TEST_F(AgendaTest, DayWithoutTasksKeepsHeadingRuleAndAddLink) {
    const COrgAgendaDocument page = Build(Request());
    // A day without tasks still shows its heading, its rule, a blank line and its add link.
    EXPECT_EQ(DayBlock(page, "ThursdayJanuary 18, 2024"),
              QStringLiteral("ThursdayJanuary 18, 2024\n") + kRule + QStringLiteral("\n\nadd...\n\n"));
}

TEST_F(AgendaTest, TasksAreListedWithTheirTimesInTimeOfDayOrder) {
    const QString night = Add(Task("Night shift", At(2024, 1, 17, 22), At(2024, 1, 18, 2)));
    Add(Task("Dentist", At(2024, 1, 17, 15), At(2024, 1, 17, 16)));
    // Repeats daily from June 2023, so it shows at 08:00 on each day in range.
    Add(Repeating(Task("Standup", At(2023, 6, 1, 8), At(2023, 6, 1, 8, 15)), "day(s)"));
    Add(Task("Call", At(2024, 1, 17, 9), At(2024, 1, 17, 9, 30)));
    const COrgAgendaDocument page = Build(Request());
    // Sorted by time of day, not by insertion order. The night shift shows its 02:00 end time, but
    // only on its start day.
    EXPECT_EQ(DayBlock(page, "WednesdayJanuary 17, 2024"),
              QStringLiteral("WednesdayJanuary 17, 2024 (today)\n") + kRule +
                  QStringLiteral("\n08:00 - 08:15 Standup\t\t  ...\n"
                                 "09:00 - 09:30 Call\t\t  ...\n"
                                 "15:00 - 16:00 Dentist\t\t  ...\n"
                                 "22:00 - 02:00 Night shift\t\t  ...\n"
                                 "\nadd...\n\n"));
    // A task that does not repeat is listed on its start day only.
    EXPECT_EQ(DayBlock(page, "ThursdayJanuary 18, 2024"),
              QStringLiteral("ThursdayJanuary 18, 2024\n") + kRule +
                  QStringLiteral("\n08:00 - 08:15 Standup\t\t  ...\n\nadd...\n\n"));
    EXPECT_TRUE(page.Text().count(QStringLiteral("Night shift")) == 1);
    bool linked = false;
    for (const SOrgAgendaLink& link : page.Links())
        linked |= link.target == QStringLiteral("org_item_edit:") + night;
    EXPECT_TRUE(linked);
}

TEST_F(AgendaTest, WeeklyTaskShowsOnItsDaysAtTheStartTime) {
    // Weekly on Monday and Friday from 1 January. Between 17 and 23 January that is Friday the
    // 19th and Monday the 22nd, so it appears twice.
    Add(Repeating(Task("Swim", At(2024, 1, 1, 7, 30), At(2024, 1, 1, 8)), "weekly", "mon,fri,"));
    const COrgAgendaDocument page = Build(Request());
    EXPECT_EQ(page.Text().count(QStringLiteral("07:30 - 08:00 Swim")), 2);
    EXPECT_TRUE(DayBlock(page, "FridayJanuary 19, 2024").contains(QStringLiteral("07:30 - 08:00 Swim")));
    EXPECT_TRUE(DayBlock(page, "MondayJanuary 22, 2024").contains(QStringLiteral("07:30 - 08:00 Swim")));
}

TEST_F(AgendaTest, LinesAreCutAndHighPriorityIsDark) {
    // "09:00 - 10:00 " is 14 characters, and 86 more from the title make 100 before "...".
    // Priority 67 draws the line in dark red, where the default of 50 does not.
    Add(Task(QString(120, QLatin1Char('u')), At(2024, 1, 17, 9), At(2024, 1, 17, 10)).Priority(67));
    const COrgAgendaDocument page = Build(Request());
    const QString expected =
        QStringLiteral("09:00 - 10:00 ") + QString(86, QLatin1Char('u')) + QStringLiteral("...");
    const SOrgAgendaRun* line = nullptr;
    // Keeps the last run starting with 09:00, which is the task line.
    for (const SOrgAgendaRun& run : page.Runs()) {
        if (run.text.startsWith(QStringLiteral("09:00")))
            line = &run;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, expected);
    EXPECT_EQ(line->format.color, (SOrgRgb{130, 0, 0}));
}

TEST_F(AgendaTest, FolderLineOnlyBelowTheRoot) {
    Add(Task("in project", At(2024, 1, 17, 9), At(2024, 1, 17, 10), "\\Work\\Projects"));
    Add(Task("outside", At(2024, 1, 17, 9), At(2024, 1, 17, 10), "\\Home"));
    const COrgAgendaDocument root = Build(Request());
    EXPECT_FALSE(root.Text().contains(QStringLiteral("Only the contents")));
    EXPECT_TRUE(root.Text().contains(QStringLiteral("outside")));

    SOrgAgendaRequest request = Request();
    request.folder = QStringLiteral("\\Work\\Projects");
    const COrgAgendaDocument folder = Build(request);
    // Below the root, a fourth title run names the folder by its last path part. The HTML may
    // write the quotes escaped or as they stand.
    EXPECT_EQ(folder.Runs()[3].text, QStringLiteral("\r\n*Only the contents of 'Projects' is shown"));
    EXPECT_TRUE(
        folder.Html().contains(QStringLiteral("<br>*Only the contents of &#x27;Projects&#x27; is shown")) ||
        folder.Html().contains(QStringLiteral("<br>*Only the contents of 'Projects' is shown")));
    EXPECT_TRUE(folder.Text().contains(QStringLiteral("in project")));
    EXPECT_FALSE(folder.Text().contains(QStringLiteral("outside")));

    // The list predicate of the main window applies too.
    request.shown = [](const COrgItem&) { return false; };
    EXPECT_FALSE(Build(request).Text().contains(QStringLiteral("in project")));
}

TEST_F(AgendaTest, LinksPointAtTheirCharacters) {
    // 19 January is day index 2, so the Review edit link comes between add:1 and add:2. A day's
    // task links come before its add link.
    const QString guid = Add(Task("Review", At(2024, 1, 19, 11), At(2024, 1, 19, 12)));
    const COrgAgendaDocument page = Build(Request());
    const QString text = page.Text();
    QStringList targets;
    for (const SOrgAgendaLink& link : page.Links()) {
        targets << link.target;
        // Each link's start and length cover exactly its visible text: "add..." for add links and
        // "..." for edit links.
        const QString shown = text.mid(link.start, link.length);
        EXPECT_EQ(shown, link.target.startsWith(QStringLiteral("org_item_add:")) ? QStringLiteral("add...")
                                                                                 : QStringLiteral("..."));
        // LinkAt finds the same link at its first and at its last character. Offset 0 lies in the
        // title, where there is no link.
        EXPECT_EQ(page.LinkAt(link.start), &link);
        EXPECT_EQ(page.LinkAt(link.start + link.length - 1), &link);
    }
    EXPECT_EQ(targets,
              QStringList({"org_item_add:0", "org_item_add:1", "org_item_edit:" + guid, "org_item_add:2",
                           "org_item_add:3", "org_item_add:4", "org_item_add:5", "org_item_add:6"}));
    EXPECT_EQ(page.LinkAt(0), nullptr);
}

TEST_F(AgendaTest, DetailLevelAddsIndentedNotes) {
    // The body is RTF. At detail level 2 each of its non-empty paragraphs is listed as a plain
    // line under the task, indented by kOrgAgendaNoteIndent spaces.
    Add(Task("Plan", At(2024, 1, 17, 11), At(2024, 1, 17, 12))
            .Body("{\\rtf1\\ansi First line\\par Second line\\par\\par}"));
    SOrgAgendaRequest request = Request();
    EXPECT_FALSE(Build(request).Text().contains(QStringLiteral("First line")));
    request.detailLevel = 2;
    const QString indent(kOrgAgendaNoteIndent, QLatin1Char(' '));
    EXPECT_TRUE(Build(request).Text().contains(QStringLiteral("11:00 - 12:00 Plan\t\t  ...\n") + indent +
                                               QStringLiteral("First line\n") + indent +
                                               QStringLiteral("Second line\n\nadd...")));
}

TEST_F(AgendaTest, HtmlRendersTheSameContent) {
    // The "<" in the title must come out as "&lt;" in the HTML. There is one <hr> per day heading,
    // and a fixed footer ends the page.
    Add(Task("a < b", At(2024, 1, 17, 9), At(2024, 1, 17, 10)));
    const QString html = Build(Request()).Html();
    EXPECT_TRUE(html.startsWith(QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>WednesdayJanuary 17, 2024 (today)</b><br><hr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("09:00 - 10:00 a &lt; b\t\t<br>")));
    EXPECT_EQ(html.count(QStringLiteral("<hr>")), 7);
    EXPECT_TRUE(
        html.endsWith(QStringLiteral("<br><br><center>Generated with Zumbrel</center></body></html>")));
}

TEST(AgendaLinkTest, TargetsParseIntoActions) {
    struct Case {
        const char* target;
        SOrgAgendaTarget::EKind kind;
        int dayIndex;
    };
    // An add target needs a number and an edit target needs a guid. Anything else is Invalid.
    // dayIndex stays 0 unless the kind is Add.
    const Case cases[] = {
        {"org_item_edit:{ABC}", SOrgAgendaTarget::Edit, 0}, {"org_item_add:3", SOrgAgendaTarget::Add, 3},
        {"org_item_add:12", SOrgAgendaTarget::Add, 12},     {"org_item_add:x", SOrgAgendaTarget::Invalid, 0},
        {"org_item_edit:", SOrgAgendaTarget::Invalid, 0},   {"mailto:a@b", SOrgAgendaTarget::Invalid, 0},
        {"org_item_add", SOrgAgendaTarget::Invalid, 0},
    };
    for (const Case& c : cases) {
        const SOrgAgendaTarget parsed = OrgParseAgendaTarget(QString::fromLatin1(c.target));
        EXPECT_EQ(parsed.kind, c.kind) << c.target;
        EXPECT_EQ(parsed.dayIndex, c.dayIndex) << c.target;
    }
    EXPECT_EQ(OrgParseAgendaTarget(OrgAgendaEditTarget("{G:1}")).guid, QStringLiteral("{G:1}"));

    // add:3 counted from 17 January gives the 20th at 00:00. The 10:00 of the base time is
    // dropped.
    const SOrgCalendarAction add = OrgAgendaLinkAction(OrgAgendaAddTarget(3), At(2024, 1, 17, 10));
    EXPECT_EQ(add.kind, SOrgCalendarAction::CreateTask);
    EXPECT_EQ(add.start.ToQDateTime(), QDateTime(QDate(2024, 1, 20), QTime(0, 0)));
    const SOrgCalendarAction edit = OrgAgendaLinkAction(OrgAgendaEditTarget("{G}"), At(2024, 1, 17));
    EXPECT_EQ(edit.kind, SOrgCalendarAction::OpenTask);
    EXPECT_EQ(edit.guid, QStringLiteral("{G}"));
}

TEST(AgendaLinkTest, ClicksWhileOneIsHandledAreIgnored) {
    COrgDocument doc;
    COrgAgendaView view;
    view.SetFirstDay(At(2024, 1, 17));
    view.SetFolder(QStringLiteral("\\"));
    view.Rebuild(&doc);
    std::vector<SOrgCalendarAction> performed;
    bool nested = true;
    // The click made inside the running action returns false and performs nothing. Only add:1
    // runs, on 18 January.
    EXPECT_TRUE(view.ClickLink(OrgAgendaAddTarget(1), [&](const SOrgCalendarAction& action) {
        performed.push_back(action);
        nested = view.ClickLink(OrgAgendaAddTarget(2),
                                [&](const SOrgCalendarAction& inner) { performed.push_back(inner); });
    }));
    EXPECT_FALSE(nested);
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(performed[0].start.ToQDateTime().date(), QDate(2024, 1, 18));
    // A target that does not parse returns false. A valid target returns true even with an empty
    // action.
    EXPECT_FALSE(view.ClickLink(QStringLiteral("nothing"), [](const SOrgCalendarAction&) {}));
    EXPECT_TRUE(view.ClickLink(OrgAgendaAddTarget(0), {}));
}

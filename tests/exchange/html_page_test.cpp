/*
 * Checks the pieces of the built-in HTML page one at a time: text escaping, the page frame, one
 * item's block, and the calendar table with its per-day task test. The fixture points the options
 * file into a temporary folder, resets the options and sets the long-date format to
 * year-month-day. It also pins LC_TIME to C, so weekday and month names come out as English
 * abbreviations. TearDown undoes both steps in reverse order. MakeDaily sets the three repetition
 * variables that make a task repeat every day.
 */
#include "base/options.h"
#include "exchange/html_page.h"
#include "schedule/repetition.h"
#include "store/item.h"
#include "support/item_builder.h"

#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {
// Times default to midnight, which is how the calendar days below are passed.
COrgDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(year, month, day, hour, minute);
}

void MakeDaily(COrgItem& task) {
    task.Vars().SetInt64(kOrgVarRepeatActive, 1);
    task.Vars().SetString(kOrgVarRepeatType, kOrgRepeatDays);
    task.Vars().SetInt64(kOrgVarRepeatCount, 1);
}

// Dates come out in a fixed format and the C locale's names.
class HtmlPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With nullptr, setlocale only queries the current locale. The returned text is copied
        // into a std::string because a later setlocale call may overwrite the buffer it points to.
        m_locale = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        // The options file is redirected before the reset, so whatever the test writes lands in
        // the temporary folder.
        OrgSetOptionsFileForTests(m_dir.filePath(QStringLiteral("org_options.ini")));
        OrgResetOptionsForTests();
        OrgGetOptions().SetString(kOrgOptLongDate, QStringLiteral("%Y-%m-%d"));
    }
    void TearDown() override {
        OrgResetOptionsForTests();
        OrgSetOptionsFileForTests(QString());
        // The locale is restored last, mirroring SetUp.
        std::setlocale(LC_TIME, m_locale.c_str());
    }

    QTemporaryDir m_dir;
    std::string m_locale;
};
} // namespace

TEST(HtmlText, TextsPlacedIntoAPage) {
    struct SCase {
        const char* text;
        const char* html;
    };
    // Every line-break form (CRLF, LF, lone CR) becomes <br>. Trailing blanks and breaks are cut
    // while leading spaces stay, and a text that is only a break becomes an empty string.
    const SCase cases[] = {
        {"a<b> & c", "a&lt;b&gt; &amp; c"},
        {"one\r\ntwo\nthree\rfour", "one<br>two<br>three<br>four"},
        {"trailing\r\n\t \r\n", "trailing"},
        {"  leading stays", "  leading stays"},
        {"\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrgHtmlText(QString::fromUtf8(c.text)), QString::fromUtf8(c.html));
    }
    // This 80% span is the secondary style that dates and times use in the item and table tests
    // below.
    EXPECT_EQ(OrgHtmlSecondary("x"), QStringLiteral("<span style=\"font-size: 80%\">x</span>"));
}

TEST_F(HtmlPageTest, FrameDeclaresUtf8AndItemsAreSeparatedByRules) {
    // The body is RTF; each paragraph mark comes out as <br> after its text, and the title is
    // escaped like any other text.
    const COrgItem first = COrgTestItem(OrgItemNote, "Shopping <list>").Body("{\\rtf1 milk\\par bread\\par}");
    // A note without a title is shown as "No title".
    const COrgItem second = COrgTestItem(OrgItemNote);

    const QString page = OrgHtmlBuiltInPage({&first, &second});
    EXPECT_TRUE(page.startsWith(QStringLiteral(
        "<html><head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=utf-8\">\r\n</head>\r\n"
        "<body>\r\n<b><u>Shopping &lt;list&gt;</u></b><br>\r\nmilk<br>bread<br>\r\n<br><hr>\r\n"
        "<b><u>No title</u></b><br>\r\n")))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith(
        QStringLiteral("<br><br><center>Generated with Zumbrel</center>\r\n</body></html>\r\n")));
    // Rules go between items, so two items give one <hr>, not one per item.
    EXPECT_EQ(page.count(QStringLiteral("<hr>")), 1);
}

TEST_F(HtmlPageTest, TaskShowsItsDatesAndRepetition) {
    COrgItem task = COrgTestItem(OrgItemTask, "Stand-up").From(At(2024, 3, 5, 10)).To(At(2024, 3, 5, 11, 30));
    const QString once = OrgHtmlItem(task);
    // The dates line joins start and end with ", to ", each written in the long-date format
    // followed by hours and minutes.
    EXPECT_TRUE(once.contains(QStringLiteral(
        "<span style=\"font-size: 80%\">2024-03-05 10:00, to 2024-03-05 11:30</span><br>\r\n")))
        << once.toStdString();
    EXPECT_FALSE(once.contains(QStringLiteral("[repeating]")));
    MakeDaily(task);
    // After MakeDaily, the same line ends in "[repeating]".
    EXPECT_TRUE(OrgHtmlItem(task).contains(QStringLiteral("[repeating]</span><br>\r\n")));
}

TEST_F(HtmlPageTest, ValuesAreNamedInItalicsAndInternalVariablesStayOut) {
    const COrgItem contact = COrgTestItem(OrgItemContact, "Ada")
                                 .Keywords({"friends", "chess"})
                                 .Var("Company", "Quill & Sons")
                                 .Var("[Personal] City", "Ashby")
                                 .Var("Shoe size", "42")
                                 .Var("org_image_file", "/pics/ada.png")
                                 .Var("reminder_n_type", 2);
    const QString html = OrgHtmlItem(contact);
    // Named values come in exactly this sequence, with keywords joined by ", " and values escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("<i>Company</i> : Quill &amp; Sons<br>\r\n"
                                             "<i>[Personal] City</i> : Ashby<br>\r\n"
                                             "<i>Keywords</i> : friends, chess<br>\r\n"
                                             "<i>Shoe size</i> : 42<br>\r\n")))
        << html.toStdString();
    // Variables that belong to the program, such as the image file and reminder settings, are not
    // listed.
    EXPECT_FALSE(html.contains(QStringLiteral("ada.png")));
    EXPECT_FALSE(html.contains(QStringLiteral("reminder_")));
}

TEST_F(HtmlPageTest, CalendarTableListsEachDaysTasksByTimeOfDay) {
    COrgItem meeting = COrgTestItem(OrgItemTask, "Meeting").From(At(2024, 3, 5, 10)).To(At(2024, 3, 5, 11));
    COrgItem trip = COrgTestItem(OrgItemTask, "Trip").From(At(2024, 3, 4, 22)).To(At(2024, 3, 6, 8));
    COrgItem run = COrgTestItem(OrgItemTask, "Run").From(At(2024, 3, 1, 7)).To(At(2024, 3, 1, 7, 30));
    MakeDaily(run);
    const COrgItem note = COrgTestItem(OrgItemNote, "not a task");
    const std::vector<COrgDateTime> days = {At(2024, 3, 3), At(2024, 3, 5), At(2024, 3, 7)};

    // Items are passed out of order and with a note; a row lists only the tasks for its day,
    // sorted by time of day. On the 5th that gives the 07:00 run, the 10:00 meeting, then the trip
    // that started the evening before. The trip shows its own clock times and is marked multi day.
    const QString table = OrgHtmlCalendarTable(days, {&trip, &meeting, &note, &run});
    const QString span = QStringLiteral("<span style=\"font-size: 80%\">");
    const QString expected =
        QStringLiteral("<table  border=\"1\" cellpadding=\"2\" cellspacing=\"0\" style=\"border-collapse: "
                       "collapse\" bordercolor=\"#808080\" >\r\n") +
        "<tr><td valign=\"top\" nowrap><b>Sun, Mar, 03</b></td><td valign=\"top\">" + span +
        "07:00 - 07:30</span> Run<br></td></tr>\r\n" +
        "<tr><td valign=\"top\" nowrap><b>Tue, Mar, 05</b></td><td valign=\"top\">" + span +
        "07:00 - 07:30</span> Run<br>" + span + "10:00 - 11:00</span> Meeting<br>" + span +
        "22:00 - 08:00</span> Trip (multi day)<br></td></tr>\r\n" +
        "<tr><td valign=\"top\" nowrap><b>Thu, Mar, 07</b></td><td valign=\"top\">" + span +
        "07:00 - 07:30</span> Run<br></td></tr>\r\n" + "</table>\r\n";
    EXPECT_EQ(table, expected);

    const QString empty = OrgHtmlCalendarTable({At(2024, 2, 1)}, {&meeting});
    // A day with no task still gets a row, with a non-breaking space as its cell.
    EXPECT_TRUE(empty.contains(QStringLiteral("<b>Thu, Feb, 01</b></td><td valign=\"top\">&nbsp;</td>")));
}

TEST_F(HtmlPageTest, MultiDayRangeIncludesBothEndDays) {
    const COrgItem trip = COrgTestItem(OrgItemTask, "Trip").From(At(2024, 3, 4, 22)).To(At(2024, 3, 6, 8));
    struct SCase {
        int day;
        bool shown;
    };
    // The trip runs from 22:00 on the 4th to 08:00 on the 6th. Both end days count, although only
    // two hours fall on the 4th and eight on the 6th.
    for (const SCase c : {SCase{3, false}, SCase{4, true}, SCase{5, true}, SCase{6, true}, SCase{7, false}}) {
        SCOPED_TRACE(c.day);
        bool multi = false;
        EXPECT_EQ(OrgHtmlTaskOnDay(trip, At(2024, 3, c.day, 12), &multi), c.shown);
        // multi is expected to be true for every day probed, whether or not the task is shown.
        EXPECT_TRUE(multi);
    }
}

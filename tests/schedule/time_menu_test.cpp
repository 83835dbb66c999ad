/*
 * Tests the time menus a user picks a reminder or date from: the groups and entries built from a
 * base time and a current time, the flat index across all groups, and the menu shown through a
 * fake desktop. OrgReminderTimeMenu and OrgQuickDateMenu build a COrgTimeMenu of titled groups.
 * OrgShowTimeMenu and OrgShowQuickDateMenu show it and write the picked time into the caller's
 * value. The showing test fixes "now" with a stopped clock and answers through queued desktop
 * replies.
 */
#include "platform/fake_desktop.h"
#include "schedule/schedule_fixtures.h"
#include "schedule/time_menu.h"

#include <gtest/gtest.h>

namespace {
// Formats each group as "title (entry count)", so one comparison checks group order, titles and
// sizes together.
QStringList Titles(const COrgTimeMenu& menu) {
    QStringList titles;
    for (const SOrgTimeMenuGroup& group : menu.groups)
        titles << QStringLiteral("%1 (%2)").arg(group.title).arg(group.entries.size());
    return titles;
}

// "text=yyyy-MM-dd hh:mm:ss" of one entry.
QString Entry(const COrgTimeMenu& menu, int group, int entry) {
    const SOrgTimeMenuEntry& e = menu.groups.at(group).entries.at(entry);
    return e.text + "=" + Ymdhms(e.when);
}

} // namespace

TEST(TimeMenu, ReminderMenuFromNow) {
    // The base here is 23:50:12 on the last day of the year, so small offsets already cross
    // midnight and the year, as the 15-minute case shows with 2025-01-01 00:05:12.
    const COrgTimeMenu menu = OrgReminderTimeMenu(nullptr, At(2024, 12, 31, 23, 50, 12));
    EXPECT_EQ(Titles(menu), (QStringList{"(Minutes) from now (14)", "(Hours) from now (24)",
                                         "(days) from now (30)", "Today at (24)", "Tomorow at (24)"}));
    // 14 + 24 + 30 + 24 + 24 = 116 entries in all, the range EntryAt accepts below.
    EXPECT_EQ(menu.EntryCount(), 116);

    QStringList minutes;
    for (const SOrgTimeMenuEntry& e : menu.groups[0].entries)
        minutes << e.text;
    EXPECT_EQ(minutes.join(','), "1,3,5,10,15,20,25,30,35,40,45,50,55,60");

    struct {
        int group, entry;
        const char* expect;
    } cases[] = {
        {0, 0, "1=2024-12-31 23:51:12"},         {0, 4, "15=2025-01-01 00:05:12"},
        {1, 0, "0=2024-12-31 23:50:12"},         {1, 23, "23=2025-01-01 22:50:12"},
        {2, 29, "29=2025-01-29 23:50:12"},       {3, 0, "00:00:00=2024-12-31 00:00:00"},
        {3, 23, "23:00:00=2024-12-31 23:00:00"}, {4, 7, "07:00:00=2025-01-01 07:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entry(menu, c.group, c.entry), QString::fromLatin1(c.expect));
    // EntryAt counts across all groups: 14 is the first hour entry, the one after the 14 minutes,
    // and indices below 0 or from 116 on give nullptr.
    EXPECT_EQ(menu.EntryAt(-1), nullptr);
    EXPECT_EQ(menu.EntryAt(116), nullptr);
    EXPECT_EQ(menu.EntryAt(14)->text, "0");
}

TEST(TimeMenu, ReminderMenuFromAGivenBase) {
    const COrgDateTime base = At(2024, 3, 1, 8, 30);
    // With a base given, the offset groups count from the base and their titles say so, while
    // "now" still picks which days the whole-hour groups show.
    const COrgTimeMenu menu = OrgReminderTimeMenu(&base, At(2024, 6, 10, 14));
    EXPECT_EQ(menu.groups[0].title, "(Minutes) from start date&&time");
    EXPECT_EQ(Entry(menu, 0, 1), "3=2024-03-01 08:33:00");
    EXPECT_EQ(Entry(menu, 2, 1), "1=2024-03-02 08:30:00");
    // The days at whole hours are today's and tomorrow's, whatever the base.
    EXPECT_EQ(Entry(menu, 4, 0), "00:00:00=2024-06-11 00:00:00");
}

TEST(TimeMenu, QuickDateMenuStartsAtOne) {
    // Unlike the reminder menu, the hour and day groups start at 1, so the last hour entry is 24
    // and the last day entry is 30.
    const COrgTimeMenu start = OrgQuickDateMenu(At(2024, 6, 10, 14, 5), false, At(2024, 6, 10, 14, 5));
    EXPECT_EQ(Titles(start), (QStringList{"(Minutes) from now (14)", "(Hours) from now (24)",
                                          "(days) from now (30)", "Today at (24)", "Tomorow at (24)"}));
    EXPECT_EQ(Entry(start, 1, 0), "1=2024-06-10 15:05:00");
    EXPECT_EQ(Entry(start, 1, 23), "24=2024-06-11 14:05:00");
    EXPECT_EQ(Entry(start, 2, 29), "30=2024-07-10 14:05:00");

    // The second argument true makes the offset groups count from the first argument. 2024 is a
    // leap year, so one day after February 28 is February 29. The whole-hour groups still follow
    // the third argument.
    const COrgTimeMenu end = OrgQuickDateMenu(At(2024, 2, 28, 22), true, At(2024, 6, 10, 14, 5));
    EXPECT_EQ(end.groups[2].title, "(days) from start date&&time");
    EXPECT_EQ(Entry(end, 2, 0), "1=2024-02-29 22:00:00");
    EXPECT_EQ(Entry(end, 3, 9), "09:00:00=2024-06-10 09:00:00");
}

TEST(TimeMenu, ShowingTheMenu) {
    COrgFakeDesktop ui;
    COrgDesktopGuard guard(&ui);
    // The stopped clock fixes "now" at 14:00:00, so the chosen times below can be checked exactly.
    COrgStoppedClock clock(At(2024, 6, 10, 14, 0, 0));
    const COrgDateTime untouched = At(2000, 1, 1);
    COrgDateTime chosen = untouched;

    // Cancelled: nothing chosen. The desktop was shown every entry, in submenus by group.
    EXPECT_EQ(OrgShowTimeMenu(nullptr, chosen), -1);
    EXPECT_EQ(chosen, untouched);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].kind, "menu");
    // The desktop receives one string per entry, named by its group title and its entry text
    // joined by " > ".
    EXPECT_EQ(ui.Calls()[0].extra.size(), 116);
    EXPECT_EQ(ui.Calls()[0].extra.value(2), "(Minutes) from now > 5");

    // An answer of 116 is one past the last entry: it yields -1, leaves the value unchanged and
    // shows a message.
    ui.QueueAnswer(116);
    EXPECT_EQ(OrgShowTimeMenu(nullptr, chosen), -1);
    EXPECT_EQ(chosen, untouched);
    EXPECT_EQ(ui.Messages(), QStringList{"err#17ds4"});

    // Index 2 is the third minute entry, 5 minutes, so 14:00:00 becomes 14:05:00.
    ui.QueueAnswer(2);
    EXPECT_EQ(OrgShowTimeMenu(nullptr, chosen), 2);
    EXPECT_EQ(Ymdhms(chosen), "2024-06-10 14:05:00");
    ui.QueueAnswer(2);
    // With true and a 09:00 base, the same index counts from the base and gives 09:05.
    EXPECT_EQ(OrgShowQuickDateMenu(At(2024, 6, 10, 9), true, chosen), 2);
    EXPECT_EQ(Ymdhms(chosen), "2024-06-10 09:05:00");
}

// The calendar views, the bold days and the agenda take their tasks from OrgCalendarCandidates,
// which turns away the tasks that cannot show in the range before it asks the folder and the
// filter. Against the lists' collection on generated tasks: nothing that shows is lost, the order
// is the store's, and a task moved into the range is seen at once.
#include "base/date_math.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "views/calendar_boxes.h"
#include "views/list_rows.h"
#include "views/month_bold_days.h"

#include <gtest/gtest.h>

namespace {

COrgDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(year, month, day, hour, minute);
}

qint64 DayOf(const COrgDateTime& date) {
    qint64 day = 0;
    OrgDayNumber(date, day);
    return day;
}

// Tasks over two years in three folders, some repeating, some spanning days, some with times
// that are no dates; a to-do now and then, which no calendar shows.
void Fill(COrgDocument& doc, int count) {
    quint64 state = 77;
    const auto next = [&state](int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<quint64>(bound));
    };
    static const char* const kFolders[] = {"\\Work", "\\Work\\Sub", "\\Home"};
    static const char* const kTypes[] = {"day(s)", "week(s)", "weekly", "monthly", "year(s)"};
    const double base = At(2024, 6, 1).GetDouble();
    for (int i = 0; i < count; ++i) {
        const double start = base + next(730) - 365 + next(96) / 96.0;
        double end = start + next(3) / 24.0;
        if (next(15) == 0)
            end = start + next(6) + 0.5;
        COrgTestItem task(next(20) == 0 ? OrgItemToDo : OrgItemTask, QStringLiteral("T%1").arg(i));
        task.In({QString::fromLatin1(kFolders[next(3)])}).From(COrgDateTime(start)).To(COrgDateTime(end));
        if (next(25) == 0)
            task.From(COrgDateTime(start, COrgDateTime::Invalid));
        if (next(25) == 0)
            task.To(COrgDateTime(0.0, COrgDateTime::Null));
        if (next(4) == 0) {
            task.Var(kOrgVarRepeatActive, 1)
                .Var(kOrgVarRepeatType, kTypes[next(5)])
                .Var(kOrgVarRepeatWeekdays, "tue,sat,")
                .Var(kOrgVarRepeatMonthDay, 1 + next(31));
        }
        doc.AddItem(task);
    }
}

// Whether the task shows anywhere in the range: a box in a grid, or a day of the agenda or the
// bold days.
bool ShowsIn(const COrgItem& task, qint64 first, int count) {
    bool shows = false;
    OrgForEachTaskAppearance(task, COrgCalendarRange(first, count),
                             [&](const SOrgTaskAppearance&) { shows = true; });
    for (int i = 0; i < count && !shows; ++i)
        shows = OrgOccursOnDay(task, COrgOccurrenceDay(OrgDayAt(first + i)), true);
    return shows;
}

} // namespace

TEST(CalendarCandidates, TheListsTasksLessOnlyThoseThatCannotShow) {
    COrgDocument doc;
    Fill(doc, 3000);
    const auto oddTitles = [](const COrgItem& item) {
        return item.GetTitle().endsWith(QLatin1Char('3')) == false;
    };
    struct {
        const char* folder;
        bool filtered;
    } cases[] = {{"\\", false}, {"\\", true}, {"\\Work", false}, {"\\work", true}, {"\\Home", false}};
    for (const auto& c : cases) {
        std::function<bool(const COrgItem&)> filter;
        if (c.filtered)
            filter = oddTitles;
        for (const auto& [first, count] : {std::pair{DayOf(At(2024, 6, 10)), 7},
                                           {DayOf(At(2024, 5, 27)), 42},
                                           {DayOf(At(2023, 12, 30)), 1},
                                           {DayOf(At(2024, 4, 1)), 100}}) {
            const QString folder = QString::fromLatin1(c.folder);
            const std::vector<const COrgItem*> all = OrgListCollectItems(&doc, folder, OrgItemTask, filter);
            const std::vector<const COrgItem*> candidates =
                OrgCalendarCandidates(&doc, folder, first, first + count - 1, filter);
            // A subsequence of the lists' tasks, in the same order, holding every one that shows.
            size_t next = 0;
            for (const COrgItem* task : all) {
                if (next < candidates.size() && candidates[next] == task) {
                    ++next;
                    continue;
                }
                EXPECT_FALSE(ShowsIn(*task, first, count))
                    << c.folder << " " << task->GetTitle().toStdString();
            }
            EXPECT_EQ(next, candidates.size()) << c.folder;
            EXPECT_LT(candidates.size(), all.size()) << c.folder;
        }
    }
}

TEST(CalendarCandidates, ATaskMovedIntoTheRangeIsSeenAtOnce) {
    COrgDocument doc;
    COrgItem& task = doc.AddItem(COrgTestItem(OrgItemTask, QStringLiteral("far"))
                                     .In({QStringLiteral("\\Work")})
                                     .From(At(2020, 1, 1, 9))
                                     .To(At(2020, 1, 1, 10)));
    const COrgDateTime firstShown = At(2024, 5, 27);
    const COrgDateTime lastShown = At(2024, 7, 7);
    const qint64 first = DayOf(firstShown);
    EXPECT_TRUE(OrgCalendarCandidates(&doc, QStringLiteral("\\"), first, first + 41).empty());
    const auto boldInJune = [&] {
        for (const SOrgMonthDayMask& mask :
             OrgUpdateMonthCalendarCtrlDaysState(firstShown, lastShown, QStringLiteral("\\Work"), &doc))
            if (mask.year == 2024 && mask.month == 6)
                return mask.mask;
        return quint32(0);
    };
    EXPECT_EQ(boldInJune(), 0u);
    // Now repeating every Monday, from its old start: every Monday of June is bold.
    task.Vars().SetInt64(kOrgVarRepeatActive, 1);
    task.Vars().SetString(kOrgVarRepeatType, kOrgRepeatWeekly);
    task.Vars().SetString(kOrgVarRepeatWeekdays, QStringLiteral("mon,"));
    EXPECT_EQ(boldInJune(), (1u << 2) | (1u << 9) | (1u << 16) | (1u << 23));
    // Back to a single day, moved to 12 June.
    task.Vars().SetInt64(kOrgVarRepeatActive, 0);
    task.SetTaskStart(At(2024, 6, 12, 9));
    task.SetTaskEnd(At(2024, 6, 12, 10));
    EXPECT_EQ(boldInJune(), 1u << 11);
}

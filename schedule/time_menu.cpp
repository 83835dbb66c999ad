/*
 * Builds the two pop-up menus of moments as plain data, groups of labelled date-times, and shows
 * them through the desktop's chooser. Each builder appends groups in a fixed order: minutes, hours
 * and days after a base, then today and tomorrow at each whole hour. Choices and EntryAt walk the
 * groups in that same order, so the flat number the chooser answers maps back to the entry it
 * showed. Show joins them: it asks for a number, maps it back, and writes the chosen date-time
 * only when the number names an entry.
 */
#include "schedule/time_menu.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "platform/desktop.h"

namespace {
// Fourteen entries: 1 and 3, then 5 to 60 in steps of 5, each labelled with its bare minute count.
SOrgTimeMenuGroup MinutesGroup(const COrgDateTime& base, const QString& suffix) {
    SOrgTimeMenuGroup group{QStringLiteral("(Minutes) ") + suffix, {}};
    for (int minutes : {1, 3})
        group.entries.push_back({QString::number(minutes), OrgAddMinutes(base, minutes)});
    for (int minutes = 5; minutes <= 60; minutes += 5)
        group.entries.push_back({QString::number(minutes), OrgAddMinutes(base, minutes)});
    return group;
}

// n runs from first to last inclusive, and its offset is n times minutesPerUnit. For example, n =
// 2 with 1440 gives 2880 minutes, two days after base.
SOrgTimeMenuGroup CountGroup(const QString& title, const COrgDateTime& base, int first, int last,
                             qint64 minutesPerUnit) {
    SOrgTimeMenuGroup group{title, {}};
    for (int n = first; n <= last; ++n)
        group.entries.push_back({QString::number(n), OrgAddMinutes(base, n * minutesPerUnit)});
    return group;
}

// The 24 whole hours of a day, labelled with the locale's time of day.
SOrgTimeMenuGroup HoursOfDay(const QString& title, qint64 day) {
    SOrgTimeMenuGroup group{title, {}};
    for (int hour = 0; hour < 24; ++hour) {
        const COrgDateTime when = OrgDayAt(day, hour);
        group.entries.push_back({OrgFormatDateTimePattern(when, QStringLiteral("%X")), when});
    }
    return group;
}

// When now has no day number, both day groups are left out and the menu ends after the count
// groups.
void AddDayGroups(COrgTimeMenu& menu, const COrgDateTime& now) {
    qint64 today = 0;
    if (!OrgDayNumber(now, today))
        return;
    menu.groups.push_back(HoursOfDay(QStringLiteral("Today at"), today));
    menu.groups.push_back(HoursOfDay(QStringLiteral("Tomorow at"), today + 1));
}

// A negative answer from the chooser is a cancel, and chosen is left as it was.
int Show(const COrgTimeMenu& menu, COrgDateTime& chosen) {
    const int index = OrgDesktop().ChooseFromMenu(menu.Choices());
    if (index < 0)
        return -1;
    const SOrgTimeMenuEntry* entry = menu.EntryAt(index);
    if (!entry) {
        OrgDesktop().MessageBox(QStringLiteral("err#17ds4"));
        return -1;
    }
    chosen = entry->when;
    return index;
}
} // namespace

int COrgTimeMenu::EntryCount() const {
    int count = 0;
    for (const SOrgTimeMenuGroup& group : groups)
        count += static_cast<int>(group.entries.size());
    return count;
}

// An untitled group's entries are spliced into the top level, but they keep their place in the
// running count, so the numbering still agrees with EntryAt.
QList<SOrgMenuChoice> COrgTimeMenu::Choices() const {
    QList<SOrgMenuChoice> choices;
    for (const SOrgTimeMenuGroup& group : groups) {
        QList<SOrgMenuChoice> entries;
        for (const SOrgTimeMenuEntry& entry : group.entries)
            entries.append({entry.text, {}});
        if (group.title.isEmpty())
            choices.append(entries);
        else
            choices.append({group.title, entries});
    }
    return choices;
}

// Subtracts each group's size until the index falls inside a group. With groups of 14 and 24
// entries, index 20 becomes 6 in the second group, which is its seventh entry.
const SOrgTimeMenuEntry* COrgTimeMenu::EntryAt(int index) const {
    if (index < 0)
        return nullptr;
    for (const SOrgTimeMenuGroup& group : groups) {
        const int size = static_cast<int>(group.entries.size());
        if (index < size)
            return &group.entries[index];
        index -= size;
    }
    return nullptr;
}

// The offsets start at base when one is given, but the day groups always use now. Hours and days
// start at 0, so the menu has entries at the base itself.
COrgTimeMenu OrgReminderTimeMenu(const COrgDateTime* base, const COrgDateTime& now) {
    const COrgDateTime from = base ? *base : now;
    const QString suffix = base ? QStringLiteral("from start date&&time") : QStringLiteral("from now");
    COrgTimeMenu menu;
    menu.groups.push_back(MinutesGroup(from, suffix));
    menu.groups.push_back(CountGroup(QStringLiteral("(Hours) ") + suffix, from, 0, 23, 60));
    menu.groups.push_back(CountGroup(QStringLiteral("(days) ") + suffix, from, 0, 29, 1440));
    AddDayGroups(menu, now);
    return menu;
}

// The offsets always start at base; endField only picks the label. Counts start at 1, unlike the
// reminder menu.
COrgTimeMenu OrgQuickDateMenu(const COrgDateTime& base, bool endField, const COrgDateTime& now) {
    const QString suffix = endField ? QStringLiteral("from start date&&time") : QStringLiteral("from now");
    COrgTimeMenu menu;
    menu.groups.push_back(MinutesGroup(base, suffix));
    menu.groups.push_back(CountGroup(QStringLiteral("(Hours) ") + suffix, base, 1, 24, 60));
    menu.groups.push_back(CountGroup(QStringLiteral("(days) ") + suffix, base, 1, 30, 1440));
    AddDayGroups(menu, now);
    return menu;
}

// Now is read once, so the "from now" offsets and the day groups share the same moment.
int OrgShowTimeMenu(const COrgDateTime* base, COrgDateTime& chosen) {
    return Show(OrgReminderTimeMenu(base, OrgNowWholeSeconds()), chosen);
}

int OrgShowQuickDateMenu(const COrgDateTime& base, bool endField, COrgDateTime& chosen) {
    return Show(OrgQuickDateMenu(base, endField, OrgNowWholeSeconds()), chosen);
}

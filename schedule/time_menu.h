#pragma once
// The pop-up menus of moments: the reminder windows' "Remind in..." menu and the quick date
// menu beside the item editors' date pickers. Built here as data with each entry's date-time;
// the desktop draws the menu through a chooser it installs.

#include "base/date_time.h"
#include "platform/desktop.h"

#include <QString>
#include <vector>

struct SOrgTimeMenuEntry {
    QString text;
    COrgDateTime when;
};

struct SOrgTimeMenuGroup {
    QString title; // a submenu
    std::vector<SOrgTimeMenuEntry> entries;
};

// Entries are numbered through all groups in order; the chooser answers with that number.
class COrgTimeMenu {
public:
    std::vector<SOrgTimeMenuGroup> groups;

    int EntryCount() const;
    // The menu as the desktop shows it: one submenu per group (entries of an untitled group at
    // the top level), the entries numbered as here.
    QList<SOrgMenuChoice> Choices() const;
    // Null for a number outside the menu.
    const SOrgTimeMenuEntry* EntryAt(int index) const;
};

// "Remind in...": minutes (1, 3, 5 to 60 by 5), hours 0 to 23 and days 0 to 29 after the base,
// then today and tomorrow at each whole hour. The base is the given date-time ("from start
// date&&time"), or now when there is none ("from now").
COrgTimeMenu OrgReminderTimeMenu(const COrgDateTime* base, const COrgDateTime& now);
// The editors' quick date menu: minutes as above, hours 1 to 24 and days 1 to 30 after the base
// (now, or the start for an end field), then today and tomorrow at each whole hour.
COrgTimeMenu OrgQuickDateMenu(const COrgDateTime& base, bool endField, const COrgDateTime& now);

// Shows the "Remind in..." menu at the mouse pointer (base as above, null for now). The chosen
// entry's date-time goes to chosen; returns its number, or -1 (chosen untouched) when cancelled.
// An answer outside the menu shows "err#17ds4" and counts as cancelled.
int OrgShowTimeMenu(const COrgDateTime* base, COrgDateTime& chosen);
// The same for the quick date menu.
int OrgShowQuickDateMenu(const COrgDateTime& base, bool endField, COrgDateTime& chosen);

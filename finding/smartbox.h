#pragma once
// The SmartBox without its window: one typed line becomes an item. "todo; Call the bank" makes a
// to-do titled " Call the bank" (the text after the first ";" is taken as it is); a line without
// ";" is a title for the type checked below the edit. The window shows the form and ticks it.

#include "base/date_time.h"
#include "store/item_types.h"

#include <QString>

class COrgDocument;

// The help topic of the "&Help" button.
inline const QString kOrgSmartBoxHelpTopic = QStringLiteral("organizer.chm::/tools/smartbox.htm");
// The preview timer's period.
inline constexpr int kOrgSmartBoxTimerMs = 200;

struct SOrgSmartBoxLine {
    int type = 0;          // the type the line names, 0 when it names none
    QString title;         // the item's title
    bool typePart = false; // the line has a part before a ";"
    bool operator==(const SOrgSmartBoxLine&) const = default;
};

// Splits a line. The part before the first ";" names the type when it contains (letter case
// aside) "task", "todo", "note" or "contact", tried in that order.
SOrgSmartBoxLine OrgParseSmartBoxLine(const QString& text);

// Makes and adds the item of a line: the type the line names, else checkedType; a new GUID; the
// title; filed in folderPath (the root when empty); a task starts at start and ends 15 minutes
// later. False when the line is empty (nothing is added); guid receives the new item's GUID.
bool OrgSmartBoxCreateItem(const QString& text, int checkedType, const QString& folderPath,
                           const COrgDateTime& start, COrgDocument* doc = nullptr, QString* guid = nullptr);

struct SOrgSmartBoxTick {
    bool bringToFront = false; // the first tick after showing: raise the window once
};

// The form: the line, the "Add as:" choice, the folder and the task start.
class COrgSmartBoxForm {
public:
    COrgSmartBoxForm();

    // On every show and after each add: an empty line, "To&Do" checked, the root folder, the start
    // 30 minutes from now.
    void Reset();
    // The window was shown: resets the form and raises the window on the next tick.
    void Shown();

    // The preview: a type named by the line checks its button.
    SOrgSmartBoxTick Tick();
    // The start pickers and their "..." button are enabled while a task is chosen.
    bool StartEnabled() const { return checkedType == OrgItemTask; }

    // "&Add": on success the form is reset and the main window refreshed; on failure a warning beep.
    bool Add(COrgDocument* doc = nullptr);

    QString text;
    int checkedType = OrgItemToDo;
    QString folderPath = QStringLiteral("\\");
    COrgDateTime start;

private:
    bool m_raisePending = false;
};

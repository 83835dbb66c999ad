/*
 * Turns one typed line into a new item for the SmartBox window. OrgParseSmartBoxLine splits the
 * line into a type and a title, and OrgSmartBoxCreateItem builds the item and adds it under the
 * document lock. COrgSmartBoxForm holds the line, the checked type, the folder and the task start.
 * The window calls Shown, then Tick on a timer, then Add; Add resets the form only when an item
 * was added.
 */
#include "finding/smartbox.h"

#include "base/date_math.h"
#include "platform/desktop.h"
#include "store/change_guard.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/new_item.h"

#include <mutex>

namespace {
constexpr int kStartFromNowMinutes = 30;
} // namespace

SOrgSmartBoxLine OrgParseSmartBoxLine(const QString& text) {
    SOrgSmartBoxLine line;
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        line.title = text;
        return line;
    }
    line.typePart = true;
    line.title = text.mid(semicolon + 1);
    // Only the part before the first ";" is lower-cased and searched; the title after it keeps its
    // case and its leading blank.
    const QString typePart = text.left(semicolon).toLower();
    for (int type : {OrgItemTask, OrgItemToDo, OrgItemNote, OrgItemContact}) {
        if (typePart.contains(OrgItemTypeShortName(type))) {
            line.type = type;
            break;
        }
    }
    return line;
}

bool OrgSmartBoxCreateItem(const QString& text, int checkedType, const QString& folderPath,
                           const COrgDateTime& start, COrgDocument* doc, QString* guid) {
    doc = OrgDocOrCurrent(doc);
    if (text.isEmpty() || !doc)
        return false;
    const SOrgSmartBoxLine line = OrgParseSmartBoxLine(text);
    // A type of 0 from a line without a named type falls back to the button checked in the form.
    const COrgItem item = OrgMakeNewItem(line.type ? line.type : checkedType, folderPath, line.title, &start);
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const COrgItem& added = doc->AddItem(item);
    if (guid)
        *guid = added.GetGuid();
    return true;
}

COrgSmartBoxForm::COrgSmartBoxForm() {
    Reset();
}

void COrgSmartBoxForm::Reset() {
    text.clear();
    checkedType = OrgItemToDo;
    folderPath = kOrgRootPath;
    // With the start at 10:00:00 now, a new task starts at 10:30:00.
    start = OrgAddMinutes(OrgNowWholeSeconds(), kStartFromNowMinutes);
}

void COrgSmartBoxForm::Shown() {
    Reset();
    m_raisePending = true;
}

SOrgSmartBoxTick COrgSmartBoxForm::Tick() {
    SOrgSmartBoxTick tick;
    // Only the first tick after Shown raises the window, because the flag is cleared at once.
    tick.bringToFront = m_raisePending;
    m_raisePending = false;
    // A line that names no type leaves the user's own choice checked.
    if (const int type = OrgParseSmartBoxLine(text).type)
        checkedType = type;
    return tick;
}

bool COrgSmartBoxForm::Add(COrgDocument* doc) {
    // The line stays in the box: nothing typed is lost by the refusal.
    if (OrgRefuseChange({}, doc))
        return false;
    // Beeps only on a failed add; a refusal returns earlier, silently.
    if (!OrgSmartBoxCreateItem(text, checkedType, folderPath, start, doc)) {
        OrgDesktop().Beep();
        return false;
    }
    // Resets before publishing, so the refresh sees a form that is already empty.
    Reset();
    OrgPublishChange(SOrgChange::AllItems(), doc);
    return true;
}

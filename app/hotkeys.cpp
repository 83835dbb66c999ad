/*
 * Connects global hot-key actions to the stored options and to the system's key registration,
 * without touching a window system itself. Stored keys are read from COrgOptions under per-action
 * option names, and their modifier flags are translated into registration bits. They are then
 * handed to a caller-supplied register function, and COrgHotKeyTable keeps what was accepted, so a
 * hot-key identifier can later be turned back into an action name. Only RegisterAll fills the
 * table, and it releases the previous set first.
 */
#include "app/hotkeys.h"

#include "base/options.h"

#include <QtCore/qnamespace.h>

namespace {
struct SKeyPair {
    int virtualKey;
    int qtKey;
};

// Keys whose codes differ between the two worlds; letters, digits and function keys are ranges.
constexpr SKeyPair kKeyPairs[] = {
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},   {0x0D, Qt::Key_Return}, {0x13, Qt::Key_Pause},
    {0x1B, Qt::Key_Escape},    {0x20, Qt::Key_Space}, {0x21, Qt::Key_PageUp}, {0x22, Qt::Key_PageDown},
    {0x23, Qt::Key_End},       {0x24, Qt::Key_Home},  {0x25, Qt::Key_Left},   {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},     {0x28, Qt::Key_Down},  {0x2C, Qt::Key_Print},  {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},
};
// The 24 function keys from F1 are converted by offset from here rather than through the pair
// table.
constexpr int kVkF1 = 0x70;
constexpr int kFunctionKeys = 24;
} // namespace

// The command values equal OrgCmdSmartBox, OrgCmdNewTask, OrgCmdNewToDo, OrgCmdNewNote and
// OrgCmdNewContact from the command table; show_main_win carries none.
const std::array<SOrgHotKeyAction, 6>& OrgHotKeyActions() {
    static const std::array<SOrgHotKeyAction, 6> actions = {{
        {QStringLiteral("show_main_win"), QStringLiteral("Show main window:"), 1300, 0},
        {QStringLiteral("show_smartbox"), QStringLiteral("Show SmartBox"), 1303, 32914},
        {QStringLiteral("new_task"), QStringLiteral("New Task:"), 1299, 32779},
        {QStringLiteral("new_todo"), QStringLiteral("New To Do:"), 1298, 32780},
        {QStringLiteral("new_note"), QStringLiteral("New Note:"), 1301, 32781},
        {QStringLiteral("new_contact"), QStringLiteral("New Contact:"), 1302, 32782},
    }};
    return actions;
}

const SOrgHotKeyAction* OrgFindHotKeyAction(const QString& name) {
    for (const SOrgHotKeyAction& action : OrgHotKeyActions())
        if (action.name.compare(name, Qt::CaseInsensitive) == 0)
            return &action;
    return nullptr;
}

// The two flag sets swap the Shift and Alt bits and keep Ctrl: stored 3 (Shift 1 plus Ctrl 2)
// becomes 4 plus 2, giving 6.
unsigned OrgHotKeyFlagsToModifiers(unsigned controlFlags) {
    unsigned modifiers = 0;
    if (controlFlags & kOrgHotKeyFlagAlt)
        modifiers |= kOrgModAlt;
    if (controlFlags & kOrgHotKeyFlagCtrl)
        modifiers |= kOrgModControl;
    if (controlFlags & kOrgHotKeyFlagShift)
        modifiers |= kOrgModShift;
    return modifiers;
}

unsigned OrgModifiersToHotKeyFlags(unsigned modifiers) {
    unsigned flags = 0;
    if (modifiers & kOrgModAlt)
        flags |= kOrgHotKeyFlagAlt;
    if (modifiers & kOrgModControl)
        flags |= kOrgHotKeyFlagCtrl;
    if (modifiers & kOrgModShift)
        flags |= kOrgHotKeyFlagShift;
    return flags;
}

int OrgVirtualKeyToQtKey(int virtualKey) {
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey; // Qt uses the same codes
    // Virtual key 0x70 + k becomes Qt::Key_F1 + k for k below 24. A key that matches none of the
    // three steps gives 0.
    if (virtualKey >= kVkF1 && virtualKey < kVkF1 + kFunctionKeys)
        return Qt::Key_F1 + (virtualKey - kVkF1);
    for (const SKeyPair& pair : kKeyPairs)
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    return 0;
}

int OrgQtKeyToVirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
        return kVkF1 + (qtKey - Qt::Key_F1);
    // Keypad Enter has no pair of its own and shares Return's virtual key, so converting that key
    // back yields Qt::Key_Return.
    if (qtKey == Qt::Key_Enter)
        return 0x0D;
    for (const SKeyPair& pair : kKeyPairs)
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    return 0;
}

// Lower-casing makes "New_Task" and "new_task" read and write the same option.
QString OrgHotKeyModsOptionKey(const QString& action) {
    return kOrgOptHotKeyModsPrefix + action.toLower();
}
QString OrgHotKeyKeyOptionKey(const QString& action) {
    return kOrgOptHotKeyKeyPrefix + action.toLower();
}

SOrgHotKey OrgGetStoredHotKey(const COrgOptions& options, const QString& action) {
    SOrgHotKey hotKey;
    // An action with nothing stored gets flags 0 and key 0, which RegisterAll treats as no hot
    // key.
    hotKey.flags = static_cast<unsigned>(options.GetInt(OrgHotKeyModsOptionKey(action), 0));
    hotKey.key = options.GetInt(OrgHotKeyKeyOptionKey(action), 0);
    return hotKey;
}

void OrgStoreHotKey(COrgOptions& options, const QString& action, const SOrgHotKey& hotKey) {
    options.SetInt(OrgHotKeyModsOptionKey(action), static_cast<int>(hotKey.flags));
    options.SetInt(OrgHotKeyKeyOptionKey(action), hotKey.key);
}

bool OrgApplyDefaultSmartBoxHotKey(COrgOptions& options) {
    const QString action = QStringLiteral("show_smartbox");
    if (!options.GetString(OrgHotKeyKeyOptionKey(action), QString()).isEmpty())
        return false;
    OrgStoreHotKey(options, action, kOrgDefaultSmartBoxHotKey);
    return true;
}

void COrgHotKeyTable::RegisterAll(const COrgOptions& options, const RegisterFn& registerKey,
                                  const UnregisterFn& unregisterKey) {
    // Releasing first restarts the identifiers at 0, so identifiers handed out earlier no longer
    // mean anything.
    UnregisterAll(unregisterKey);
    for (const SOrgHotKeyAction& action : OrgHotKeyActions()) {
        const SOrgHotKey hotKey = OrgGetStoredHotKey(options, action.name);
        if (hotKey.key <= 0)
            continue;
        // The identifier is the number of entries accepted so far, not the action's position. If
        // show_main_win has no key, show_smartbox gets identifier 0, and a refused key's
        // identifier goes to the next action.
        const int id = static_cast<int>(m_entries.size());
        // Without a register function nothing is accepted, and the table stays empty.
        if (registerKey && registerKey(id, OrgHotKeyFlagsToModifiers(hotKey.flags), hotKey.key))
            m_entries.push_back(SEntry{hotKey.flags, hotKey.key, action.name});
    }
}

void COrgHotKeyTable::UnregisterAll(const UnregisterFn& unregisterKey) {
    if (unregisterKey)
        for (int id = 0; id < static_cast<int>(m_entries.size()); ++id)
            unregisterKey(id);
    m_entries.clear();
}

QString COrgHotKeyTable::ActionFor(int id) const {
    if (id < 0 || id >= static_cast<int>(m_entries.size()))
        return QString();
    return m_entries[static_cast<size_t>(id)].action.toLower();
}

bool OrgWaitForModifiersReleased(const std::function<bool()>& anyModifierDown,
                                 const std::function<void(int milliseconds)>& sleep) {
    // There are at most 50 checks, with a 100 ms sleep after each failed one, so about five
    // seconds pass before it gives up with false.
    for (int test = 0; test < 50; ++test) {
        if (!anyModifierDown())
            return true;
        sleep(100);
    }
    return false;
}

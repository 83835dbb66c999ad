#pragma once
// Global hot keys, the part that needs no window system: the six actions and their commands,
// the modifier flags as stored and as registered, the keys kept in the options, the default
// SmartBox key, the table of registered keys, and the wait for released modifiers. The desktop
// layer supplies the functions that really grab and release keys.

#include <QString>
#include <array>
#include <functional>
#include <vector>

class COrgOptions;

// One action a hot key can trigger.
struct SOrgHotKeyAction {
    QString name;  // lower case, part of the option keys
    QString label; // the hot-key dialog's label
    int controlId; // the dialog's hot-key control
    int command;   // the command posted to the main window; 0 for showing the window itself
};

// In registration order: show_main_win, show_smartbox, new_task, new_todo, new_note, new_contact.
const std::array<SOrgHotKeyAction, 6>& OrgHotKeyActions();
// Matched without regard to letter case; null for an unknown name.
const SOrgHotKeyAction* OrgFindHotKeyAction(const QString& name);

// Modifier flags as the hot-key control gives them and the options store them.
enum : unsigned {
    kOrgHotKeyFlagShift = 1,
    kOrgHotKeyFlagCtrl = 2,
    kOrgHotKeyFlagAlt = 4,
};
// Modifier flags as the system's hot-key registration takes them.
enum : unsigned {
    kOrgModAlt = 1,
    kOrgModControl = 2,
    kOrgModShift = 4,
};
// Stored (control) flags to registration flags, and back; other bits are dropped.
unsigned OrgHotKeyFlagsToModifiers(unsigned controlFlags);
unsigned OrgModifiersToHotKeyFlags(unsigned modifiers);

// The virtual-key codes the options store, and Qt's keys, for the keys a hot key can use
// (letters, digits, function keys, navigation and editing keys, space); 0 for others.
int OrgVirtualKeyToQtKey(int virtualKey);
int OrgQtKeyToVirtualKey(int qtKey);

// A key with its stored modifier flags; key 0 means none.
struct SOrgHotKey {
    unsigned flags = 0;
    int key = 0;
    bool operator==(const SOrgHotKey&) const = default;
};

QString OrgHotKeyModsOptionKey(const QString& action);
QString OrgHotKeyKeyOptionKey(const QString& action);
SOrgHotKey OrgGetStoredHotKey(const COrgOptions& options, const QString& action);
void OrgStoreHotKey(COrgOptions& options, const QString& action, const SOrgHotKey& hotKey);

// Ctrl+Shift+Space.
inline constexpr SOrgHotKey kOrgDefaultSmartBoxHotKey{kOrgHotKeyFlagCtrl | kOrgHotKeyFlagShift, 0x20};
// At the main window's start: gives "show_smartbox" its default key and stores it when no key
// was ever stored for it. A key the user cleared (stored as 0) stays cleared. True when applied.
bool OrgApplyDefaultSmartBoxHotKey(COrgOptions& options);

// The keys registered for the main window; an entry's index is its hot-key identifier.
class COrgHotKeyTable {
public:
    struct SEntry {
        unsigned flags; // stored (control) flags
        int key;
        QString action;
    };
    // Grabs a key: identifier, registration modifiers, virtual key; false when the system refuses.
    using RegisterFn = std::function<bool(int id, unsigned modifiers, int virtualKey)>;
    using UnregisterFn = std::function<void(int id)>;

    // Releases every registered key, then registers each action's stored key in the actions'
    // order; a key that is missing or refused is simply left out of the table.
    void RegisterAll(const COrgOptions& options, const RegisterFn& registerKey,
                     const UnregisterFn& unregisterKey);
    void UnregisterAll(const UnregisterFn& unregisterKey);

    // The action of a hot-key identifier (lower case); empty when the identifier is not in the table.
    QString ActionFor(int id) const;
    const std::vector<SEntry>& Entries() const { return m_entries; }

private:
    std::vector<SEntry> m_entries;
};

// Waits until Ctrl, Shift and Alt are all up, asking every 100 ms and giving up after 50 asks,
// so that the window a hot key opens does not receive the held modifiers. True when released.
bool OrgWaitForModifiersReleased(const std::function<bool()>& anyModifierDown,
                                 const std::function<void(int milliseconds)>& sleep);

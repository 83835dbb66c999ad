#pragma once
// The global hot keys while the main window exists: each action's stored key is grabbed on the
// X11 root window, and a press of a grabbed chord is turned into the action's name once Ctrl,
// Shift and Alt are up again. Where no key can be grabbed (Wayland, the offscreen platform, a key
// another program holds) the hot key is simply inactive.

#include "app/hotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class COrgGlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit COrgGlobalHotKeys(QObject* parent = nullptr);
    // Releases every key it still holds.
    ~COrgGlobalHotKeys() override;

    // True when this session can grab keys at all (an X11 display).
    static bool IsAvailable();

    // Releases every registered key, then registers each action's key from the process-wide
    // options, in the actions' order; a key that is missing or refused is left out.
    void RegisterAll();
    void UnregisterAll();
    const COrgHotKeyTable& Table() const { return m_table; }

    // What a press of the hot key with this identifier does: waits (at most 5 s) until the
    // modifiers are up, then emits ActionTriggered. An identifier outside the table is ignored.
    void HandleHotKey(int id);

    // Tests: stand-ins for the window system (empty functions restore it).
    struct SBackend {
        COrgHotKeyTable::RegisterFn registerKey;
        COrgHotKeyTable::UnregisterFn unregisterKey;
        std::function<bool()> anyModifierDown;
        std::function<void(int milliseconds)> sleep;
    };
    void SetBackendForTests(SBackend backend);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The action's name in lower case ("show_main_win", "new_task", ...).
    void ActionTriggered(const QString& action);

private:
    struct SX11;
    bool GrabKey(int id, unsigned modifiers, int virtualKey);
    void UngrabKey(int id);
    bool AnyModifierDown();
    void WaitForModifiersReleased();

    COrgHotKeyTable m_table;
    std::unique_ptr<SX11> m_x11; // null where there is no X11 display
    SBackend m_testBackend;
    bool m_useTestBackend = false;
};

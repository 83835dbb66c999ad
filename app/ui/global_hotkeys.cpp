/*
 * Registers global hot keys with the X server through xcb and turns matching key presses into
 * ActionTriggered signals. The hot key table decides from the options which chords to register and
 * calls back GrabKey and UngrabKey. On X11, SX11 maps a stored virtual key to a keysym and the
 * keysym to keycodes, then grabs every keycode on the root window under each lock-modifier
 * combination. Key presses reach nativeEventFilter, which finds the chord's identifier, waits for
 * the modifiers to be released and emits the action. When any callback is set, a test backend set
 * through SetBackendForTests takes the place of the X calls.
 */
#include "app/ui/global_hotkeys.h"

#include "base/options.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <map>
#include <vector>

#ifdef DIVAVEVIV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#endif

#ifdef DIVAVEVIV_HAVE_XCB
namespace {
// Pairs a stored virtual-key code with its X keysym for keys outside the letter, digit and
// function-key ranges.
struct SKeySym {
    int virtualKey;
    xcb_keysym_t keysym;
};
constexpr SKeySym kKeySyms[] = {
    {0x08, XK_BackSpace}, {0x09, XK_Tab},    {0x0D, XK_Return}, {0x13, XK_Pause}, {0x1B, XK_Escape},
    {0x20, XK_space},     {0x21, XK_Prior},  {0x22, XK_Next},   {0x23, XK_End},   {0x24, XK_Home},
    {0x25, XK_Left},      {0x26, XK_Up},     {0x27, XK_Right},  {0x28, XK_Down},  {0x2C, XK_Print},
    {0x2D, XK_Insert},    {0x2E, XK_Delete},
};
constexpr int kVkF1 = 0x70;
// Function keys form a run starting at kVkF1; for example kVkF1 + 2 maps to XK_F1 + 2.
constexpr int kFunctionKeys = 24;

// The keysym a stored virtual key stands for; 0 for a key a hot key cannot use.
xcb_keysym_t KeySymOf(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A'); // the unshifted symbol is the one keycodes are found by
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= kVkF1 && virtualKey < kVkF1 + kFunctionKeys)
        return XK_F1 + (virtualKey - kVkF1);
    // A linear search of the table; any key it does not list gives 0.
    for (const SKeySym& pair : kKeySyms)
        if (pair.virtualKey == virtualKey)
            return pair.keysym;
    return 0;
}

// Only Shift, Control and Mod1 count when presses are matched or held modifiers are checked; lock
// bits and all other bits are ignored.
constexpr uint16_t kChordMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// Alt maps to Mod1; any flag other than Alt, Control and Shift is dropped.
uint16_t MaskOf(unsigned modifiers) {
    uint16_t mask = 0;
    if (modifiers & kOrgModAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & kOrgModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & kOrgModShift)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

// xcb replies and keycode lists are allocated with malloc and must be released with free; this
// deleter lets unique_ptr do that.
template <typename T>
struct SFreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, SFreeDeleter<T>>;
} // namespace

struct COrgGlobalHotKeys::SX11 {
    struct SGrab {
        xcb_keycode_t keycode;
        uint16_t mask; // with the lock bits it was grabbed under
    };
    struct SHotKey {
        // Every keycode that produces the keysym, since one symbol can sit on several keys.
        std::vector<xcb_keycode_t> keycodes;
        uint16_t mask = 0; // Shift, Control and Mod1 only
        // Only the grabs the server accepted, so Ungrab releases exactly those.
        std::vector<SGrab> grabs;
    };

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    // Stays 0 when Num Lock has no modifier bit; Grab then adds only the Caps Lock variant.
    uint16_t numLockMask = 0;
    // Keyed by the identifier the hot key table passes in.
    std::map<int, SHotKey> keys;
    bool ignoreBefore = false;
    // Server time in milliseconds; it is read only once ignoreBefore is set.
    xcb_timestamp_t ignoreUntil = 0;

    // Which modifier bit Num Lock sits on differs between keyboards; ask the server.
    void ReadNumLockMask() {
        // Reset first, so that a failure at any later step leaves no Num Lock bit.
        numLockMask = 0;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
        if (!symbols)
            return;
        // The returned keycode list ends with XCB_NO_SYMBOL.
        XcbPtr<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(symbols, XK_Num_Lock));
        xcb_key_symbols_free(symbols);
        if (!numLock)
            return;
        XcbPtr<xcb_get_modifier_mapping_reply_t> mapping(
            xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
        if (!mapping)
            return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        // The mapping holds 8 rows of keycodes_per_modifier keycodes each, and the row index is
        // the modifier bit. For example, Num Lock found in row 4 gives mask 0x10. If it appears in
        // several rows, the last one wins.
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i)
                for (const xcb_keycode_t* k = numLock.get(); *k != XCB_NO_SYMBOL; ++k)
                    if (codes[modifier * perModifier + i] == *k)
                        numLockMask = static_cast<uint16_t>(1u << modifier);
    }

    // Returns false when the key has no keysym, no keycode, or the plain chord was refused. In
    // each of these cases nothing stays grabbed.
    bool Grab(int id, unsigned modifiers, int virtualKey) {
        const xcb_keysym_t keysym = KeySymOf(virtualKey);
        if (keysym == 0)
            return false;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
        if (!symbols)
            return false;
        XcbPtr<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
        xcb_key_symbols_free(symbols);
        if (!codes)
            return false;

        // Built locally and stored in keys only on success.
        SHotKey key;
        key.mask = MaskOf(modifiers);
        // The chord must also work with Caps Lock or Num Lock on, which the server counts as
        // modifiers of their own.
        std::vector<uint16_t> lockMasks{0, XCB_MOD_MASK_LOCK};
        if (numLockMask != 0) {
            lockMasks.push_back(numLockMask);
            lockMasks.push_back(static_cast<uint16_t>(numLockMask | XCB_MOD_MASK_LOCK));
        }
        struct SPending {
            SGrab grab;
            xcb_void_cookie_t cookie;
        };
        // Every checked request is sent before any of them is checked, so the loop below waits on
        // replies only once the whole batch is out. Two keycodes with a known Num Lock bit make 8
        // requests.
        std::vector<SPending> pending;
        for (const xcb_keycode_t* k = codes.get(); *k != XCB_NO_SYMBOL; ++k) {
            key.keycodes.push_back(*k);
            for (uint16_t lock : lockMasks) {
                const SGrab grab{*k, static_cast<uint16_t>(key.mask | lock)};
                pending.push_back({grab, xcb_grab_key_checked(connection, 0, root, grab.mask, grab.keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
            }
        }
        // A chord another program holds comes back as an error; only the plain chord decides.
        bool plainGrabbed = false;
        for (const SPending& p : pending) {
            XcbPtr<xcb_generic_error_t> error(xcb_request_check(connection, p.cookie));
            if (error)
                continue;
            key.grabs.push_back(p.grab);
            // The plain chord is the one without lock bits.
            if (p.grab.mask == key.mask)
                plainGrabbed = true;
        }
        if (!plainGrabbed) {
            // Releases the lock variants that did succeed, so no partial hot key remains.
            Ungrab(key);
            return false;
        }
        keys[id] = std::move(key);
        return true;
    }

    void Ungrab(const SHotKey& key) {
        for (const SGrab& grab : key.grabs)
            xcb_ungrab_key(connection, grab.keycode, root, grab.mask);
        // The ungrab requests expect no reply, so they are flushed to reach the server now.
        xcb_flush(connection);
    }

    // An unknown identifier is ignored.
    void Ungrab(int id) {
        const auto it = keys.find(id);
        if (it == keys.end())
            return;
        Ungrab(it->second);
        keys.erase(it);
    }

    // The pointer query's mask carries the keyboard modifier state. A failed query counts as no
    // modifier down.
    bool AnyModifierDown() {
        XcbPtr<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
        return reply && (reply->mask & kChordMask) != 0;
    }

    // The identifier of the grabbed chord a key press is; -1 when it is none of ours.
    int Find(const xcb_key_press_event_t* press) const {
        // Only presses on the root window, where the grabs were made, can be ours.
        if (press->event != root)
            return -1;
        // Lock bits are stripped, so a press made with Caps Lock or Num Lock on still matches. If
        // two identifiers share a chord, the lowest wins.
        const uint16_t mask = press->state & kChordMask;
        for (const auto& [id, key] : keys)
            if (key.mask == mask)
                for (xcb_keycode_t code : key.keycodes)
                    if (code == press->detail)
                        return id;
        return -1;
    }
};
#else
// Without xcb the struct is empty, m_x11 stays null, and every X branch below is skipped.
struct COrgGlobalHotKeys::SX11 {};
#endif

COrgGlobalHotKeys::COrgGlobalHotKeys(QObject* parent) : QObject(parent) {
#ifdef DIVAVEVIV_HAVE_XCB
    // Needs the xcb platform and at least one screen, and uses the first screen's root window. The
    // event filter is installed only in that case.
    if (IsAvailable()) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11->connection();
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
        if (screen.rem > 0) {
            m_x11 = std::make_unique<SX11>();
            m_x11->connection = connection;
            m_x11->root = screen.data->root;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
#endif
}

COrgGlobalHotKeys::~COrgGlobalHotKeys() {
    // Grabs are released first, while the connection still exists. The filter is removed only if
    // it was installed and the application object is still alive.
    UnregisterAll();
    if (m_x11 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool COrgGlobalHotKeys::IsAvailable() {
#ifdef DIVAVEVIV_HAVE_XCB
    // True only on the xcb platform with a live native connection.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection();
#else
    return false;
#endif
}

void COrgGlobalHotKeys::RegisterAll() {
#ifdef DIVAVEVIV_HAVE_XCB
    // The Num Lock bit is read again on each registration, before any grab uses it.
    if (m_x11 && !m_useTestBackend)
        m_x11->ReadNumLockMask();
#endif
    m_table.RegisterAll(
        OrgGetOptions(), [this](int id, unsigned modifiers, int key) { return GrabKey(id, modifiers, key); },
        [this](int id) { UngrabKey(id); });
}

void COrgGlobalHotKeys::UnregisterAll() {
    m_table.UnregisterAll([this](int id) { UngrabKey(id); });
}

bool COrgGlobalHotKeys::GrabKey(int id, unsigned modifiers, int virtualKey) {
    // With a test backend but no registerKey callback, every grab fails.
    if (m_useTestBackend)
        return m_testBackend.registerKey && m_testBackend.registerKey(id, modifiers, virtualKey);
#ifdef DIVAVEVIV_HAVE_XCB
    if (m_x11)
        return m_x11->Grab(id, modifiers, virtualKey);
#endif
    return false;
}

void COrgGlobalHotKeys::UngrabKey(int id) {
    if (m_useTestBackend) {
        if (m_testBackend.unregisterKey)
            m_testBackend.unregisterKey(id);
        return;
    }
#ifdef DIVAVEVIV_HAVE_XCB
    if (m_x11)
        m_x11->Ungrab(id);
#endif
}

bool COrgGlobalHotKeys::AnyModifierDown() {
    if (m_useTestBackend)
        return m_testBackend.anyModifierDown && m_testBackend.anyModifierDown();
#ifdef DIVAVEVIV_HAVE_XCB
    if (m_x11)
        return m_x11->AnyModifierDown();
#endif
    return false;
}

void COrgGlobalHotKeys::WaitForModifiersReleased() {
    // The window the action opens would otherwise receive the modifiers still held. The wait is
    // bounded (50 asks, 100 ms apart) and blocks on purpose: no other input may slip in between.
    const auto sleep = [this](int milliseconds) {
        if (m_useTestBackend && m_testBackend.sleep)
            m_testBackend.sleep(milliseconds);
        else
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    };
    // Each poll goes through AnyModifierDown, so the test backend can stand in for the X query.
    OrgWaitForModifiersReleased([this] { return AnyModifierDown(); }, sleep);
}

// Handles an identifier without the native filter's repeat suppression; an identifier with no
// action is ignored.
void COrgGlobalHotKeys::HandleHotKey(int id) {
    const QString action = m_table.ActionFor(id);
    if (action.isEmpty())
        return;
    WaitForModifiersReleased();
    emit ActionTriggered(action);
}

void COrgGlobalHotKeys::SetBackendForTests(SBackend backend) {
    // Grabs are released through the old backend before the switch. A backend with every callback
    // empty switches back to X.
    UnregisterAll();
    m_useTestBackend =
        backend.registerKey || backend.unregisterKey || backend.anyModifierDown || backend.sleep;
    m_testBackend = std::move(backend);
}

bool COrgGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    Q_UNUSED(result);
#ifdef DIVAVEVIV_HAVE_XCB
    if (!m_x11 || m_useTestBackend || eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The 0x7f mask clears the bit that marks events sent by SendEvent, so those presses are
    // matched too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const int id = m_x11->Find(press);
    // Presses that are not ours go on to Qt.
    if (id < 0)
        return false;
    // Presses the keyboard repeated while we waited for the modifiers are the same press.
    if (m_x11->ignoreBefore && static_cast<int32_t>(press->time - m_x11->ignoreUntil) < 0)
        return true;
    const QString action = m_table.ActionFor(id);
    // An identifier whose action is empty is left unconsumed.
    if (action.isEmpty())
        return false;
    QElapsedTimer waited;
    waited.start();
    WaitForModifiersReleased();
    m_x11->ignoreBefore = true;
    // Presses stamped before the original press time plus the wait are dropped. For example, a
    // press at 1000 followed by a 300 ms wait drops repeats stamped before 1300.
    m_x11->ignoreUntil = press->time + static_cast<xcb_timestamp_t>(waited.elapsed());
    emit ActionTriggered(action);
    // The press is consumed, so Qt does not deliver it to a window as well.
    return true;
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#endif
}

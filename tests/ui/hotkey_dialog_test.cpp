/*
 * Tests the hotkey options dialog and the global hotkey registrar. Each test points the options at
 * a file in a temporary folder, stores some chords, then either drives the dialog's controls with
 * simulated key presses or runs COrgGlobalHotKeys against SFakeGrabs, which records each grab,
 * release, modifier poll and sleep. The dialog and the registrar share state through the stored
 * options. Building the dialog with a registrar lets go of every grabbed key. Accepting stores
 * each control and then registers everything again, while rejecting only registers the old keys
 * again.
 */
#include "app/hotkeys.h"
#include "app/ui/global_hotkeys.h"
#include "app/ui/hotkey_dialog.h"
#include "base/options.h"

#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Failures show texts, not their UTF-16 units.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Prints the flags in decimal and the key in hex, then switches back with std::dec so later output
// in the same stream is not left in hex.
static void PrintTo(const SOrgHotKey& hotKey, std::ostream* os) {
    *os << "{flags " << hotKey.flags << ", key 0x" << std::hex << hotKey.key << std::dec << '}';
}

namespace {
// Holds the arguments of one successful grab; the defaulted == lets whole vectors of grabs be
// compared in one EXPECT_EQ.
struct SRegistered {
    int id;
    unsigned modifiers;
    int key;
    bool operator==(const SRegistered&) const = default;
};

// Stands for the window system: records every grab and release and refuses the keys it is told
// another program holds.
struct SFakeGrabs {
    std::vector<SRegistered> grabbed;
    std::vector<int> released;
    std::vector<int> takenKeys;
    int modifierAsksDown = 0; // how many more asks report a held modifier
    // Counts every poll of the modifier state, whatever it answered.
    int asks = 0;
    // Holds the length of each requested sleep, in the order asked.
    std::vector<int> sleeps;

    // Returns the four callbacks in the order grab, release, modifier-held poll, sleep. They
    // capture this, so the SFakeGrabs must outlive the COrgGlobalHotKeys using them; each test
    // declares it first so it is destroyed last.
    COrgGlobalHotKeys::SBackend Backend() {
        return {
            [this](int id, unsigned modifiers, int key) {
                // A key listed in takenKeys fails whatever its modifiers, and the failed grab is
                // not recorded.
                for (int taken : takenKeys)
                    if (taken == key)
                        return false;
                grabbed.push_back({id, modifiers, key});
                return true;
            },
            [this](int id) { released.push_back(id); },
            [this] {
                ++asks;
                // Post-decrement: with 3 the first three polls answer true (3, 2, 1) and the
                // fourth answers false; after that the count goes negative and keeps answering
                // false.
                return modifierAsksDown-- > 0;
            },
            [this](int ms) { sleeps.push_back(ms); },
        };
    }
};

class HotKeyTest : public ::testing::Test {
protected:
    // Redirects the options file before resetting and loading, so each test starts from fresh
    // options in its own folder and nothing reaches the real settings.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        OrgSetOptionsFileForTests(m_dir.filePath(QStringLiteral("org_options.ini")));
        OrgResetOptionsForTests();
        OrgGetOptions(true);
    }
    // Runs before m_dir is destroyed, detaching the options from the temporary file so the next
    // test starts clean.
    void TearDown() override {
        OrgSetOptionsFileForTests(QString());
        OrgResetOptionsForTests();
    }
    // Writes straight into the options, as if the chord had been saved in an earlier session.
    static void Store(const char* action, unsigned flags, int key) {
        OrgStoreHotKey(OrgGetOptions(), QString::fromLatin1(action), SOrgHotKey{flags, key});
    }
    static SOrgHotKey Stored(const char* action) {
        return OrgGetStoredHotKey(OrgGetOptions(), QString::fromLatin1(action));
    }

    QTemporaryDir m_dir;
};

// Short names for the flags used in stored chords; grabs use the separate kOrgMod* flags.
constexpr unsigned kShift = kOrgHotKeyFlagShift;
constexpr unsigned kCtrl = kOrgHotKeyFlagCtrl;
constexpr unsigned kAlt = kOrgHotKeyFlagAlt;
} // namespace

TEST_F(HotKeyTest, DialogShowsTheStoredChordsInTableOrder) {
    Store("show_smartbox", kCtrl | kShift, 0x20);
    Store("new_task", kCtrl | kAlt, 'T');
    Store("new_note", kShift, 0x71); // F2
    COrgOptionsPageKeyboard dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hotkeys"));

    // The labels come in the order of the actions, each next to its control.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    // Labels without a buddy are left out, so only labels tied to a control are compared.
    QStringList labelTexts;
    for (QLabel* label : labels)
        if (label->buddy())
            labelTexts << label->text();
    EXPECT_EQ(labelTexts, (QStringList{"Show main window:", "Show SmartBox",
                                       "New Task:", "New To Do:", "New Note:", "New Contact:"}));
    for (QLabel* label : labels)
        if (label->buddy()) {
            auto* edit = qobject_cast<COrgHotKeyEdit*>(label->buddy());
            ASSERT_NE(edit, nullptr);
            // Each control's object name is its action id, and its label's text must match that
            // action's table label.
            EXPECT_EQ(OrgFindHotKeyAction(edit->objectName())->label, label->text());
        }

    struct SCase {
        const char* action;
        SOrgHotKey hotKey;
        const char* text;
    };
    // Actions with nothing stored show an empty text and a default SOrgHotKey.
    const SCase cases[] = {
        {"show_main_win", {}, ""},
        {"show_smartbox", {kCtrl | kShift, 0x20}, "Ctrl+Shift+Space"},
        {"new_task", {kCtrl | kAlt, 'T'}, "Ctrl+Alt+T"},
        {"new_note", {kShift, 0x71}, "Shift+F2"},
        {"new_contact", {}, ""},
    };
    for (const SCase& c : cases) {
        COrgHotKeyEdit* edit = dialog.Control(QString::fromLatin1(c.action));
        ASSERT_NE(edit, nullptr) << c.action;
        EXPECT_EQ(edit->HotKey(), c.hotKey) << c.action;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text)) << c.action;
    }
}

TEST_F(HotKeyTest, TypedChordsBecomeStoredFlagsAndVirtualKeys) {
    COrgOptionsPageKeyboard dialog(nullptr);
    // The dialog is shown before the simulated key presses.
    dialog.show();
    COrgHotKeyEdit* edit = dialog.Control(QStringLiteral("new_todo"));
    struct SCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        SOrgHotKey expected;
    };
    // Each press replaces the chord before it. Qt keys map to virtual key codes (F5 gives 0x74,
    // Home 0x24), and the keypad modifier is dropped, so Alt+keypad 7 is stored as kAlt with '7'.
    const SCase cases[] = {
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, {kCtrl | kShift, 'N'}},
        {Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, {kCtrl | kAlt, 0x20}},
        {Qt::Key_F5, Qt::NoModifier, {0, 0x74}},
        {Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier, {kAlt, '7'}},
        // Shift+1 arrives as "!"; the key underneath is stored.
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, {kCtrl | kShift, '1'}},
        {Qt::Key_Home, Qt::ShiftModifier | Qt::AltModifier, {kShift | kAlt, 0x24}},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, {kCtrl | kAlt, 0x2E}},
    };
    for (const SCase& c : cases) {
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(edit->HotKey(), c.expected) << c.key;
        EXPECT_TRUE(dialog.Hint()->text().isEmpty());
    }
    // Only the last case, Ctrl+Alt+Delete, is left shown.
    EXPECT_EQ(edit->text(), QStringLiteral("Ctrl+Alt+Del"));
}

TEST_F(HotKeyTest, KeysAHotKeyCannotUseAreRefusedWithAHint) {
    Store("new_contact", kCtrl, 'C');
    COrgOptionsPageKeyboard dialog(nullptr);
    dialog.show();
    COrgHotKeyEdit* edit = dialog.Control(QStringLiteral("new_contact"));
    // Counts Refused signals; each of the three chords below emits one.
    QSignalSpy refused(edit, &COrgHotKeyEdit::Refused);
    QTest::keyClick(edit, Qt::Key_VolumeUp, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Semicolon, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_A, Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_EQ(refused.count(), 3);
    EXPECT_FALSE(dialog.Hint()->text().isEmpty());
    // The chord that was set stays set and shown.
    EXPECT_EQ(edit->HotKey(), (SOrgHotKey{kCtrl, 'C'}));
    EXPECT_EQ(edit->text(), QStringLiteral("Ctrl+C"));
    // A good chord clears the hint.
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(dialog.Hint()->text().isEmpty());
}

TEST_F(HotKeyTest, ControlsCanBeCleared) {
    Store("show_main_win", kCtrl | kAlt, 'M');
    Store("new_task", kCtrl | kAlt, 'T');
    COrgOptionsPageKeyboard dialog(nullptr);
    dialog.show();
    // Both the clear button and Backspace reset a control to the default SOrgHotKey.
    dialog.ClearButton(QStringLiteral("show_main_win"))->click();
    EXPECT_EQ(dialog.Control(QStringLiteral("show_main_win"))->HotKey(), SOrgHotKey{});
    EXPECT_TRUE(dialog.Control(QStringLiteral("show_main_win"))->text().isEmpty());
    QTest::keyClick(dialog.Control(QStringLiteral("new_task")), Qt::Key_Backspace);
    EXPECT_EQ(dialog.Control(QStringLiteral("new_task"))->HotKey(), SOrgHotKey{});

    dialog.accept();
    // Stored as 0, so the SmartBox default logic knows the user cleared it.
    EXPECT_EQ(OrgGetOptions().GetString(OrgHotKeyKeyOptionKey(QStringLiteral("show_main_win")), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(Stored("new_task"), SOrgHotKey{});
}

TEST_F(HotKeyTest, EscapeStillCancelsTheDialog) {
    Store("new_note", kCtrl, 'N');
    COrgOptionsPageKeyboard dialog(nullptr);
    dialog.show();
    COrgHotKeyEdit* edit = dialog.Control(QStringLiteral("new_note"));
    // A chord typed before Escape is dropped, because Escape rejects the dialog instead of being
    // taken as a chord.
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Stored("new_note"), (SOrgHotKey{kCtrl, 'N'}));
}

TEST_F(HotKeyTest, OkStoresEveryControlThenRegistersAllAgain) {
    Store("show_smartbox", kCtrl | kShift, 0x20);
    SFakeGrabs fake;
    COrgGlobalHotKeys keys;
    keys.SetBackendForTests(fake.Backend());
    keys.RegisterAll();
    // The first grab gets id 0 and carries the registration flags, not the stored ones.
    ASSERT_EQ(fake.grabbed, (std::vector<SRegistered>{{0, kOrgModControl | kOrgModShift, 0x20}}));

    COrgOptionsPageKeyboard dialog(&keys);
    // While the dialog is open the keys are let go, so typing them reaches the controls.
    EXPECT_EQ(fake.released, std::vector<int>{0});
    EXPECT_TRUE(keys.Table().Entries().empty());

    QTest::keyClick(dialog.Control(QStringLiteral("new_task")), Qt::Key_T,
                    Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(dialog.Control(QStringLiteral("show_main_win")), Qt::Key_F12, Qt::ShiftModifier);
    // Clears earlier grabs so only those made on accept are compared.
    fake.grabbed.clear();
    dialog.accept();

    EXPECT_EQ(Stored("show_main_win"), (SOrgHotKey{kShift, 0x7B}));
    EXPECT_EQ(Stored("show_smartbox"), (SOrgHotKey{kCtrl | kShift, 0x20}));
    EXPECT_EQ(Stored("new_task"), (SOrgHotKey{kCtrl | kAlt, 'T'}));
    // The modifiers also sit under their own option key, checked here as text.
    EXPECT_EQ(OrgGetOptions().GetString(OrgHotKeyModsOptionKey(QStringLiteral("new_task")), QString()),
              QStringLiteral("6"));
    // Registered in the actions' order, with the registration's modifier flags.
    EXPECT_EQ(fake.grabbed, (std::vector<SRegistered>{{0, kOrgModShift, 0x7B},
                                                      {1, kOrgModControl | kOrgModShift, 0x20},
                                                      {2, kOrgModControl | kOrgModAlt, 'T'}}));
    ASSERT_EQ(keys.Table().Entries().size(), 3u);
    EXPECT_EQ(keys.Table().ActionFor(2), QStringLiteral("new_task"));
}

TEST_F(HotKeyTest, CancelStoresNothingAndRegistersTheOldKeysAgain) {
    Store("new_todo", kCtrl | kAlt, 'D');
    SFakeGrabs fake;
    COrgGlobalHotKeys keys;
    keys.SetBackendForTests(fake.Backend());
    keys.RegisterAll();
    {
        COrgOptionsPageKeyboard dialog(&keys);
        QTest::keyClick(dialog.Control(QStringLiteral("new_todo")), Qt::Key_X, Qt::ControlModifier);
        // Clears the grabs from before the dialog so only what reject registers is compared.
        fake.grabbed.clear();
        dialog.reject();
    }
    EXPECT_EQ(Stored("new_todo"), (SOrgHotKey{kCtrl | kAlt, 'D'}));
    // Ctrl+X typed before reject is neither stored nor grabbed.
    EXPECT_EQ(fake.grabbed, (std::vector<SRegistered>{{0, kOrgModControl | kOrgModAlt, 'D'}}));
}

TEST_F(HotKeyTest, AKeyTakenElsewhereIsLeftOutAndTheOthersStillWork) {
    Store("show_main_win", kCtrl | kAlt, 'M');
    Store("show_smartbox", kCtrl | kShift, 0x20);
    Store("new_note", kCtrl | kAlt, 'N');
    SFakeGrabs fake;
    // Space is held elsewhere, so show_smartbox's Ctrl+Shift+Space cannot be grabbed.
    fake.takenKeys = {0x20};
    COrgGlobalHotKeys keys;
    keys.SetBackendForTests(fake.Backend());
    keys.RegisterAll();
    // The refused key takes no id: show_main_win gets 0 and new_note gets 1, not 2.
    ASSERT_EQ(keys.Table().Entries().size(), 2u);
    EXPECT_EQ(keys.Table().ActionFor(0), QStringLiteral("show_main_win"));
    EXPECT_EQ(keys.Table().ActionFor(1), QStringLiteral("new_note"));

    QSignalSpy triggered(&keys, &COrgGlobalHotKeys::ActionTriggered);
    // Id 1 fires new_note; id 2 and the negative id match no entry and emit nothing.
    keys.HandleHotKey(1);
    keys.HandleHotKey(2); // not in the table
    keys.HandleHotKey(-1);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered[0][0].toString(), QStringLiteral("new_note"));

    keys.UnregisterAll();
    // Only the two ids that were grabbed are released.
    EXPECT_EQ(fake.released, (std::vector<int>{0, 1}));
    EXPECT_TRUE(keys.Table().Entries().empty());
}

TEST_F(HotKeyTest, HotKeyActsOnlyOnceTheModifiersAreUp) {
    Store("new_task", kCtrl | kShift, 'T');
    struct SCase {
        int asksDown;
        int expectedSleeps;
    };
    // Released at once; released after 0.3 s; still held after 5 s (acts anyway).
    const SCase cases[] = {{0, 0}, {3, 3}, {1000, 50}};
    for (const SCase& c : cases) {
        // A new fake and registrar each round, so sleeps and polls do not carry over between
        // cases.
        SFakeGrabs fake;
        COrgGlobalHotKeys keys;
        keys.SetBackendForTests(fake.Backend());
        keys.RegisterAll();
        // Set after RegisterAll, so the count applies to the HotKey handling below.
        fake.modifierAsksDown = c.asksDown;
        QSignalSpy triggered(&keys, &COrgGlobalHotKeys::ActionTriggered);
        keys.HandleHotKey(0);
        EXPECT_EQ(static_cast<int>(fake.sleeps.size()), c.expectedSleeps) << c.asksDown;
        for (int ms : fake.sleeps)
            EXPECT_EQ(ms, 100);
        ASSERT_EQ(triggered.count(), 1);
        EXPECT_EQ(triggered[0][0].toString(), QStringLiteral("new_task"));
    }
}

TEST_F(HotKeyTest, OnThisPlatformWithoutX11NothingIsRegistered) {
    // Runs only on a platform other than X11, where IsAvailable reports false.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Store("show_main_win", kCtrl | kAlt, 'M');
    Store("show_smartbox", kCtrl | kShift, 0x20);
    EXPECT_FALSE(COrgGlobalHotKeys::IsAvailable());
    // No test backend is set, so the registrar uses the real one, which registers nothing here.
    COrgGlobalHotKeys keys;
    QSignalSpy triggered(&keys, &COrgGlobalHotKeys::ActionTriggered);
    keys.RegisterAll();
    EXPECT_TRUE(keys.Table().Entries().empty());
    keys.HandleHotKey(0);
    EXPECT_EQ(triggered.count(), 0);
    // Unregistering and registering again on this platform still leaves the table empty.
    keys.UnregisterAll();
    keys.RegisterAll();
    EXPECT_TRUE(keys.Table().Entries().empty());
    // The dialog still works and stores, with nothing to register.
    COrgOptionsPageKeyboard dialog(&keys);
    QTest::keyClick(dialog.Control(QStringLiteral("new_note")), Qt::Key_N, Qt::ControlModifier);
    dialog.accept();
    EXPECT_EQ(Stored("new_note"), (SOrgHotKey{kCtrl, 'N'}));
    EXPECT_TRUE(keys.Table().Entries().empty());
}

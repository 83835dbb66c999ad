/*
 * Tests the hot-key helpers. These cover the mapping between stored modifier flags and
 * registration modifiers, and the one-time SmartBox default. They also cover how a hot-key table
 * registers, numbers and releases keys through injected callbacks, the bounded wait for modifier
 * keys to be released, and the mapping between virtual keys and Qt keys. The callbacks and sleep
 * function are lambdas that record calls, so the tests never touch a real keyboard.
 */
#include "app/hotkeys.h"

#include "base/options.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

TEST(HotKeys, ModifierFlagsBecomeRegistrationModifiers) {
    struct Case {
        unsigned stored;
        unsigned registered;
    };
    // The two encodings keep Ctrl and swap the Shift and Alt bits. Each row is checked both ways,
    // so the two functions must be exact inverses over these values.
    const Case cases[] = {
        {0, 0},
        {kOrgHotKeyFlagShift, kOrgModShift},                                       // 1 -> 4
        {kOrgHotKeyFlagCtrl, kOrgModControl},                                      // 2 -> 2
        {kOrgHotKeyFlagAlt, kOrgModAlt},                                           // 4 -> 1
        {kOrgHotKeyFlagCtrl | kOrgHotKeyFlagShift, kOrgModControl | kOrgModShift}, // 3 -> 6
        {kOrgHotKeyFlagAlt | kOrgHotKeyFlagShift, kOrgModAlt | kOrgModShift},      // 5 -> 5
        {7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrgHotKeyFlagsToModifiers(c.stored), c.registered) << c.stored;
        EXPECT_EQ(OrgModifiersToHotKeyFlags(c.registered), c.stored) << c.stored;
    }
    // Bit 8 lies outside the three flags and is dropped, leaving only Shift.
    EXPECT_EQ(OrgHotKeyFlagsToModifiers(8 | kOrgHotKeyFlagShift), unsigned(kOrgModShift));
}

TEST(HotKeys, SmartBoxDefaultOnlyWhenNothingStored) {
    COrgOptions options;
    // The default is written only when nothing is stored. Mods "3" are Ctrl|Shift in stored flags
    // (2|1), and key "32" is 0x20. A second call reports false and writes nothing.
    EXPECT_TRUE(OrgApplyDefaultSmartBoxHotKey(options));
    EXPECT_EQ(options.GetString(QStringLiteral("org_opt_hotkey_mods_show_smartbox")), QStringLiteral("3"));
    EXPECT_EQ(options.GetString(QStringLiteral("org_opt_hotkey_key_show_smartbox")), QStringLiteral("32"));
    EXPECT_FALSE(OrgApplyDefaultSmartBoxHotKey(options));

    // A key the user took away in the dialog stays away.
    OrgStoreHotKey(options, QStringLiteral("show_smartbox"), SOrgHotKey{});
    // An empty key stored through the dialog path counts as stored, so the default does not come
    // back.
    EXPECT_FALSE(OrgApplyDefaultSmartBoxHotKey(options));
    EXPECT_EQ(OrgGetStoredHotKey(options, QStringLiteral("show_smartbox")), SOrgHotKey{});
}

TEST(HotKeys, RegisteringSkipsMissingAndRefusedKeys) {
    COrgOptions options;
    OrgStoreHotKey(options, QStringLiteral("new_note"), {kOrgHotKeyFlagAlt, 'N'});
    OrgStoreHotKey(options, QStringLiteral("show_main_win"), {kOrgHotKeyFlagCtrl | kOrgHotKeyFlagAlt, 'O'});
    OrgStoreHotKey(options, QStringLiteral("new_task"), {kOrgHotKeyFlagCtrl, 'T'});
    OrgApplyDefaultSmartBoxHotKey(options);

    struct Call {
        int id;
        unsigned modifiers;
        int key;
    };
    std::vector<Call> calls;
    std::vector<int> released;
    // Records every registration attempt and refuses key 0x20, standing in for a key already
    // taken.
    const auto registerKey = [&](int id, unsigned modifiers, int key) {
        calls.push_back({id, modifiers, key});
        return key != 0x20; // Ctrl+Shift+Space belongs to another program
    };
    const auto unregisterKey = [&](int id) { released.push_back(id); };

    COrgHotKeyTable table;
    table.RegisterAll(options, registerKey, unregisterKey);
    // In the actions' order; the refused SmartBox key gives its identifier to the next one.
    ASSERT_EQ(calls.size(), 4u);
    // Actions are tried in a fixed order. Identifiers count only accepted keys, so the refused
    // SmartBox attempt (id 1) leaves that id for new_task.
    EXPECT_EQ(calls[0].id, 0);
    EXPECT_EQ(calls[0].modifiers, unsigned(kOrgModControl | kOrgModAlt));
    EXPECT_EQ(calls[0].key, 'O');
    EXPECT_EQ(calls[1].id, 1);
    EXPECT_EQ(calls[1].key, 0x20);
    EXPECT_EQ(calls[2].id, 1);
    EXPECT_EQ(calls[2].key, 'T');
    EXPECT_EQ(calls[3].id, 2);
    EXPECT_EQ(calls[3].modifiers, unsigned(kOrgModAlt));
    EXPECT_EQ(table.ActionFor(0), QStringLiteral("show_main_win"));
    EXPECT_EQ(table.ActionFor(1), QStringLiteral("new_task"));
    EXPECT_EQ(table.ActionFor(2), QStringLiteral("new_note"));
    // Identifiers the table never handed out, including negative ones, map to the empty text.
    EXPECT_EQ(table.ActionFor(3), QString());
    EXPECT_EQ(table.ActionFor(-1), QString());
    // The action found for identifier 1 must carry this command number.
    EXPECT_EQ(OrgFindHotKeyAction(table.ActionFor(1))->command, 32779);
    EXPECT_TRUE(released.empty());

    // Registering again first releases every key held.
    table.RegisterAll(options, registerKey, unregisterKey);
    // Every identifier held from the first pass is released before the second pass registers
    // again. The table ends with the same three entries.
    EXPECT_EQ(released, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(table.Entries().size(), 3u);
    table.UnregisterAll(unregisterKey);
    EXPECT_TRUE(table.Entries().empty());
}

TEST(HotKeys, WaitsForModifiersAtMostFiveSeconds) {
    struct Case {
        int downForTests; // how many asks still find a modifier held
        bool released;
        int slept;
    };
    // Judging by these numbers, each held answer costs one 100 ms sleep, up to 50 sleeps. So 3
    // held answers sleep 300 ms, and a modifier that never lifts gives up after 5000 ms and
    // reports false.
    const Case cases[] = {{0, true, 0}, {3, true, 300}, {49, true, 4900}, {1000, false, 5000}};
    for (const Case& c : cases) {
        int asked = 0;
        int slept = 0;
        // The first lambda reports a modifier as held for the first downForTests asks. The second
        // adds up the requested sleeps instead of sleeping.
        const bool released = OrgWaitForModifiersReleased([&] { return asked++ < c.downForTests; },
                                                          [&](int ms) { slept += ms; });
        EXPECT_EQ(released, c.released) << c.downForTests;
        EXPECT_EQ(slept, c.slept) << c.downForTests;
    }
}

TEST(HotKeys, VirtualKeysAndQtKeys) {
    struct Case {
        int virtualKey;
        int qtKey;
    };
    const Case cases[] = {{0x20, Qt::Key_Space}, {'A', Qt::Key_A},      {'7', Qt::Key_7},
                          {0x70, Qt::Key_F1},    {0x87, Qt::Key_F24},   {0x2E, Qt::Key_Delete},
                          {0x24, Qt::Key_Home},  {0x0D, Qt::Key_Return}};
    for (const Case& c : cases) {
        EXPECT_EQ(OrgVirtualKeyToQtKey(c.virtualKey), c.qtKey) << c.virtualKey;
        EXPECT_EQ(OrgQtKeyToVirtualKey(c.qtKey), c.virtualKey) << c.virtualKey;
    }
    // Qt's keypad Enter also maps to 0x0D. That direction alone is checked, since 0x0D maps back
    // to Key_Return.
    EXPECT_EQ(OrgQtKeyToVirtualKey(Qt::Key_Enter), 0x0D);
    EXPECT_EQ(OrgVirtualKeyToQtKey(0x10), 0); // Shift alone is no hot key
    EXPECT_EQ(OrgQtKeyToVirtualKey(Qt::Key_Shift), 0);
    // Every virtual key below 256 that maps to a Qt key must map back to itself, so no two virtual
    // keys share a Qt key.
    for (int vk = 0; vk < 256; ++vk) {
        if (const int qt = OrgVirtualKeyToQtKey(vk)) {
            EXPECT_EQ(OrgQtKeyToVirtualKey(qt), vk) << vk;
        }
    }
}

/*
 * Checks the main window's key helpers against fixed expectations. These are the command
 * OrgMainKeyCommand picks for each key, modifier set and focus situation, plus tab cycling. The
 * file also pins the status line and advisor texts and the item type chosen for a new item. Each
 * table test loops over its rows and streams a label into the failure message, so a failure names
 * the row that broke.
 */
#include "app/command_table.h"

#include <gtest/gtest.h>

TEST(MainKeys, Table) {
    // listOrTree and inCycle describe where the focus is. The rows set both flags true or both
    // false.
    struct Case {
        const char* label;
        EOrgKey key;
        int mods;
        bool listOrTree;
        bool inCycle;
        int command;
    };
    // Most keys come paired with a near miss, such as a different modifier set or focus outside a
    // list. This shows the table binds each command only to its exact combination.
    const Case cases[] = {
        {"Ctrl+Tab", EOrgKey::Tab, OrgModCtrl, false, false, OrgKeyNextTab},
        {"Ctrl+Shift+Tab", EOrgKey::Tab, OrgModCtrl | OrgModShift, false, false, OrgKeyPreviousTab},
        {"Tab in the cycle", EOrgKey::Tab, 0, true, true, OrgKeyFocusCycle},
        {"Tab elsewhere", EOrgKey::Tab, 0, false, false, OrgKeyNone},
        {"Ctrl+Shift+Alt+F12", EOrgKey::F12, OrgModCtrl | OrgModShift | OrgModAlt, false, false,
         OrgKeyDiagnostics},
        {"F12", EOrgKey::F12, 0, false, false, OrgKeyNone},
        {"F1 anywhere", EOrgKey::F1, 0, false, false, OrgCmdHelpIndex},
        {"Ctrl+F1", EOrgKey::F1, OrgModCtrl, false, false, OrgKeyNone},
        {"Ctrl+N", EOrgKey::N, OrgModCtrl, false, false, OrgCmdNewItem},
        {"Ctrl+Shift+N", EOrgKey::N, OrgModCtrl | OrgModShift, false, false, OrgCmdNewItem},
        {"Del in list", EOrgKey::Delete, 0, true, true, OrgCmdRemove},
        {"Shift+Del in list", EOrgKey::Delete, OrgModShift, true, true, OrgCmdDeleteCompletely},
        {"Del in an edit box", EOrgKey::Delete, 0, false, false, OrgKeyNone},
        {"Enter in list", EOrgKey::Return, 0, true, true, OrgCmdOpen},
        {"Alt+Enter in list", EOrgKey::Return, OrgModAlt, true, true, OrgCmdProperties},
        {"Enter in an edit box", EOrgKey::Return, 0, false, false, OrgKeyNone},
        {"Ctrl+C in list", EOrgKey::C, OrgModCtrl, true, true, OrgCmdCopy},
        {"Ctrl+C in an edit box", EOrgKey::C, OrgModCtrl, false, false, OrgKeyNone},
        {"Ctrl+V", EOrgKey::V, OrgModCtrl, false, false, OrgCmdPaste},
        {"Ctrl+Shift+V", EOrgKey::V, OrgModCtrl | OrgModShift, false, false, OrgKeyNone},
        {"Ctrl+P", EOrgKey::P, OrgModCtrl, false, false, OrgCmdPrint},
        {"Ctrl+I", EOrgKey::I, OrgModCtrl, false, false, OrgCmdImportDocument},
        {"Ctrl+E", EOrgKey::E, OrgModCtrl, false, false, OrgCmdExportDocument},
        {"Ctrl+Z", EOrgKey::Z, OrgModCtrl, false, false, OrgCmdUndo},
        {"Alt+Z", EOrgKey::Z, OrgModAlt, false, false, OrgKeyNone},
    };
    // The label streamed after EXPECT_EQ names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(OrgMainKeyCommand(c.key, c.mods, c.listOrTree, c.inCycle), c.command) << c.label;
}

// The fifth argument tells which kind of text field holds the focus. Every row here presses Ctrl
// with no list focus.
TEST(MainKeys, TextFieldsKeepTheirEditingKeys) {
    const struct {
        EOrgKey key;
        int textFocus;
        int command;
    } cases[] = {
        {EOrgKey::V, OrgTextFocusNone, OrgCmdPaste},          {EOrgKey::V, OrgTextFocusLine, OrgKeyNone},
        {EOrgKey::V, OrgTextFocusRich, OrgKeyNone},           {EOrgKey::Z, OrgTextFocusNone, OrgCmdUndo},
        {EOrgKey::Z, OrgTextFocusRich, OrgKeyNone},           {EOrgKey::C, OrgTextFocusLine, OrgKeyNone},
        {EOrgKey::I, OrgTextFocusLine, OrgCmdImportDocument}, {EOrgKey::I, OrgTextFocusRich, OrgKeyNone},
        {EOrgKey::E, OrgTextFocusRich, OrgKeyNone},           {EOrgKey::P, OrgTextFocusRich, OrgCmdPrint},
        {EOrgKey::N, OrgTextFocusRich, OrgCmdNewItem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrgMainKeyCommand(c.key, OrgModCtrl, false, false, c.textFocus), c.command)
            << int(c.key) << " " << c.textFocus;
}

// From these expectations the tabs run from 0 to 4. Going forward from 4 wraps to 0, and going
// back from 0 wraps to 4.
TEST(MainTabs, CyclingWraps) {
    EXPECT_EQ(OrgNextTab(4, true), 0);
    EXPECT_EQ(OrgNextTab(0, false), 4);
    EXPECT_EQ(OrgNextTab(2, true), 3);
}

TEST(MainTexts, StatusLineAndAdvisor) {
    EXPECT_EQ(OrgStatusLineText(false, "x", "y"), QStringLiteral("Nothing selected"));
    // A name of 50 characters is shown whole.
    EXPECT_EQ(OrgStatusLineText(true, QString(50, 'a'), "today"), QString(50, 'a') + " | Modified: today");
    // A name of 51 characters is cut to 47 characters plus "...", so the shown part is still 50
    // characters long.
    EXPECT_EQ(OrgStatusLineText(true, QString(51, 'a'), "today"), QString(47, 'a') + "... | Modified: today");
    // The tab 3 text is pinned character for character, including its spelling and CRLF line ends.
    // Any edit to that text must be made here too.
    EXPECT_EQ(OrgAdvisorTabText(3),
              QStringLiteral("Your're now in the 'Notes' tab. \r\nYou can add a new item by:\r\n"
                             "  Double clicking an empty space somewhere on the list, or\r\n"
                             "  Pressing Ctrl+N, or\r\n  Clicking the 'add a new item' button\r\n"));
    EXPECT_FALSE(OrgAdvisorTabText(0).contains("Double clicking"));
    EXPECT_TRUE(
        OrgAdvisorTabText(4).endsWith("In this view, you can press Ctrl+Numpad Plus to see more data\r\n"));
    // The root folder text is accepted in either of two spellings.
    EXPECT_TRUE(OrgAdvisorFolderText("\\").contains("you're now in the root") ||
                OrgAdvisorFolderText("\\").contains("your're now in the root"));
    EXPECT_TRUE(
        OrgAdvisorFolderText("\\Work").contains("* You can add a new subfolder of '\\Work' by clicking"));
    EXPECT_TRUE(OrgWelcomeText(true).endsWith("\r\nInformation: portable mode is on"));
}

TEST(MainNewItem, TypeFromFocusOrTab) {
    // In these four cases, a second argument of 0 leaves the type to the first argument, with 0
    // and 1 both giving 1. A nonzero second argument decides the type instead.
    EXPECT_EQ(OrgNewItemType(0, 0), 1);
    EXPECT_EQ(OrgNewItemType(1, 0), 1);
    EXPECT_EQ(OrgNewItemType(3, 0), 3);
    EXPECT_EQ(OrgNewItemType(1, 2), 2);
}

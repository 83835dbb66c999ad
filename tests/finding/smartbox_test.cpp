/*
 * Tests the smart box, covering how a typed line is parsed into an item type and a title, how the
 * item is created in the document, and how the form resets, previews the type and adds. The
 * fixture fixes the clock so start times can be predicted, and installs a fake main window. It
 * also installs a fake desktop that counts beeps and a change recorder that counts refreshes. Both
 * the fixed clock and the main window are undone in TearDown.
 */
#include "base/date_math.h"
#include "finding/smartbox.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "support/change_recorder.h"
#include "tests/finding/finding_fixture.h"

#include <gtest/gtest.h>

namespace {

// Only text before the first ";" is searched for a type word. The search ignores case and finds
// words inside longer ones ("NOTEBOOK", "notask"), and type words are tried in a fixed order, so
// "contact note" gives Note. Without a ";" there is no type part, and the whole line is the title.
TEST(SmartBoxParseTest, TypeWordsBeforeTheFirstSemicolon) {
    struct Case {
        const char* line;
        int type;
        const char* title;
        bool typePart;
    };
    const Case cases[] = {
        {"task; Buy milk", OrgItemTask, " Buy milk", true}, // the title keeps its blank
        {"todos;Call the bank", OrgItemToDo, "Call the bank", true},
        {"My NOTEBOOK;x", OrgItemNote, "x", true},
        {"Contact;Jane", OrgItemContact, "Jane", true},
        {"contact note;x", OrgItemNote, "x", true}, // tried in the order task, todo, note, contact
        {"notask;x", OrgItemTask, "x", true},
        {"whatever;x", 0, "x", true}, // no type word: the radio buttons decide
        {";x", 0, "x", true},
        {"a;b;c", 0, "b;c", true}, // only the first ";" splits
        {"note;", OrgItemNote, "", true},
        {"task without a semicolon", 0, "task without a semicolon", false},
        {"", 0, "", false},
    };
    for (const Case& c : cases) {
        const SOrgSmartBoxLine line = OrgParseSmartBoxLine(QString::fromUtf8(c.line));
        EXPECT_EQ(line, (SOrgSmartBoxLine{c.type, QString::fromUtf8(c.title), c.typePart})) << c.line;
    }
}

class SmartBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrgSetNowForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)); });
        OrgSetMainWindow(&m_window);
    }
    // The main window and the clock are reset so that later tests get neither this fixture's
    // window nor the fixed time.
    void TearDown() override {
        OrgSetMainWindow(nullptr);
        OrgSetNowForTests({});
    }

    COrgDocument m_doc;
    COrgFakeMainWindow m_window;
    COrgChangeRecorder m_changes;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

// A task gets the given start and an end 15 minutes later, here 9:00 to 9:15. Its title keeps the
// blank that followed the ";", and its guid is 38 characters long.
TEST_F(SmartBoxTest, CreatesTheItemOfTheLine) {
    const COrgDateTime start = COrgDateTime::FromFields(2024, 3, 6, 9, 0);
    QString guid;
    ASSERT_TRUE(OrgSmartBoxCreateItem("task; Dentist", OrgItemNote, "\\Home", start, &m_doc, &guid));
    const COrgItem* task = m_doc.FindItemByGuid(guid);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetType(), OrgItemTask);
    EXPECT_EQ(task->GetTitle(), " Dentist");
    EXPECT_EQ(task->GetFolders(), QStringList{"\\Home"});
    EXPECT_EQ(task->GetTaskStart(), start);
    EXPECT_EQ(task->GetTaskEnd(), COrgDateTime::FromFields(2024, 3, 6, 9, 15));
    EXPECT_EQ(task->GetGuid().size(), 38);

    // No type word: the checked type; no folder: the root; only tasks get dates.
    ASSERT_TRUE(OrgSmartBoxCreateItem("Milk", OrgItemToDo, QString(), start, &m_doc, &guid));
    const COrgItem* todo = m_doc.FindItemByGuid(guid);
    EXPECT_EQ(todo->GetType(), OrgItemToDo);
    EXPECT_EQ(todo->GetTitle(), "Milk");
    EXPECT_EQ(todo->GetFolders(), QStringList{"\\"});
    EXPECT_EQ(todo->GetTaskStart().GetDouble(), 0.0);

    // An empty line creates nothing, so the count stays at the two items already added.
    EXPECT_FALSE(OrgSmartBoxCreateItem(QString(), OrgItemToDo, QString(), start, &m_doc));
    EXPECT_EQ(m_doc.GetItemCount(), 2);
}

TEST_F(SmartBoxTest, FormResetsPreviewsAndAdds) {
    COrgSmartBoxForm form;
    form.text = "leftover";
    form.checkedType = OrgItemNote;
    form.folderPath = "\\Work";
    form.Shown();
    EXPECT_TRUE(form.text.isEmpty());
    EXPECT_EQ(form.checkedType, OrgItemToDo);
    EXPECT_EQ(form.folderPath, "\\");
    EXPECT_NEAR(form.start.GetDouble(), COrgDateTime::FromFields(2024, 3, 5, 10, 50, 30).GetDouble(), 1e-8);
    EXPECT_FALSE(form.StartEnabled());
    // bringToFront is true on the first Tick after Shown and false after that.
    EXPECT_TRUE(form.Tick().bringToFront);
    EXPECT_FALSE(form.Tick().bringToFront); // once per show

    // Typing a type word checks its button; the start is for tasks only.
    form.text = "task";
    form.Tick();
    EXPECT_EQ(form.checkedType, OrgItemToDo); // no ";" yet: not a type part
    form.text = "task;Call";
    form.Tick();
    EXPECT_EQ(form.checkedType, OrgItemTask);
    EXPECT_TRUE(form.StartEnabled());
    // Words that name nothing leave the user's choice alone.
    form.checkedType = OrgItemContact;
    form.text = "someone;Call";
    form.Tick();
    EXPECT_EQ(form.checkedType, OrgItemContact);

    form.text = "Jane Doe";
    form.folderPath = "\\People";
    // A line with no type part takes the checked type, here the contact. A successful Add causes
    // one refresh and resets the text and the type.
    ASSERT_TRUE(form.Add(&m_doc));
    ASSERT_EQ(m_doc.GetItemCount(), 1);
    EXPECT_EQ(m_doc.GetItemAt(0).GetType(), OrgItemContact);
    EXPECT_EQ(m_doc.GetItemAt(0).GetFolders(), QStringList{"\\People"});
    EXPECT_EQ(m_changes.Refreshes(), 1);
    EXPECT_TRUE(form.text.isEmpty()); // ready for the next line
    EXPECT_EQ(form.checkedType, OrgItemToDo);

    // Adding an empty line beeps and neither creates an item nor causes a refresh.
    EXPECT_FALSE(form.Add(&m_doc));
    EXPECT_EQ(m_ui.Beeps(), 1);
    EXPECT_EQ(m_doc.GetItemCount(), 1);
    EXPECT_EQ(m_changes.Refreshes(), 1);
}

} // namespace

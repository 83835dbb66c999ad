// The SmartBox window on the offscreen platform: a typed line becomes an item of the type it
// names, in the chosen folder, and the form is ready for the next line.
#include "app/command_table.h"
#include "finding/ui/smartbox_dialog.h"
#include "platform/fake_desktop.h"
#include "schedule/time_menu.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "support/test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh current document in its own temporary folder, and the fake desktop stands
// in for the platform. m_ui is declared before m_guard because members are built in declaration
// order and the guard takes m_ui's address.
class SmartBoxDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        // This gives the folder box the entry whose data is "\\Work\\Projects", which the first
        // test selects.
        doc->Tree().FindOrCreatePath(QStringLiteral("Work\\Projects"));
    }
    // Empties the shared current document so that no item outlives its test.
    void TearDown() override { OrgGetCurDoc()->Clear(); }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

TEST_F(SmartBoxDialogTest, ALineNamingATaskMakesItInTheChosenFolderAndTheFormStartsAgain) {
    COrganizerSmartBoxDlg box;
    box.show();
    // A fresh form starts on To-do, and for a to-do the start date stays disabled.
    EXPECT_TRUE(box.TypeButton(OrgItemToDo)->isChecked());
    EXPECT_FALSE(box.StartDate()->isEnabled());

    QTest::keyClicks(box.Line(), QStringLiteral("task; Dentist"));
    // OnTick reads the line. The word "task" before ";" switches the checked type to Task, and
    // that enables the date fields.
    box.OnTick();
    EXPECT_TRUE(box.TypeButton(OrgItemTask)->isChecked());
    EXPECT_TRUE(box.StartDate()->isEnabled());
    box.StartDate()->setDate(QDate(2027, 3, 4));
    box.StartTime()->setTime(QTime(9, 30));
    box.Folder()->setCurrentIndex(box.Folder()->findData(QStringLiteral("\\Work\\Projects")));
    // Add returns true only when it created an item.
    ASSERT_TRUE(box.Add());

    const COrgDocument* doc = OrgGetCurDoc();
    ASSERT_EQ(doc->GetItemCount(), 1);
    const COrgItem& task = doc->GetItemAt(0);
    EXPECT_EQ(task.GetType(), OrgItemTask);
    EXPECT_EQ(task.GetTitle(), QStringLiteral(" Dentist")); // the text after ";" as it stands
    EXPECT_EQ(task.GetFolders(), QStringList{QStringLiteral("\\Work\\Projects")});
    EXPECT_EQ(task.GetTaskStart().ToQDateTime(), QDateTime(QDate(2027, 3, 4), QTime(9, 30)));
    // No end was set, so the end comes out 15 minutes after the start: 09:30 gives 09:45.
    EXPECT_EQ(task.GetTaskEnd().ToQDateTime(), QDateTime(QDate(2027, 3, 4), QTime(9, 45)));

    // After a successful Add the form resets to an empty line, To-do and the root folder, and the
    // window stays open.
    EXPECT_TRUE(box.Line()->text().isEmpty());
    EXPECT_TRUE(box.TypeButton(OrgItemToDo)->isChecked());
    EXPECT_EQ(box.Folder()->currentData().toString(), QStringLiteral("\\"));
    EXPECT_TRUE(box.isVisible());
}

TEST_F(SmartBoxDialogTest, ALineWithoutATypeWordTakesTheCheckedTypeAndAnEmptyLineBeeps) {
    COrganizerSmartBoxDlg box;
    box.show();
    // With an empty line, Add refuses, beeps once through the fake desktop and adds nothing.
    EXPECT_FALSE(box.Add());
    EXPECT_EQ(m_ui.Beeps(), 1);
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), 0);

    box.TypeButton(OrgItemNote)->setChecked(true);
    QTest::keyClicks(box.Line(), QStringLiteral("groceries; milk, eggs"));
    // "groceries" names no type, so the checked Note stays as it is.
    box.OnTick();
    EXPECT_TRUE(box.TypeButton(OrgItemNote)->isChecked());
    ASSERT_TRUE(box.Add());
    EXPECT_EQ(OrgGetCurDoc()->GetItemAt(0).GetType(), OrgItemNote);
    EXPECT_EQ(OrgGetCurDoc()->GetItemAt(0).GetTitle(), QStringLiteral(" milk, eggs"));
}

TEST_F(SmartBoxDialogTest, TheMoreMenuIsTheTrayMenuWithoutMinimizingReminders) {
    COrganizerSmartBoxDlg box;
    // The caller owns the returned menu, and unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(box.BuildCommandMenu());
    QList<int> commands;
    // Each action that is not a separator carries its command id in data().
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            commands << action->data().toInt();
    EXPECT_TRUE(commands.contains(OrgCmdNewTask));
    EXPECT_TRUE(commands.contains(OrgCmdExit));
    EXPECT_FALSE(commands.contains(OrgCmdMinimizeReminders));
}

} // namespace

#include "app/ui/organizer_dlg.h"
#include "platform/fake_ui_service.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgGetCurDoc();
        doc->Clear();
        doc->SetMainFilePath(m_dir.filePath("_main_data.organizer"));
        const char* titles[] = {"Buy milk", "Call Ann", "Write report"};
        for (int i = 0; i < 3; ++i) {
            COrgItem item;
            item.CreateGuid();
            item.SetType(OrgItemToDo);
            item.SetTitle(QString::fromLatin1(titles[i]));
            item.SetFolders({QStringLiteral("\\")});
            doc->AddItem(item);
        }
    }
    void TearDown() override { OrgGetCurDoc()->Clear(); }

    QTemporaryDir m_dir;
    COrgFakeUiService m_ui;
    COrgUiServiceGuard m_guard{&m_ui};
};
} // namespace

TEST_F(MainWindowTest, TabsListsAndFolders) {
    COrganizerDlg window;
    window.show();
    EXPECT_EQ(window.CurrentTab(), 0);
    window.SwitchTab(2);
    ASSERT_NE(window.ListForTab(2), nullptr);
    EXPECT_EQ(window.ListForTab(2)->RowCountShown(), 3);

    // Ctrl+Tab cycles the tabs, wrapping round.
    window.ListForTab(2)->setFocus();
    QTest::keyClick(window.ListForTab(2), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.CurrentTab(), 3);
    window.SwitchTab(4);
    QTest::keyClick(window.ListForTab(4), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.CurrentTab(), 0);

    // A new folder under the root, named through the prompt.
    m_ui.QueueText(QStringLiteral("Projects"));
    window.Tree()->SelectPath(QStringLiteral("\\"));
    window.NewFolder();
    EXPECT_NE(OrgGetCurDoc()->Tree().FindByPath(QStringLiteral("\\Projects")), nullptr);
    EXPECT_EQ(window.CurrentFolderPath(), QStringLiteral("\\Projects"));

    // Del with nothing selected beeps.
    window.SwitchTab(2);
    window.GoToFolder(QStringLiteral("\\"));
    window.ListForTab(2)->clearSelection();
    const int beeps = m_ui.Beeps();
    window.RunCommand(32792);
    EXPECT_EQ(m_ui.Beeps(), beeps + 1);

    // Selecting an item shows it on the status line.
    window.ListForTab(2)->SelectGuid(OrgGetCurDoc()->GetItemAt(0).GetGuid());
    window.OnTick();
    EXPECT_TRUE(window.StatusLabel()->text().startsWith(QStringLiteral("Buy milk | Modified: ")));
    window.ExitProcedure();
}

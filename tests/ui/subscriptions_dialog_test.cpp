// The subscriptions manager and its edit dialog: the list is edited on a copy that OK puts in
// place, bringing the subscribed items in.
#include "links/subscriptions.h"
#include "links/ui/subscriptions_dialog.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "support/widget_find.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Returns the text of every column of one top-level row. A row that does not exist gives an empty
// list, because a null item ends the loop at once.
QStringList Row(const QTreeWidget* list, int row) {
    QStringList cells;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    for (int c = 0; item && c < list->columnCount(); ++c)
        cells << item->text(c);
    return cells;
}

// Each test gets a fresh current document with two destination folders, a saved source file
// holding two items, and the fake main window and desktop. The change recorder counts refreshes.
class SubscriptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        doc->Tree().FindOrCreatePath("\\Shared");
        doc->Tree().FindOrCreatePath("\\Work\\Team");

        // The source document's two items sit in \\Elsewhere. Once subscribed they land in the
        // destination folder instead, as the first test checks.
        COrgDocument source;
        for (const char* title : {"a1", "a2"})
            source.AddItem(COrgTestItem(OrgItemUndefined, title).In({"\\Elsewhere"}));
        m_source = m_dir.filePath("a.organizer");
        ASSERT_TRUE(source.Save(m_source));
        // This is undone in TearDown, so no later test sees the fake window.
        OrgSetMainWindow(&m_window);
    }
    void TearDown() override {
        OrgSetMainWindow(nullptr);
        OrgGetCurDoc()->Clear();
    }

    // Lists "title in folders" for each subscribed item of the current document, in store order,
    // so a test can check which items came in and where they went.
    QStringList Subscribed() const {
        QStringList titles;
        const COrgDocument* doc = OrgGetCurDoc();
        for (int i = 0; i < doc->GetItemCount(); ++i)
            if (doc->GetItemAt(i).IsSubscribed())
                titles << doc->GetItemAt(i).GetTitle() + " in " + doc->GetItemAt(i).GetFolders().join(",");
        return titles;
    }
    // The edit dialog the manager opened, filled in and confirmed.
    void FillEditor(COrgSubscriptionsDialog& dialog, const QString& title, const QString& source,
                    const QString& folder, bool active) {
        // The editor is a child of the manager, so findChild finds it while it is open.
        auto* editor = dialog.findChild<COrgSubscriptionEditDialog*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), "Edit subscription");
        Child<QLineEdit>(*editor, "title")->setText(title);
        Child<QLineEdit>(*editor, "source")->setText(source);
        auto* folders = Child<QComboBox>(*editor, "folder");
        folders->setCurrentIndex(folders->findText(folder));
        Child<QCheckBox>(*editor, "active")->setChecked(active);
        // After OK the test waits until the editor is gone from the manager's children, so the
        // next step sees the updated list.
        Click(*editor, "ok");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return dialog.findChild<COrgSubscriptionEditDialog*>() == nullptr; }));
    }

    QTemporaryDir m_dir;
    QString m_source;
    COrgSubscriptions m_subs;
    COrgFakeMainWindow m_window;
    COrgChangeRecorder m_changes;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(SubscriptionsDialogTest, AddEditDeleteChangeTheTableOnlyOnOk) {
    COrgSubscriptionsDialog dialog(&m_subs);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Subscriptions");
    QTreeWidget* list = Child<QTreeWidget>(dialog, "subscriptions");
    EXPECT_EQ(list->headerItem()->text(0), "Title");
    EXPECT_EQ(list->headerItem()->text(1), "Source file");
    EXPECT_EQ(list->headerItem()->text(2), "Destination folder");
    // The manager starts empty because m_subs has no subscriptions.
    EXPECT_EQ(list->topLevelItemCount(), 0);

    // New: the edit dialog opens with the defaults (root folder, active).
    Click(dialog, "new");
    auto* editor = dialog.findChild<COrgSubscriptionEditDialog*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Child<QComboBox>(*editor, "folder")->currentText(), "\\");
    EXPECT_TRUE(Child<QCheckBox>(*editor, "active")->isChecked());
    FillEditor(dialog, "Team", m_source, "\\Shared", true);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Row(list, 0), (QStringList{"Team", m_source, "\\Shared"}));

    Click(dialog, "new");
    // A source file that does not exist is still accepted into the list.
    FillEditor(dialog, "Other", m_dir.filePath("missing.organizer"), "\\Work\\Team", true);
    ASSERT_EQ(list->topLevelItemCount(), 2);

    // Edit: the selected row's record, changed in place.
    list->setCurrentItem(list->topLevelItem(0));
    Click(dialog, "edit");
    editor = dialog.findChild<COrgSubscriptionEditDialog*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Child<QLineEdit>(*editor, "title")->text(), "Team");
    EXPECT_EQ(Child<QComboBox>(*editor, "folder")->currentText(), "\\Shared");
    FillEditor(dialog, "Team room", m_source, "\\Work\\Team", true);
    EXPECT_EQ(Row(list, 0), (QStringList{"Team room", m_source, "\\Work\\Team"}));

    // Delete asks first; No keeps the row.
    list->setCurrentItem(list->topLevelItem(1));
    // Each queued answer replies to the next confirmation. That is why both deletes appear in
    // Messages, while only the second one removes the row.
    m_ui.QueueAnswer(OrgIdNo);
    Click(dialog, "delete");
    EXPECT_EQ(list->topLevelItemCount(), 2);
    m_ui.QueueAnswer(OrgIdYes);
    Click(dialog, "delete");
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Are you sure you want to remove Other?",
                                            "Are you sure you want to remove Other?"}));
    ASSERT_EQ(list->topLevelItemCount(), 1);

    // Nothing has changed yet outside the dialog.
    EXPECT_TRUE(m_subs.Table().isEmpty());
    EXPECT_TRUE(Subscribed().isEmpty());

    Click(dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(m_subs.Table().size(), 1);
    EXPECT_EQ(m_subs.Table()[0].title, "Team room");
    // "atonc" is the flags value for an active row. The inactive row in the next test differs only
    // by the leading 'a'.
    EXPECT_EQ(m_subs.Table()[0].flags, "atonc");
    // The two items from a.organizer arrive in the edited destination folder. Nothing comes from
    // the deleted row with the missing file.
    EXPECT_EQ(Subscribed(), (QStringList{"a1 in \\Work\\Team", "a2 in \\Work\\Team"}));
    // OK caused exactly one refresh.
    EXPECT_EQ(m_changes.Refreshes(), 1);
}

TEST_F(SubscriptionsDialogTest, DeactivatingOnOkRemovesTheItemsAndCancelDiscards) {
    COrgSubscription row;
    row.title = "Team";
    row.sourcePath = m_source;
    row.destFolder = "\\Shared";
    m_subs.SetTable({row});
    // Subscribes without the dialog, so the test starts with both items already imported.
    ASSERT_TRUE(m_subs.Refresh());
    ASSERT_EQ(Subscribed().size(), 2);

    {
        // Cancel throws the edited copy away.
        COrgSubscriptionsDialog dialog(&m_subs);
        dialog.show();
        QTreeWidget* list = Child<QTreeWidget>(dialog, "subscriptions");
        list->setCurrentItem(list->topLevelItem(0));
        m_ui.QueueAnswer(OrgIdYes);
        Click(dialog, "delete");
        EXPECT_EQ(list->topLevelItemCount(), 0);
        // reject throws the copy away: the table keeps its row and both items stay.
        dialog.reject();
        EXPECT_EQ(m_subs.Table().size(), 1);
        EXPECT_EQ(Subscribed().size(), 2);
    }

    COrgSubscriptionsDialog dialog(&m_subs);
    dialog.show();
    QTreeWidget* list = Child<QTreeWidget>(dialog, "subscriptions");
    list->setCurrentItem(list->topLevelItem(0));
    Click(dialog, "edit");
    auto* editor = dialog.findChild<COrgSubscriptionEditDialog*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Child<QCheckBox>(*editor, "active")->isChecked());
    // The row is saved with "active" unchecked. OK then keeps the row but removes its subscribed
    // items.
    FillEditor(dialog, "Team", m_source, "\\Shared", false);
    Click(dialog, "ok");
    EXPECT_EQ(m_subs.Table()[0].flags, "tonc");
    EXPECT_TRUE(Subscribed().isEmpty());
}

TEST_F(SubscriptionsDialogTest, EditWithoutSelectionDoesNothingAndHelpOpensItsPage) {
    COrgSubscriptionsDialog dialog(&m_subs);
    dialog.show();
    // With nothing selected, Edit opens no editor and Delete asks no question.
    Click(dialog, "edit");
    EXPECT_EQ(dialog.findChild<COrgSubscriptionEditDialog*>(), nullptr);
    Click(dialog, "delete");
    EXPECT_TRUE(m_ui.Messages().isEmpty());

    Click(dialog, "help");
    ASSERT_EQ(m_ui.Opened().size(), 1);
    // On failure the opened path is printed.
    EXPECT_TRUE(m_ui.Opened()[0].endsWith("/help/advanced/subscriptions.htm"))
        << m_ui.Opened()[0].toStdString();
}

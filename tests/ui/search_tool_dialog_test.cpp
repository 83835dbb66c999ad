// The search tool and the note's "Find" dialog on the offscreen platform: criteria typed into the
// window, the hits listed, the keyword panel narrowing them, a double click choosing one.
#include "finding/ui/find_text_dialog.h"
#include "finding/ui/live_filter_panel.h"
#include "finding/ui/search_tool_dialog.h"
#include "platform/fake_desktop.h"
#include "support/test_support.h"
#include "tests/finding/finding_fixture.h"
#include "views/ui/item_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh current document in a temporary folder holding two notes, two to-dos and
// a contact, with folders, keywords and one user field chosen so each search below picks a known
// subset.
class SearchToolDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        OrgTestFreshCurrentDoc(m_dir.path());
        Add(COrgTestItem(OrgItemNote, "Budget review").In({"\\Work"}).Keywords({"money", "office"}));
        Add(COrgTestItem(OrgItemNote, "Budget party").In({"\\Home"}).Keywords({"money"}));
        Add(COrgTestItem(OrgItemToDo, "Call the bank").In({"\\Work\\Bank"}).Keywords({"money"}));
        Add(COrgTestItem(OrgItemToDo, "Printer toner").In({"\\Work"}).Keywords({"office"}));
        Add(COrgTestItem(OrgItemContact, "Jan Kowalski").In({"\\Work"}).Var("[Business] Phone", "+48 600"));
    }
    // The current document is shared by every test, so it is emptied after each one.
    void TearDown() override { OrgGetCurDoc()->Clear(); }

    static QString Add(const COrgItem& item) { return OrgTestAddItem(*OrgGetCurDoc(), item); }

    // Titles of the rows the result list shows, in shown order; each guid is expected to resolve
    // to an item of the current document.
    static QStringList Listed(const COrgSearchToolDlg& dialog) {
        QStringList titles;
        for (int row = 0; row < dialog.Results()->RowCountShown(); ++row)
            titles << OrgGetCurDoc()->FindItemByGuid(dialog.Results()->GuidAt(row))->GetTitle();
        return titles;
    }

    // Chooses a field by its visible name and fills the matching text box. A missing name is a
    // fatal failure, which in a helper ends only the helper, not the calling test.
    static void SetCriterion(COrgSearchToolDlg& dialog, int index, const QString& field,
                             const QString& text) {
        QComboBox* combo = dialog.FieldCombo(index);
        const int at = combo->findText(field);
        ASSERT_GE(at, 0) << field.toStdString();
        combo->setCurrentIndex(at);
        dialog.ContainsEdit(index)->setText(text);
    }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    // Declared after m_ui, so the fake desktop exists before the guard takes its address and is
    // destroyed after the guard.
    COrgDesktopGuard m_guard{&m_ui};
};

TEST_F(SearchToolDialogTest, OpensOnTheCallersFolderAndTypeAndListsEverythingThereWithoutCriteria) {
    COrgSearchToolDlg dialog(QStringLiteral("\\Work"), OrgItemToDo);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search tool"));
    EXPECT_EQ(dialog.FolderCombo()->currentData().toString(), QStringLiteral("\\Work"));
    EXPECT_EQ(dialog.FolderCombo()->toolTip(),
              QStringLiteral("Search in selected folder and all its subfolders"));
    EXPECT_TRUE(dialog.TypeBox(OrgItemToDo)->isChecked());
    EXPECT_FALSE(dialog.TypeBox(OrgItemNote)->isChecked());
    EXPECT_EQ(dialog.FieldCombo(0)->itemText(0), QStringLiteral("any part"));
    EXPECT_EQ(dialog.FieldCombo(3)->currentText(), QStringLiteral("keywords"));

    dialog.Find();
    EXPECT_EQ(Listed(dialog), (QStringList{"Call the bank", "Printer toner"})); // the subfolder too
    EXPECT_EQ(dialog.Status()->text(), QStringLiteral("2 items found"));

    // Another folder and every type.
    dialog.FolderCombo()->setCurrentIndex(0);
    // Checks every type from OrgItemTask to OrgItemContact by value; with the first folder entry
    // all five items are found.
    for (int type = OrgItemTask; type <= OrgItemContact; ++type)
        dialog.TypeBox(type)->setChecked(true);
    dialog.Find();
    EXPECT_EQ(Listed(dialog).size(), 5);
    EXPECT_EQ(dialog.Status()->text(), QStringLiteral("5 items found"));
}

TEST_F(SearchToolDialogTest, CriteriaCombineByTheChosenRule) {
    // No folder and type 0: the hits below include notes, to-dos and the contact, so all of those
    // types are searched.
    COrgSearchToolDlg dialog(QString(), 0);
    dialog.show();
    SetCriterion(dialog, 0, QStringLiteral("title"), QStringLiteral("budget"));
    SetCriterion(dialog, 1, QStringLiteral("keywords"), QStringLiteral("OFFICE"));
    // By the default rule both criteria must hold; matching ignores case, since "budget" and
    // "OFFICE" find "Budget review".
    dialog.Find();
    EXPECT_EQ(Listed(dialog), QStringList{"Budget review"});

    // Either criterion now suffices: the two budget notes match by title and the toner to-do by
    // keyword.
    dialog.AnyButton()->setChecked(true);
    dialog.Find();
    EXPECT_EQ(Listed(dialog), (QStringList{"Budget review", "Budget party", "Printer toner"}));

    // "any part" reaches a value only a user field holds.
    dialog.ContainsEdit(0)->clear();
    // Criterion 0 is now empty and, though any criterion may match, it does not match everything:
    // only the contact is found.
    SetCriterion(dialog, 1, QStringLiteral("any part"), QStringLiteral("+48"));
    dialog.Find();
    EXPECT_EQ(Listed(dialog), QStringList{"Jan Kowalski"});

    SetCriterion(dialog, 1, QStringLiteral("title"), QStringLiteral("nothing of the kind"));
    dialog.Find();
    // A search with no hits still updates the status, with the count 0.
    EXPECT_EQ(dialog.Results()->RowCountShown(), 0);
    EXPECT_EQ(dialog.Status()->text(), QStringLiteral("0 items found"));
}

TEST_F(SearchToolDialogTest, TheFieldListsFollowTheCheckedTypes) {
    COrgSearchToolDlg dialog(QString(), OrgItemNote);
    // Criterion 4 is set first so the test can see whether its choice survives the rebuilt field
    // lists; the dialog need not be shown for them to change.
    SetCriterion(dialog, 4, QStringLiteral("title"), QString());
    const auto offers = [&](const char* field) { return dialog.FieldCombo(0)->findText(field) >= 0; };
    // The user field belongs to the contact, so it is offered only while the contact type is
    // checked.
    EXPECT_FALSE(offers("[Business] Phone"));
    dialog.TypeBox(OrgItemContact)->setChecked(true);
    EXPECT_TRUE(offers("[Business] Phone"));
    // A choice the new list still offers stays.
    EXPECT_EQ(dialog.FieldCombo(4)->currentText(), QStringLiteral("title"));
    dialog.TypeBox(OrgItemContact)->setChecked(false);
    EXPECT_FALSE(offers("[Business] Phone"));
}

TEST_F(SearchToolDialogTest, TheKeywordPanelNarrowsTheHits) {
    COrgSearchToolDlg dialog(QString(), 0);
    dialog.show();
    // The panel's widgets are reached by their object names.
    auto* on = dialog.KeywordPanel()->findChild<QCheckBox*>(QStringLiteral("filterKeywordsOn"));
    auto* list = dialog.KeywordPanel()->findChild<QListWidget*>(QStringLiteral("filterKeywords"));
    ASSERT_NE(on, nullptr);
    ASSERT_NE(list, nullptr);
    // The search tool's panel has no text filter of its own.
    EXPECT_FALSE(dialog.KeywordPanel()->findChild<QLineEdit*>(QStringLiteral("filterText"))->isVisible());

    on->setChecked(true);
    // Items are matched by prefix, so a label may carry more after the keyword; exactly one must
    // match, and the list size is printed if not.
    const QList<QListWidgetItem*> office = list->findItems(QStringLiteral("office"), Qt::MatchStartsWith);
    ASSERT_EQ(office.size(), 1) << list->count();
    office.first()->setSelected(true);
    dialog.Find();
    // Only the two items carrying the office keyword remain.
    EXPECT_EQ(Listed(dialog), (QStringList{"Budget review", "Printer toner"}));
}

TEST_F(SearchToolDialogTest, ADoubleClickedHitIsHandedToTheCaller) {
    COrgSearchToolDlg dialog(QString(), OrgItemNote);
    dialog.show();
    SetCriterion(dialog, 0, QStringLiteral("any part"), QStringLiteral("party"));
    dialog.Find();
    ASSERT_EQ(dialog.Results()->RowCountShown(), 1);
    const QString guid = dialog.Results()->GuidAt(0);
    COrgItemListView* list = dialog.Results();
    // Aims at the centre of row 0's first cell, clicks once and then double-clicks; the double
    // click must store that row's guid in ChosenGuid and accept the dialog.
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.ChosenGuid(), guid);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FindTextDialogTest, SelectsAsYouTypeThenForwardAndKeepsTheTextForNextTime) {
    // LastSearch is static, so it is emptied before and after the test to leave other tests
    // unaffected.
    COrgFindText::SetLastSearch(QString());
    QTextEdit note;
    note.setPlainText(QStringLiteral("Milk, bread.\nMore milk; MILK again."));
    {
        COrgFindTextDlg find(&note);
        EXPECT_EQ(find.windowTitle(), QStringLiteral("Find"));
        find.SearchEdit()->setText(QStringLiteral("milk"));
        // OnTick is called directly to run the search as typed; it starts at the beginning and
        // ignores case, so "Milk" at 0 is selected.
        find.OnTick();
        EXPECT_EQ(note.textCursor().selectionStart(), 0);
        EXPECT_EQ(note.textCursor().selectedText(), QStringLiteral("Milk"));
        ASSERT_TRUE(find.Next());
        // "Milk, bread." is 12 characters, the newline 1 more and "More " 5 more, so the second
        // match starts at 18.
        EXPECT_EQ(note.textCursor().selectionStart(), 18);
        ASSERT_TRUE(find.Next());
        EXPECT_EQ(note.textCursor().selectedText(), QStringLiteral("MILK"));
        EXPECT_FALSE(find.Next()); // nothing further: the selection stays
        EXPECT_EQ(note.textCursor().selectedText(), QStringLiteral("MILK"));
        // A changed text searches from the start again.
        find.SearchEdit()->setText(QStringLiteral("bread"));
        find.OnTick();
        // "bread" follows "Milk, ", so it starts at 6.
        EXPECT_EQ(note.textCursor().selectionStart(), 6);
        QTest::keyClick(find.SearchEdit(), Qt::Key_Tab); // away from the edit, so Enter is not "Next"
        // The OK button is found by its text and clicked.
        for (QPushButton* button : find.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
        EXPECT_EQ(find.result(), QDialog::Accepted);
    }
    EXPECT_EQ(COrgFindText::LastSearch(), QStringLiteral("bread"));
    // A new dialog opens with the kept text already selected, so typing replaces it.
    COrgFindTextDlg again(&note);
    EXPECT_EQ(again.SearchEdit()->text(), QStringLiteral("bread"));
    EXPECT_EQ(again.SearchEdit()->selectedText(), QStringLiteral("bread"));
    COrgFindText::SetLastSearch(QString());
}

} // namespace

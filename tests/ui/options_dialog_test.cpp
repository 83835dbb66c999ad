/*
 * Tests the options sheet against an options file that each test starts from, written in a
 * temporary directory: the General page shows the stored values, OK writes them back, Cancel
 * writes nothing, and the date-format menus, preview labels and properties button act on their own
 * edits. The fixture points the options store at that file, resets the store and fixes the clock,
 * so every formatted date in an expected text is a constant. TearDown undoes all three, so later
 * tests get the normal store and clock again. FileValues reads the file through a store of its
 * own, so checks see what reached the disk.
 */
#include "app/ui/options_dialog.h"
#include "base/date_text.h"
#include "base/options.h"
#include "store/document.h"
#include "store/ui/lifecycle_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures show texts, not their UTF-16 units.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {
// The clock every preview label and menu entry formats while a test runs; expected texts below are
// this moment formatted with a pattern.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30));

// Other keys and another section, which the dialog must leave as they are.
const QByteArray kStoredFile = "[Other]\r\n"
                               "keep=me\r\n"
                               "[Options]\r\n"
                               "org_opt_b_start_minimized=1\r\n"
                               "ORG_OPT_B_PRIORITY_AS_PERCENTS=Yes\r\n"
                               "org_opt_b_group_reminders=2\r\n"
                               "org_opt_s_longdate=%Y-%m-%d\r\n"
                               "org_opt_n_usg_cnt=7\r\n";

class OptionsDialogTest : public ::testing::Test {
protected:
    // The file is written before the store is pointed at it, and the reset comes after the path is
    // set, so the store the tests see starts from this file and not from what an earlier test
    // left.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("org_options.ini"));
        ASSERT_TRUE(OrgWriteFileBytes(m_path, kStoredFile));
        OrgSetOptionsFileForTests(m_path);
        OrgResetOptionsForTests();
        OrgSetNowForTests([] { return kNow; });
    }
    // The clock hook, the file path and the store are all undone, so no later test reads this
    // temporary file or the fixed time.
    void TearDown() override {
        OrgSetNowForTests({});
        OrgSetOptionsFileForTests(QString());
        OrgResetOptionsForTests();
    }

    // The values of the options file as a fresh store reads them.
    QMap<QString, QString> FileValues() const {
        // A separate store, not the process-wide one, so an equal map proves the values were saved
        // and not only held in memory.
        COrgOptions fromFile;
        fromFile.LoadFromFile(m_path, true);
        return fromFile.GetMap();
    }

    // The menu's entries, separators left out.
    static QList<QAction*> Entries(QMenu* menu) {
        QList<QAction*> entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries.append(action);
        return entries;
    }
    // The match needs the pattern followed by a tab, so "%Y" finds the single field and not the
    // ready format whose text begins "%Y-%m-%d\t...".
    static QAction* EntryFor(QMenu* menu, const QString& pattern) {
        for (QAction* action : Entries(menu))
            if (action->text().startsWith(pattern + QLatin1Char('\t')))
                return action;
        return nullptr;
    }

    QTemporaryDir m_dir;
    QString m_path;
};
} // namespace

// The stored file sets some keys in odd forms; each case says how the page reads them, and keys
// the file lacks fall back to their defaults.
TEST_F(OptionsDialogTest, ShowsTheStoredValues) {
    COrgOptionsSheet sheet;
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Zumbrel :: Options"));
    ASSERT_EQ(sheet.Tabs()->count(), 1);
    EXPECT_EQ(sheet.Tabs()->tabText(0), QStringLiteral("General"));
    COrgOptionsPageGeneral* page = sheet.GeneralPage();

    struct SCase {
        QString key;
        const char* label;
        bool checked;
    };
    const SCase cases[] = {
        {kOrgOptStartMinimized, "Always start minimized", true},
        {kOrgOptDontShowAdvisor, "Don't show 'Advisor' at startup", false},
        {kOrgOptCompletedAsPercents, "'Completed' as percents", false},
        {kOrgOptPriorityAsPercents, "'Priority' as percents", true}, // "Yes", key in upper case
        // Missing from the file: its default is on.
        {kOrgOptShowRemindersByDefault,
         "Reminders should be turned on by default (when a new task is created)", true},
        {kOrgOptGroupReminders, "Group reminders (in one window)", false}, // "2" is not true
        {kOrgOptShowBkgImagesOnLists, "Show background images on lists (takes effect after restart)", false},
    };
    for (const SCase& c : cases) {
        QCheckBox* box = page->CheckBox(c.key);
        ASSERT_NE(box, nullptr) << c.key.toStdString();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(box->isChecked(), c.checked) << c.key.toStdString();
    }
    // The long format comes from the file; the file has no short-format key, so that edit starts
    // empty.
    EXPECT_EQ(page->DateEdit(true)->text(), QStringLiteral("%Y-%m-%d"));
    EXPECT_EQ(page->DateEdit(false)->text(), QString());
    EXPECT_EQ(page->DateMenuButton(true)->text(), QStringLiteral(">>"));
    EXPECT_EQ(page->DateMenuButton(false)->text(), QStringLiteral(">>"));
    EXPECT_EQ(page->DocumentPropertiesButton()->text(),
              QStringLiteral("Document properties (password, fields etc.)"));
}

// Keys read as "Yes" or "2" come back as "1" or "0", the usage count the page does not show stays
// "7", and one accept raises the change count by exactly one.
TEST_F(OptionsDialogTest, OkWritesEveryBoxAsOneOrZeroAndRaisesTheChangeCount) {
    const int changesBefore = OrgGetOptionsChangeCount();
    COrgOptionsSheet sheet;
    COrgOptionsPageGeneral* page = sheet.GeneralPage();
    page->CheckBox(kOrgOptStartMinimized)->setChecked(false);
    page->CheckBox(kOrgOptCompletedAsPercents)->setChecked(true);
    page->DateEdit(false)->setText(QStringLiteral("%d.%m."));
    sheet.accept();

    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(OrgGetOptionsChangeCount(), changesBefore + 1);

    const QMap<QString, QString> expected = {
        {kOrgOptStartMinimized, "0"},         {kOrgOptDontShowAdvisor, "0"},
        {kOrgOptCompletedAsPercents, "1"},    {kOrgOptPriorityAsPercents, "1"},
        {kOrgOptShowRemindersByDefault, "1"}, {kOrgOptGroupReminders, "0"},
        {kOrgOptShowBkgImagesOnLists, "0"},   {kOrgOptLongDate, "%Y-%m-%d"},
        {kOrgOptShortDate, "%d.%m."},         {kOrgOptUsageCount, "7"},
    };
    EXPECT_EQ(FileValues(), expected);
    // The process-wide store holds the same, and the file's other section is still there.
    EXPECT_EQ(OrgGetOptions().GetMap(), expected);
    // The raw bytes are needed here, because the maps above hold only the Options section's keys.
    const QByteArray bytes = OrgReadFileBytes(m_path);
    EXPECT_TRUE(bytes.contains("[Other]")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("keep=me")) << bytes.constData();
}

// Both values are stored after the sheet was built; finding them in the file after OK shows the
// sheet writes its own keys into the current store instead of saving a copy taken when it opened.
TEST_F(OptionsDialogTest, OkKeepsWhatTheProgramStoredWhileTheSheetWasOpen) {
    COrgOptionsSheet sheet;
    // The main window's timer keeps running under the modal sheet.
    OrgGetOptions().SetInt(kOrgOptUsageCount, 8);
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, QStringLiteral("/data/_main_data.organizer"));
    sheet.GeneralPage()->CheckBox(kOrgOptDontShowAdvisor)->setChecked(true);
    sheet.accept();

    const QMap<QString, QString> values = FileValues();
    EXPECT_EQ(values.value(kOrgOptUsageCount), QStringLiteral("8"));
    EXPECT_EQ(values.value(kOrgOptLastOpenDocMainFile), QStringLiteral("/data/_main_data.organizer"));
    EXPECT_EQ(values.value(kOrgOptDontShowAdvisor), QStringLiteral("1"));
}

// Escape rejects and hides the sheet; the file must match its starting bytes exactly, so the sheet
// did not rewrite it even with the same values.
TEST_F(OptionsDialogTest, CancelChangesNothing) {
    const int changesBefore = OrgGetOptionsChangeCount();
    const QMap<QString, QString> before = OrgGetOptions().GetMap();
    {
        COrgOptionsSheet sheet;
        sheet.show();
        sheet.GeneralPage()->CheckBox(kOrgOptStartMinimized)->setChecked(false);
        sheet.GeneralPage()->DateEdit(true)->clear();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        EXPECT_FALSE(sheet.isVisible());
    }
    EXPECT_EQ(OrgReadFileBytes(m_path), kStoredFile);
    EXPECT_EQ(OrgGetOptions().GetMap(), before);
    EXPECT_EQ(OrgGetOptionsChangeCount(), changesBefore);
}

TEST_F(OptionsDialogTest, DateFormatMenuListsClearReadyFormatsAndFields) {
    COrgOptionsSheet sheet;
    for (const bool longFormat : {true, false}) {
        std::unique_ptr<QMenu> menu(sheet.GeneralPage()->CreateDateFormatMenu(longFormat));
        const QList<QAction*> entries = Entries(menu.get());
        // One clear entry, then 11 ready formats and 8 single fields, with separators left out by
        // Entries.
        ASSERT_EQ(entries.size(), 1 + 11 + 8);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("clear (system default)"));
        // Every other entry: the pattern, a tab, now formatted with the pattern.
        for (qsizetype i = 1; i < entries.size(); ++i) {
            const QString text = entries[i]->text();
            // The pattern is recovered from the entry's text, and the check then rebuilds the
            // whole text from it, so the sample after the tab must be the fixed time formatted
            // with that same pattern.
            const QString pattern = OrgDateFormatFromMenuText(text);
            EXPECT_EQ(text, pattern + QLatin1Char('\t') +
                                OrgFormatDateTimePattern(COrgDateTime::FromQDateTime(kNow), pattern));
        }
        EXPECT_EQ(entries[1]->text(), QStringLiteral("%Y-%m-%d\t2024-03-05"));
        // The list ends with a single field, not a ready format.
        EXPECT_EQ(entries.last()->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("%A"));
    }
}

TEST_F(OptionsDialogTest, DateFormatMenuEntriesChangeTheirOwnEdit) {
    COrgOptionsSheet sheet;
    COrgOptionsPageGeneral* page = sheet.GeneralPage();
    QLineEdit* shortEdit = page->DateEdit(false);
    QLineEdit* longEdit = page->DateEdit(true);
    std::unique_ptr<QMenu> menu(page->CreateDateFormatMenu(false));

    struct SCase {
        const char* before;
        int caret;
        const char* entry; // pattern, or null for "clear"
        const char* after;
    };
    const SCase cases[] = {
        {"%d.%m.", 3, "%Y-%b-%d %A", "%Y-%b-%d %A"}, // a ready format replaces the text
        {"%d.%m.", 3, "%Y", "%d.%Y%m."},             // a single field goes in at the caret
        {"%d.", 0, "%a", "%a%d."},
        {"", 0, "%B", "%B"},
        {"%d.%m.", 3, nullptr, ""}, // clear: the built-in default
    };
    // The caret is set after the text, since setting the text moves it to the end; with "%d.%m."
    // and caret 3, "%Y" goes between "%d." and "%m.".
    for (const SCase& c : cases) {
        shortEdit->setText(QString::fromLatin1(c.before));
        shortEdit->setCursorPosition(c.caret);
        QAction* action =
            c.entry ? EntryFor(menu.get(), QString::fromLatin1(c.entry)) : Entries(menu.get())[0];
        ASSERT_NE(action, nullptr) << c.entry;
        action->trigger();
        EXPECT_EQ(shortEdit->text(), QString::fromLatin1(c.after)) << (c.entry ? c.entry : "clear");
    }
    // The long format's edit was never touched.
    EXPECT_EQ(longEdit->text(), QStringLiteral("%Y-%m-%d"));
}

TEST_F(OptionsDialogTest, PreviewFollowsTheEditsOnTheTimer) {
    COrgOptionsSheet sheet;
    sheet.show();
    COrgOptionsPageGeneral* page = sheet.GeneralPage();
    // The preview is refreshed by a repeating timer while the sheet is shown, not on each
    // keystroke.
    EXPECT_EQ(page->PreviewTimer()->interval(), 300);
    EXPECT_TRUE(page->PreviewTimer()->isActive());
    EXPECT_EQ(page->Preview(true)->text(), QStringLiteral("Preview: 2024-03-05"));

    // The labels do not change when the text is set; QTRY keeps running the event loop for up to
    // 2000 ms until a timer run has updated them.
    page->DateEdit(true)->setText(QStringLiteral("%d/%m/%Y"));
    page->DateEdit(false)->clear();
    QTRY_COMPARE_WITH_TIMEOUT(page->Preview(true)->text(), QStringLiteral("Preview: 05/03/2024"), 2000);
    // An empty edit previews the built-in default.
    EXPECT_EQ(page->Preview(false)->text(),
              QStringLiteral("Preview: ") +
                  OrgFormatDateTimePattern(COrgDateTime::FromQDateTime(kNow), kOrgDefaultShortDateFormat));
    // Rejecting the sheet stops the timer, so nothing formats previews for a closed sheet.
    sheet.reject();
    EXPECT_FALSE(page->PreviewTimer()->isActive());
}

// A current document is created in the temporary directory first, and cleared at the end so the
// next test starts without one.
TEST_F(OptionsDialogTest, DocumentPropertiesButtonOpensTheDatabaseProperties) {
    COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
    COrgOptionsSheet sheet;
    sheet.show();
    bool opened = false;
    // The properties dialog runs modally inside click(), so this zero-delay timer fires within its
    // event loop, finds it as the active modal widget and rejects it; click() returns only
    // afterwards, which is why opened can be checked right after.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<COrgDatabasePropertiesDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    sheet.GeneralPage()->DocumentPropertiesButton()->click();
    EXPECT_TRUE(opened);
    doc->Clear();
}

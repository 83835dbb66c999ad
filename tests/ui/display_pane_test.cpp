/*
 * Drives the item display pane over a document whose \Work folder holds two notes, a contact, a
 * task and a user-defined Budget column saved for tasks only. Tests show items, click tabs, type,
 * select text and trigger formatting commands, then read what the pane wrote back into the stored
 * items, the trace lines it emitted and the advice line. Write-back happens when another item is
 * shown or when focus leaves the note, and only when something changed, so a note that was merely
 * viewed keeps its bytes and its modification time. The pane's clock is the fixture's now, so
 * advice timing is stepped by hand through AdviceTick.
 */
#include "base/trace.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "richtext/rtf_document.h"
#include "store/document.h"
#include "store/undo_log.h"
#include "support/item_builder.h"
#include "views/columns.h"
#include "views/ui/display_pane.h"
#include <QApplication>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// As an older version wrote it: blanks and a trailing NUL a regenerated body would not have.
const QByteArray kFirstBody =
    QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 first  \\b note\\b0\\par}\r\n") +
    QByteArray(1, '\0');
// Plain text rather than RTF, so a second note can be compared byte for byte after being shown and
// left.
const QByteArray kSecondBody = "second note";
// Every item is added with this fixed modification time, so a test can tell whether a write-back
// touched an item by comparing against it.
const COrgDateTime kOld = COrgDateTime::FromFields(2003, 4, 5, 6, 7, 8);

class DisplayPaneTest : public ::testing::Test {
protected:
    // Registers the fake main window first, so the pane and the column code see \Work as the
    // current folder.
    void SetUp() override {
        OrgSetMainWindow(&window);
        window.m_folder = QStringLiteral("\\Work");
        doc.Tree().FindOrCreatePath(QStringLiteral("\\Work"));
        const COrgColumnList budget = {
            COrgColumnDef(QStringLiteral("Budget"), QStringLiteral("Budget"), 100, true)};
        // The Budget column is saved for tasks in \Work only, so the task gets an 'Edit values'
        // view while the notes in the same folder get none.
        ASSERT_TRUE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\Work"), OrgItemTask, budget, &doc));
        first = Add(OrgItemNote, "First", kFirstBody);
        second = Add(OrgItemNote, "Second", kSecondBody);
        contact = Add(OrgItemContact, "Bob", QByteArray());
        task = Add(OrgItemTask, "Plan", QByteArray());
        // Nick is a contact field and Budget the user column saved above; both are set before the
        // pane sees any item.
        Stored(contact)->Vars().SetString(QStringLiteral("Nick"), QStringLiteral("Bobby"));
        Stored(task)->Vars().SetString(QStringLiteral("Budget"), QStringLiteral("100"));

        // From here on the pane reads time only through this lambda, so advice timing follows the
        // now the test sets, not the wall clock.
        pane.SetDocument(&doc);
        pane.SetClock([this] { return now; });
        pane.resize(500, 400);
        // Collects every trace line so tests can compare the exact sequence the pane emits during
        // a write-back.
        OrgSetTraceListener([this](const QString& line) { trace << line; });
    }
    void TearDown() override {
        OrgSetTraceListener({});
        // Reversed in TearDown so no listener or main-window pointer outlives the fixture that
        // owns them.
        OrgSetMainWindow(nullptr);
    }

    QString Add(int type, const char* title, const QByteArray& body) {
        // Files each item in \Work with kOld as its modification time and returns its guid, which
        // is how tests refer to it afterwards.
        return doc.AddItem(COrgTestItem(type, title).In({"\\Work"}).Body(body).Modified(kOld)).GetGuid();
    }
    COrgItem* Stored(const QString& guid) { return doc.FindItemByGuid(guid); }

    void ClickTab(int index) {
        QTabBar* tabs = pane.Tabs();
        // Clicks the middle of the tab, so the pane's own tab-change handling runs, including its
        // refusal of tabs unavailable for the current item.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Puts the anchor at from and the cursor at to; equal values just place the cursor, and the
    // pane then reports the format at that point.
    void SelectText(int from, int to) {
        QTextCursor cursor = pane.NoteEdit()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        pane.NoteEdit()->setTextCursor(cursor);
    }
    // Reads the checked state of the pane's action for a command id, which follows the format at
    // the current selection.
    bool Checked(int command) { return pane.Command(command)->isChecked(); }

    // The guard is declared after ui, so it is destroyed before ui is.
    COrgFakeDesktop ui;
    COrgDesktopGuard guard{&ui};
    COrgFakeMainWindow window;
    COrgDocument doc;
    QString first, second, contact, task;
    // An arbitrary starting time for the pane's clock; only offsets from it matter.
    qint64 now = 1'000'000;
    QStringList trace;
    // Declared last, so it is destroyed first, while the document, window and desktop it refers to
    // still exist.
    COrgDisplayingItemDlg pane;
};

TEST_F(DisplayPaneTest, WithoutAnItemTheCaptionSaysSoAndTheValueTabsAreUnavailable) {
    pane.show();
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("no item selected."));
    pane.DisplayItemByGuid(first);
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("Note"));
    pane.DisplayItem(nullptr);
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("no item selected."));
    EXPECT_FALSE(pane.IsModeAvailable(OrgPaneModeEditValues));
    EXPECT_FALSE(pane.IsModeAvailable(OrgPaneModeShowValues));
    EXPECT_TRUE(pane.NoteEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(pane.NoteEdit()->isReadOnly());
    EXPECT_FALSE(pane.FormatBar()->isEnabled());

    // With no item even 'Show values' is refused: the mode stays on the note, the tab bar snaps
    // back to index 0 and the short advice appears.
    ClickTab(2);
    EXPECT_EQ(pane.GetMode(), OrgPaneModeNote);
    EXPECT_EQ(pane.Tabs()->currentIndex(), 0);
    EXPECT_EQ(pane.AdviceLine()->text(), QStringLiteral("Tab unavailable in this view"));
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("no item selected."));
}

TEST_F(DisplayPaneTest, EditValuesOnANoteWithoutUserFieldsFallsBackWithBothAdvices) {
    pane.show();
    pane.DisplayItemByGuid(first);
    ClickTab(1);
    // The full advice goes to the advice line's tooltip and to the main window's advisor, while
    // the line itself shows only the short text; the advice timer starts for the blink.
    const QString advice = QStringLiteral("Tab 'Edit values' is not available in this view or nothing is "
                                          "selected. Some tabs are only available in 'Contacts' view.");
    EXPECT_EQ(pane.GetMode(), OrgPaneModeNote);
    EXPECT_EQ(pane.Tabs()->currentIndex(), 0);
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("Note"));
    EXPECT_TRUE(pane.NoteEdit()->isVisible());
    EXPECT_FALSE(pane.ValuesList()->isVisible());
    EXPECT_EQ(pane.AdviceLine()->text(), QStringLiteral("Tab unavailable in this view"));
    EXPECT_EQ(pane.AdviceLine()->toolTip(), advice);
    ASSERT_FALSE(window.m_advisorTexts.isEmpty());
    EXPECT_EQ(window.m_advisorTexts.last(), advice);
    EXPECT_TRUE(pane.AdviceTimer()->isActive());

    // "Show values" is there for every item.
    ClickTab(2);
    EXPECT_EQ(pane.GetMode(), OrgPaneModeShowValues);
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("Show values"));
    EXPECT_TRUE(pane.Overview()->isVisible());
    EXPECT_TRUE(pane.Overview()->toPlainText().contains(QStringLiteral("First")));
    EXPECT_EQ(pane.AdviceLine()->text(), QString());
}

TEST_F(DisplayPaneTest, TypingInTheNoteThenShowingAnotherItemWritesTheNoteFirst) {
    // Recorded so the test can check that a write-back adds no undo entry.
    const int undoEntries = OrgUndoLog().GetCount();
    QSignalSpy written(&pane, &COrgDisplayingItemDlg::ItemWrittenBack);
    pane.DisplayItemByGuid(first);
    QTest::keyClicks(pane.NoteEdit(), QStringLiteral("added "));
    // Cleared after typing, so the checks below see only the lines produced by switching items.
    trace.clear();

    pane.DisplayItemByGuid(second);
    // The cursor starts at position 0 after an item is shown, so 'added ' lands in front; the
    // double blank of the stored RTF survives into the plain text.
    EXPECT_EQ(Stored(first)->GetPlainText(), QStringLiteral("added first  note"));
    EXPECT_NE(Stored(first)->GetModified(), kOld);
    EXPECT_EQ(Stored(second)->GetBody().ToByteArray(), kSecondBody);
    EXPECT_EQ(pane.NoteEdit()->toPlainText(), QStringLiteral("second note"));
    EXPECT_EQ(pane.CurrentItem()->GetGuid(), second);
    EXPECT_TRUE(trace.contains(QStringLiteral("COrgDisplayingItemDlg::UpdateCurItemInMainTable")));
    // The write-back traces the method name and then the reason; here the note editor's modified
    // flag.
    EXPECT_TRUE(trace.contains(QStringLiteral("modified because:m_cRichEditContents.GetModify()")));
    // ItemWrittenBack fires once, carrying the guid of the item that was written, not the one now
    // shown.
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.at(0).at(0).toString(), first);
    EXPECT_EQ(OrgUndoLog().GetCount(), undoEntries);

    // The bold word kept its format through the edit.
    const COrgRichDocument saved = OrgRtfToRichDocument(Stored(first)->GetBody().ToByteArray());
    // The edit was plain typing at the start, so the first run holds the typed text plus 'first'
    // and the second run is the bold 'note'.
    ASSERT_EQ(saved.paragraphs.size(), 1u);
    ASSERT_GE(saved.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(saved.paragraphs[0].runs[1].text, QStringLiteral("note"));
    EXPECT_TRUE(saved.paragraphs[0].runs[1].format.bold);
}

TEST_F(DisplayPaneTest, CtrlFInTheNoteAsksForTheFindDialogOverTheNote) {
    pane.show();
    pane.DisplayItemByGuid(second);
    QList<QTextEdit*> asked;
    QObject::connect(&pane, &COrgDisplayingItemDlg::FindRequested, [&](QTextEdit* note) { asked << note; });
    // The key belongs to the note; offscreen windows never become active, so the action is run.
    QAction* action = pane.findChild<QAction*>(QStringLiteral("findInNote"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::Find));
    // The action is attached to the note editor, so its shortcut applies where the note has focus,
    // and it reports the editor it belongs to.
    EXPECT_TRUE(pane.NoteEdit()->actions().contains(action));
    action->trigger();
    EXPECT_EQ(asked, QList<QTextEdit*>{pane.NoteEdit()});
}

TEST_F(DisplayPaneTest, ShowingTheSameItemAgainShowsItsEdits) {
    pane.DisplayItemByGuid(second);
    QTest::keyClicks(pane.NoteEdit(), QStringLiteral("my "));
    pane.DisplayItemByGuid(second); // a list refresh selects it again
    // Showing the same item again keeps the unsaved text instead of reloading the stored body, and
    // the cursor returns to the start, which is why the next typing lands before 'my '.
    EXPECT_EQ(pane.NoteEdit()->toPlainText(), QStringLiteral("my second note"));
    QTest::keyClicks(pane.NoteEdit(), QStringLiteral("new "));
    pane.DisplayItemByGuid(first);
    EXPECT_EQ(Stored(second)->GetPlainText(), QStringLiteral("new my second note"));
}

TEST_F(DisplayPaneTest, ANoteOnlyLookedAtKeepsItsExactBytes) {
    pane.show();
    pane.DisplayItemByGuid(first);
    // Selecting text and switching tabs back and forth change nothing, so leaving the item must
    // neither rewrite the body nor move its modification time.
    SelectText(2, 9);
    ClickTab(2);
    ClickTab(0);
    trace.clear();
    pane.DisplayItemByGuid(second);
    EXPECT_EQ(Stored(first)->GetBody().ToByteArray(), kFirstBody);
    EXPECT_EQ(Stored(first)->GetModified(), kOld);
    // With nothing changed the trace has exactly two lines: the method name and 'not modified'.
    EXPECT_EQ(trace, QStringList({"COrgDisplayingItemDlg::UpdateCurItemInMainTable", "not modified"}));
}

TEST_F(DisplayPaneTest, FormattingCommandsHaveTheirToolTipsAndFollowTheSelection) {
    const std::pair<int, const char*> commands[] = {
        {OrgPaneCmdBold, "Bold (Ctrl+B)"},
        {OrgPaneCmdItalic, "Italic (Ctrl+I)"},
        {OrgPaneCmdUnderline, "Underline (Ctrl+U)"},
        {OrgPaneCmdTextColor, "Change text color"},
        {OrgPaneCmdAlignLeft, "Align left (Ctrl+L)"},
        {OrgPaneCmdAlignCenter, "Align center (Ctrl+E)"},
        {OrgPaneCmdAlignRight, "Align right (Ctrl+R)"},
        {OrgPaneCmdCut, "Cut (Ctrl+X)"},
        {OrgPaneCmdCopy, "Copy (Ctrl+C)"},
        {OrgPaneCmdPaste, "Paste (Ctrl+V)"},
        {OrgPaneCmdRemoveFormatting, "Remove formatting"},
    };
    QList<int> order;
    // Separators are skipped; each real action carries its command id in data(), which must follow
    // the order of the table above.
    for (QAction* action : pane.FormatBar()->actions()) {
        if (!action->isSeparator())
            order << action->data().toInt();
    }
    ASSERT_EQ(order.size(), static_cast<qsizetype>(std::size(commands)));
    for (size_t i = 0; i < std::size(commands); ++i) {
        EXPECT_EQ(order[static_cast<qsizetype>(i)], commands[i].first);
        EXPECT_EQ(pane.Command(commands[i].first)->toolTip(), QString::fromLatin1(commands[i].second));
    }

    pane.DisplayItemByGuid(first); // "first  note": "note" is bold
    EXPECT_TRUE(pane.FormatBar()->isEnabled());
    // In 'first  note' 'f' is at 0, the blanks at 5 and 6, and 'note' spans 7 to 10. A bare cursor
    // at 8 follows the bold 'n', so Bold is checked; at 1 it follows 'f', so Bold is not.
    SelectText(8, 8);
    EXPECT_TRUE(Checked(OrgPaneCmdBold));
    SelectText(1, 1);
    EXPECT_FALSE(Checked(OrgPaneCmdBold));
    EXPECT_TRUE(Checked(OrgPaneCmdAlignLeft));
    SelectText(7, 11);
    EXPECT_TRUE(Checked(OrgPaneCmdBold));
    SelectText(0, 11); // partly bold: the button is up, and pressing it makes all of it bold
    EXPECT_FALSE(Checked(OrgPaneCmdBold));
    // Bold, italic, centring and the green colour are all applied to the whole text, so the saved
    // body comes back as one centred paragraph with a single run.
    pane.Command(OrgPaneCmdBold)->trigger();
    EXPECT_TRUE(Checked(OrgPaneCmdBold));
    pane.Command(OrgPaneCmdItalic)->trigger();
    EXPECT_TRUE(Checked(OrgPaneCmdItalic));
    pane.Command(OrgPaneCmdAlignCenter)->trigger();
    EXPECT_TRUE(Checked(OrgPaneCmdAlignCenter));
    EXPECT_FALSE(Checked(OrgPaneCmdAlignLeft));
    // The chooser is replaced by a lambda returning RGB (0,128,0), so no colour dialog opens; it
    // is stored as 0x008000.
    pane.SetColorChooser([](const QColor&) { return std::optional<QColor>(QColor(0, 128, 0)); });
    pane.Command(OrgPaneCmdTextColor)->trigger();

    // Called directly rather than by switching items; it returns Written because the note was
    // changed.
    EXPECT_EQ(pane.UpdateCurItemInMainTable(), EOrgPaneUpdate::Written);
    const COrgRichDocument saved = OrgRtfToRichDocument(Stored(first)->GetBody().ToByteArray());
    ASSERT_EQ(saved.paragraphs.size(), 1u);
    EXPECT_EQ(saved.paragraphs[0].align, EOrgRichAlign::Center);
    ASSERT_EQ(saved.paragraphs[0].runs.size(), 1u);
    const COrgRichCharFormat& format = saved.paragraphs[0].runs[0].format;
    EXPECT_TRUE(format.bold);
    EXPECT_TRUE(format.italic);
    EXPECT_TRUE(format.hasColor);
    EXPECT_EQ(format.color, 0x008000u);

    // Remove formatting gives the selection the control's default format.
    SelectText(0, 5);
    pane.Command(OrgPaneCmdRemoveFormatting)->trigger();
    EXPECT_FALSE(Checked(OrgPaneCmdBold));
    EXPECT_FALSE(Checked(OrgPaneCmdItalic));
    EXPECT_EQ(pane.UpdateCurItemInMainTable(), EOrgPaneUpdate::Written);
    const COrgRichDocument plain = OrgRtfToRichDocument(Stored(first)->GetBody().ToByteArray());
    const COrgRichCharFormat& cleared = plain.paragraphs[0].runs[0].format;
    EXPECT_FALSE(cleared.bold || cleared.italic || cleared.hasColor);
    EXPECT_EQ(plain.paragraphs[0].runs[0].text, QStringLiteral("first"));

    // Only the note's view has the toolbar.
    pane.show();
    // The values tab disables the format bar, which is enabled only while the note is shown.
    ClickTab(2);
    EXPECT_FALSE(pane.FormatBar()->isEnabled());
}

TEST_F(DisplayPaneTest, ContactValuesAreEditedInTheListAndWrittenBack) {
    pane.show();
    pane.DisplayItemByGuid(contact);
    EXPECT_EQ(pane.Tabs()->tabToolTip(1), QStringLiteral("edit item values"));
    ClickTab(1);
    ASSERT_EQ(pane.GetMode(), OrgPaneModeEditValues);
    EXPECT_EQ(pane.Frame()->title(), QStringLiteral("Edit values"));
    QTableWidget* values = pane.ValuesList();
    // A contact lists every contact field, whether or not the item has a value for it; row 3 is
    // Nick, holding the value set in SetUp.
    ASSERT_EQ(values->rowCount(), OrgContactFieldNames().size());
    EXPECT_EQ(values->item(3, 0)->text(), QStringLiteral("Nick"));
    EXPECT_EQ(values->item(3, 1)->text(), QStringLiteral("Bobby"));
    // Only the value column can be edited; the field names are fixed.
    EXPECT_FALSE(values->item(3, 0)->flags() & Qt::ItemIsEditable);
    values->item(0, 1)->setText(QStringLiteral("Robert"));
    values->item(3, 1)->setText(QStringLiteral("Rob"));

    trace.clear();
    // Switching to the task writes the contact back, and the trace names the values list as the
    // reason.
    pane.DisplayItemByGuid(task);
    EXPECT_TRUE(trace.contains(QStringLiteral("modified because:m_cListProperties.IsModified()")));
    EXPECT_EQ(Stored(contact)->Vars().GetString(QStringLiteral("First name")), QStringLiteral("Robert"));
    EXPECT_EQ(Stored(contact)->Vars().GetString(QStringLiteral("Nick")), QStringLiteral("Rob"));
    // Untouched fields are not created, and the empty body stays empty.
    EXPECT_EQ(Stored(contact)->Vars().Find(QStringLiteral("Company")), nullptr);
    EXPECT_TRUE(Stored(contact)->GetBody().ToByteArray().isEmpty());

    // A task of a folder with user fields keeps the values view and lists its fields.
    EXPECT_EQ(pane.GetMode(), OrgPaneModeEditValues);
    // For an item that is not a contact the tab's tooltip changes to say values need user fields;
    // the task has only Budget.
    EXPECT_EQ(pane.Tabs()->tabToolTip(1),
              QStringLiteral("edit item values (only if user-fields are available"));
    ASSERT_EQ(values->rowCount(), 1);
    EXPECT_EQ(values->item(0, 0)->text(), QStringLiteral("Budget"));
    EXPECT_EQ(values->item(0, 1)->text(), QStringLiteral("100"));

    // A note without user fields does not: back to the note, with the advice.
    pane.DisplayItemByGuid(second);
    EXPECT_EQ(pane.GetMode(), OrgPaneModeNote);
    EXPECT_EQ(pane.AdviceLine()->text(), QStringLiteral("Tab unavailable in this view"));
}

TEST_F(DisplayPaneTest, AdviceBlinksForASecondStaysTwoMoreAndGoes) {
    pane.SetAdvice(QStringLiteral("Saved"));
    EXPECT_EQ(pane.AdviceLine()->text(), QStringLiteral("Saved"));
    EXPECT_TRUE(pane.AdviceTimer()->isActive());
    const qint64 start = now;
    QStringList firstSecond;
    // Samples every timer step before the first second: the text alternates between the advice and
    // empty, at least three samples of each.
    for (qint64 t = kOrgPaneTimerMs; t < 1000; t += kOrgPaneTimerMs) {
        now = start + t;
        pane.AdviceTick();
        firstSecond << pane.AdviceLine()->text();
    }
    EXPECT_EQ(firstSecond.count(QStringLiteral("Saved")) + firstSecond.count(QString()), firstSecond.size());
    EXPECT_GE(firstSecond.count(QString()), 3);
    EXPECT_GE(firstSecond.count(QStringLiteral("Saved")), 3);
    // From one second through three seconds inclusive the advice stays steady on every tick.
    for (qint64 t = 1000; t <= 3000; t += kOrgPaneTimerMs) {
        now = start + t;
        pane.AdviceTick();
        EXPECT_EQ(pane.AdviceLine()->text(), QStringLiteral("Saved")) << t;
    }
    // One step past three seconds the advice is cleared and the timer stops, so no further ticks
    // run.
    now = start + 3000 + kOrgPaneTimerMs;
    pane.AdviceTick();
    EXPECT_EQ(pane.AdviceLine()->text(), QString());
    EXPECT_FALSE(pane.AdviceTimer()->isActive());
}

TEST_F(DisplayPaneTest, LeavingTheNoteWritesItBack) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    pane.setParent(&window);
    // The pane belongs to the fixture: the window must not delete it, whatever happens below.
    struct Unparent {
        QWidget* widget;
        ~Unparent() { widget->setParent(nullptr); }
    } unparent{&pane};
    layout->addWidget(&pane);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // Focus-out write-back can't be tested where no window ever becomes active.
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "the platform gives no window the focus";
    pane.DisplayItemByGuid(second);
    pane.NoteEdit()->setFocus();
    pane.NoteEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane.NoteEdit(), QStringLiteral("!"));
    // Typing alone writes nothing; the store still has the original body.
    EXPECT_EQ(Stored(second)->GetBody().ToByteArray(), kSecondBody);
    // Moving focus to the other field is enough to write the note back.
    other->setFocus();
    EXPECT_EQ(Stored(second)->GetPlainText(), QStringLiteral("second note!"));
    // The pane's own shortcuts work while the focus is inside it.
    pane.NoteEdit()->setFocus();
    SelectText(0, 6);
    // Ctrl+B goes to the pane's Bold action because the focus is inside the pane, and the
    // selection 0..6 becomes bold.
    QTest::keyClick(pane.NoteEdit(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(Checked(OrgPaneCmdBold));
}

TEST_F(DisplayPaneTest, AnItemDeletedMeanwhileIsTracedNotRecreated) {
    pane.DisplayItemByGuid(first);
    QTest::keyClicks(pane.NoteEdit(), QStringLiteral("x"));
    int index = -1;
    // FindItemByGuid also reports the item's index, which RemoveItemAt needs.
    doc.FindItemByGuid(first, &index);
    doc.RemoveItemAt(index);
    const int count = doc.GetItemCount();
    trace.clear();
    pane.DisplayItemByGuid(second);
    // The pending edit finds no stored item, so the pane traces it and does not add the item back;
    // the item count stays the same.
    EXPECT_TRUE(trace.contains(QStringLiteral("item not found!")));
    EXPECT_EQ(doc.GetItemCount(), count);
}

TEST_F(DisplayPaneTest, SubscribedItemsAreShownNotEdited) {
    // A subscribed item is read-only: editing and formatting are disabled while Copy stays
    // available, and showing an ordinary item enables them again.
    Stored(second)->SetSubscribed(true);
    pane.DisplayItemByGuid(second);
    EXPECT_TRUE(pane.NoteEdit()->isReadOnly());
    EXPECT_FALSE(pane.Command(OrgPaneCmdBold)->isEnabled());
    EXPECT_TRUE(pane.Command(OrgPaneCmdCopy)->isEnabled());
    pane.DisplayItemByGuid(first);
    EXPECT_FALSE(pane.NoteEdit()->isReadOnly());
    EXPECT_TRUE(pane.Command(OrgPaneCmdBold)->isEnabled());
}

} // namespace

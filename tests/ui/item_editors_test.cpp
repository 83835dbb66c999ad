// The item editors, the repetition and sound dialogs and the properties dialog as users meet
// them, on the offscreen platform over the open database, with the desktop's answers scripted.
#include "base/options.h"
#include "editors/ui/contact_editor.h"
#include "editors/ui/edit_controls.h"
#include "editors/ui/item_editors.h"
#include "editors/ui/item_properties_dialog.h"
#include "editors/ui/note_editor.h"
#include "editors/ui/reminder_options_dialog.h"
#include "editors/ui/repetition_dialog.h"
#include "editors/ui/task_editor.h"
#include "editors/ui/todo_editor.h"
#include "links/ui/relations_dlg.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "richtext/ui/rich_edit_ctrl.h"
#include "richtext/ui/rich_text_document.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/new_item.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "ui/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Hour and minute default to zero, so At(2025, 6, 2, 9) is 09:00 on 2 June 2025; every date the
// tests store or compare is built this way.
COrgDateTime At(int y, int mo, int d, int h = 0, int mi = 0) {
    return COrgDateTime::FromFields(y, mo, d, h, mi);
}

// Formats to the minute, so comparisons ignore seconds. For example, At(2025, 6, 3, 11) reads back
// as "2025-06-03 11:00".
QString Hm(const COrgDateTime& date) {
    return date.ToQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Each test gets a fresh current document in its own temporary directory, with the folders \Work
// and \Home already there. It also gets default options, the fake desktop (which records messages,
// beeps, opened addresses and chooser calls, and answers from a script), and the fake main window
// as the main window. Members are built in declaration order, so m_guard is built after the m_ui
// it points at and is destroyed before it.
class EditorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary directory must exist before the document is created inside it.
        ASSERT_TRUE(m_dir.isValid());
        OrgResetOptionsForTests();
        m_doc = OrgTestFreshCurrentDoc(m_dir.path());
        // Creating both folders up front lets editors, folder lists and properties dialogs select
        // \Work or \Home without adding anything first.
        m_doc->Tree().FindOrCreatePath(QStringLiteral("Work"));
        m_doc->Tree().FindOrCreatePath(QStringLiteral("Home"));
        OrgSetMainWindow(&m_window);
    }
    // Undoes what a test can leave on the shared document and options. It detaches the fake window
    // before m_window is destroyed, empties the document, lifts the read-only state that one test
    // sets, and resets options such as the priority and reminder settings other tests change.
    void TearDown() override {
        OrgSetMainWindow(nullptr);
        m_doc->Clear();
        m_doc->SetReadOnly(false);
        OrgResetOptionsForTests();
    }
    // Returns the guid of the item the document actually stored, taken from AddItem's result.
    // Tests then reach the live copy through Stored, which gives nullptr once no item has that
    // guid.
    QString Add(const COrgItem& item) { return m_doc->AddItem(item).GetGuid(); }
    const COrgItem* Stored(const QString& guid) { return m_doc->FindItemByGuid(guid); }

    QTemporaryDir m_dir;
    COrgDocument* m_doc = nullptr;
    COrgFakeDesktop m_ui;
    // Installs m_ui as the desktop for the fixture's lifetime, so every message box, menu and
    // chooser in the editors goes to the script instead of a real window.
    COrgDesktopGuard m_guard{&m_ui};
    COrgFakeMainWindow m_window;
};

// ---- the shared frame ----

TEST_F(EditorsTest, ANewItemOpensInItsFolderWithoutItemCommandsAndAddsNothingUntilOk) {
    // The second argument marks the item as new and the third names the folder it opens in; the
    // title's "[New]" and the disabled item commands follow from that flag.
    COrgEditNote editor(OrgMakeNewItem(OrgItemNote, "\\Work", QString()), true, "\\Work");
    EXPECT_EQ(editor.windowTitle(), "Note editing [New]");
    EXPECT_EQ(editor.FolderList()->SelectedPaths(), QStringList{"\\Work"});
    EXPECT_FALSE(editor.ItemButton()->isEnabled());
    EXPECT_EQ(editor.ItemButton()->toolTip(), "Item commands. Available only when editing an existing item");
    EXPECT_EQ(editor.KeywordsEdit()->toolTip(), kOrgEditKeywordsTip);
    EXPECT_EQ(editor.FolderList()->toolTip(), kOrgEditFoldersTip);

    // The rules keep the editor open, with their message, and add nothing.
    editor.accept();
    // Accepting with an empty title shows exactly one message and leaves the dialog open.
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgEditNoTitle});
    editor.TitleEdit()->setText("Garden plan");
    // With a title now given, an empty folder selection trips the next rule. Messages accumulate,
    // so value(1) is the second one, and value() yields an empty string rather than failing if no
    // second message came.
    editor.FolderList()->clearSelection();
    editor.accept();
    EXPECT_EQ(m_ui.Messages().value(1), kOrgEditNoFolder);
    EXPECT_EQ(m_doc->GetItemCount(), 0);
    // Nothing is added by either refusal: the count stays 0 and the dialog has not been accepted.
    EXPECT_NE(editor.result(), QDialog::Accepted);

    // Only the root selected files the item in the root.
    editor.FolderList()->SetSelectedPaths({"\\"});
    // The comma-separated text is split and trimmed into separate keywords: "garden, spring"
    // becomes {"garden", "spring"}.
    editor.KeywordsEdit()->setText("garden, spring");
    editor.accept();
    // Only now does accept succeed, and SavedGuid gives the guid under which the new item was
    // stored.
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const COrgItem* saved = Stored(editor.SavedGuid());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFolders(), QStringList{"\\"});
    EXPECT_EQ(saved->GetKeywords(), (QStringList{"garden", "spring"}));
}

TEST_F(EditorsTest, EscapeCancelsAndTheMnemonicsAndTabReachEveryField) {
    // Focus and key navigation only work on a shown, active window, hence the wait before any
    // focus check.
    COrgEditTask editor(OrgMakeNewItem(OrgItemTask, "\\Work", QString()), true, "\\Work");
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // Typing starts in the title.
    EXPECT_EQ(QApplication::focusWidget(), editor.TitleEdit());

    // Alt plus a letter moves focus to the field whose label carries that mnemonic: K to keywords,
    // T to the title, F to the folder list.
    QTest::keyClick(&editor, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor.KeywordsEdit());
    QTest::keyClick(&editor, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor.TitleEdit());
    QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor.FolderList());

    // Tab goes from the title into the editor's own fields, and from the last of them to the note.
    editor.TitleEdit()->setFocus();
    QTest::keyClick(editor.TitleEdit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.StartPicker()->DateEdit());
    // RepeatingMore stays disabled until the repeating box is checked, and a disabled widget
    // cannot take focus, so it is enabled here just to test the tab step out of it.
    editor.RepeatingMore()->setEnabled(true);
    editor.RepeatingMore()->setFocus();
    QTest::keyClick(editor.RepeatingMore(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.NoteEdit());

    // Tab goes round every field the user types or chooses in.
    QSet<QWidget*> reached;
    editor.TitleEdit()->setFocus();
    // Eighty presses are more than enough to go round the whole chain. The set collects every
    // widget that held focus, whatever the order.
    for (int i = 0; i < 80; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // These are the fields a user types in or chooses from; each must have been reached at least
    // once. The failure text names the widget's class and object name.
    for (QWidget* field : std::initializer_list<QWidget*>{
             editor.TitleEdit(), editor.FolderList(), editor.KeywordsEdit(), editor.NoteEdit(),
             editor.StartPicker()->DateEdit(), editor.EndPicker()->TimeEdit(),
             editor.StartPicker()->MenuButton(), editor.PriorityBox(), editor.CompletedBox(),
             editor.AutoRemoveBox(), editor.ReminderType(), editor.RepeatingBox(), editor.ImageBox(),
             editor.Relations()->List(), editor.OkButton()})
        EXPECT_TRUE(reached.contains(field))
            << field->metaObject()->className() << " " << field->objectName().toStdString();

    // Escape rejects the dialog through QDialog's standard key handling, which hides it and adds
    // no item.
    QTest::keyClick(editor.TitleEdit(), Qt::Key_Escape);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(m_doc->GetItemCount(), 0);
}

TEST_F(EditorsTest, AnItemDeletedWhileItsEditorIsOpenIsAddedBackWithTheMessage) {
    const QString guid = Add(COrgTestItem(OrgItemNote, "Recipe").In({"\\Home"}));
    // The editor is built from the stored item before that item is removed from the document
    // behind its back.
    COrgEditNote editor(*Stored(guid), false);
    int index = -1;
    // FindItemByGuid also reports the item's position through its second argument, and
    // RemoveItemAt needs that index.
    m_doc->FindItemByGuid(guid, &index);
    m_doc->RemoveItemAt(index);
    // On accept, the editor finds no item under its guid. It shows the lost-item message and
    // stores the item again, so the guid resolves once more with the editor's title.
    editor.accept();
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgEditLostItem});
    ASSERT_NE(Stored(guid), nullptr);
    EXPECT_EQ(Stored(guid)->GetTitle(), "Recipe");
}

TEST_F(EditorsTest, ReadOnlyItemsShowWhyAndChangeNothing) {
    COrgItem subscribed = COrgTestItem(OrgItemToDo, "Shared").In({"\\Work"});
    // A subscribed item is read-only even though the document itself is writable.
    subscribed.SetSubscribed(true);
    const QString guid = Add(subscribed);
    {
        COrgEditToDo editor(*Stored(guid), false);
        EXPECT_EQ(editor.windowTitle(), "To do [Readonly]");
        EXPECT_FALSE(editor.OkButton()->isEnabled());
        EXPECT_EQ(editor.OkButton()->toolTip(), kOrgEditSubscribedReason);
        EXPECT_TRUE(editor.TitleEdit()->isReadOnly());
        EXPECT_TRUE(editor.KeywordsEdit()->isReadOnly());
        EXPECT_TRUE(editor.NoteEdit()->isReadOnly());
        EXPECT_FALSE(editor.Relations()->AddButton()->isEnabled());
        // With OK disabled, a direct accept still does not save or close the dialog.
        editor.accept();
        EXPECT_NE(editor.result(), QDialog::Accepted);
    }
    m_doc->SetReadOnly(true);
    // A new contact in a read-only document gets both "[New]" and "[Readonly]" in its title. The
    // OK tooltip gives the document as the reason instead of the subscription.
    COrgEditContact editor(COrgTestItem(OrgItemContact, "Ann"), true, "\\Work");
    EXPECT_EQ(editor.windowTitle(), "Editing contact [New] [Readonly]");
    EXPECT_EQ(editor.OkButton()->toolTip(), kOrgEditReadOnlyDocReason);
    EXPECT_TRUE(editor.Field("First name")->isReadOnly());
}

TEST_F(EditorsTest, AnImageThatCannotBeReadIsRefusedAndTheOldOneKept) {
    const QString good = m_dir.filePath("ann.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(good));
    const QString bad = m_dir.filePath("broken.png");
    // The broken file keeps a picture suffix, so it is refused for its content, not its name.
    ASSERT_TRUE(OrgWriteFileBytes(bad, "this is no picture"));

    COrgEditContact editor(COrgTestItem(OrgItemContact, "Ann").Var(kOrgImageVar, good), false);
    EXPECT_TRUE(editor.ImageBox()->HasImage());
    // QueueText scripts the path the image chooser will return.
    m_ui.QueueText(bad);
    EXPECT_FALSE(editor.ChangeImage());
    ASSERT_EQ(m_ui.Messages().size(), 1);
    // The message is the fixed text, a CR LF pair, then the path. Only the start is checked, so
    // any reason appended after the path is allowed.
    EXPECT_TRUE(m_ui.Messages()[0].startsWith("The image could not be read:\r\n" + bad))
        << m_ui.Messages()[0].toStdString();
    // The image variable still holds the old path and the box still shows the old picture.
    EXPECT_EQ(editor.Item().Vars().GetString(kOrgImageVar), good);
    EXPECT_TRUE(editor.ImageBox()->HasImage());
    // Calls are recorded in order, so the front entry is the file chooser opened before the read
    // failed. It is shown with an empty caption, its own title and one filter.
    EXPECT_EQ(m_ui.Calls().front().caption, QString()); // the chooser came first
    EXPECT_EQ(m_ui.Calls().front().text, kOrgImageChooserTitle);
    EXPECT_EQ(m_ui.Calls().front().extra, QStringList{kOrgImageFilter});

    // Clearing asks for confirmation. With Yes scripted, the image variable is removed entirely,
    // not left empty.
    m_ui.QueueAnswer(OrgIdYes);
    EXPECT_TRUE(editor.ClearImage());
    EXPECT_FALSE(editor.ImageBox()->HasImage());
    EXPECT_EQ(editor.Item().Vars().Find(kOrgImageVar), nullptr);
}

TEST_F(EditorsTest, ATenMegabyteNoteAndATenThousandCharacterTitleAreKeptWhole) {
    // Each line is 60 bytes, so after the 12-byte header the loop appends 174,763 lines before the
    // body reaches 10 MiB.
    QByteArray rtf = "{\\rtf1\\ansi ";
    const QByteArray line = "All work and no play makes a long note. www.example.org\\par\n";
    while (rtf.size() < 10 * 1024 * 1024)
        rtf += line;
    rtf += "}";
    // A 10,000-character title must survive the line edit and the store without being cut.
    const QString title(10000, QLatin1Char('t'));
    const QString guid = Add(COrgTestItem(OrgItemNote, "Long").Body(rtf));
    QElapsedTimer clock;
    clock.start();
    COrgEditNote editor(*Stored(guid), false);
    editor.TitleEdit()->setText(title);
    editor.NoteEdit()->moveCursor(QTextCursor::End);
    editor.NoteEdit()->insertPlainText("The end.");
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The bound covers opening, editing and saving the whole note. It only guards against extreme
    // slowness.
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_EQ(Stored(guid)->GetTitle(), title);
    // The stored body is re-encoded on save, so its size is checked against half the original
    // rather than compared byte for byte.
    EXPECT_GT(Stored(guid)->GetBody().GetSize(), 10u * 1024 * 1024 / 2);
    // The words typed at the very end must be the last text of the saved note, proving nothing was
    // cut off; the failure text shows the last 40 characters.
    EXPECT_TRUE(Stored(guid)->GetPlainText().endsWith("The end."))
        << Stored(guid)->GetPlainText().right(40).toStdString();
}

TEST_F(EditorsTest, AClickOnAnAddressInTheNoteOpensIt) {
    COrgEditNote editor(
        COrgTestItem(OrgItemNote, "Links").Body("{\\rtf1 see www.example.org or mail ann@example.org}"),
        false);
    // The window must be shown and laid out at a known size before text positions can be turned
    // into pixels.
    editor.resize(1000, 600);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    COrgRichEditCtrl* note = editor.NoteEdit();
    const QString text = note->document()->firstBlock().text();
    // Turns a character position into a point in the viewport through the caret rectangle. It
    // clicks 3 pixels right of the caret's centre so the point falls inside the character that
    // follows.
    const auto clickAt = [&](int position) {
        QTextCursor cursor(note->document());
        cursor.setPosition(position);
        const QRect at = note->cursorRect(cursor);
        QTest::mouseClick(note->viewport(), Qt::LeftButton, {}, at.center() + QPoint(3, 0));
    };
    clickAt(static_cast<int>(text.indexOf("example.org")));
    // Two characters past the start of "ann@" lands inside the mail address.
    clickAt(static_cast<int>(text.indexOf("ann@")) + 2);
    clickAt(1); // plain words open nothing
    EXPECT_EQ(m_ui.Opened(), (QStringList{"http://www.example.org", "mailto:ann@example.org"}));
    // The link is only drawn: the note's text and formats are untouched.
    EXPECT_FALSE(note->document()->isModified());
}

TEST_F(EditorsTest, KeywordsCompleteFromTheFolderFirstAndHintAtCommas) {
    // The note in \Work gives "budget" and "meeting"; the to-do in \Home gives "budgie". The
    // editor opens in \Work, so \Work's keywords rank first.
    Add(COrgTestItem(OrgItemNote, "a").In({"\\Work"}).Keywords({"budget", "meeting"}));
    Add(COrgTestItem(OrgItemToDo, "b").In({"\\Home"}).Keywords({"budgie"}));
    COrgEditNote editor(OrgMakeNewItem(OrgItemNote, "\\Work", QString()), true, "\\Work");
    COrgKeywordsEditCtrl* keywords = editor.KeywordsEdit();
    keywords->setFocus();
    // Completion works on the word after the last comma, here "bud". The menu answer is scripted
    // before the key that opens the menu.
    QTest::keyClicks(keywords, "travel, bud");
    m_ui.ChooseMenuEntry("budgie");
    QTest::keyClick(keywords, Qt::Key_Down);
    // Only the last word is replaced, so "travel, " stays in front of the chosen "budgie".
    EXPECT_EQ(keywords->text(), "travel, budgie");
    ASSERT_FALSE(m_ui.Calls().empty());
    EXPECT_EQ(m_ui.Calls().back().kind, "menu");
    // Both candidates appear, with the folder's "budget" ahead of "budgie" from another folder.
    EXPECT_EQ(m_ui.Calls().back().extra, (QStringList{"budget", "budgie"}));

    // One candidate needs no menu; Ctrl+Space does the same as Down.
    keywords->setText("meet");
    keywords->setCursorPosition(4);
    // "meet" has a single match, so it is filled in straight away with no menu call.
    QTest::keyClick(keywords, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(keywords->text(), "meeting");
    // Nothing found: the text and the caret stay.
    keywords->setText("zzz, meeting");
    // The caret sits inside "zzz", which matches nothing. The text, the caret position and the
    // selection must all stay as they were.
    keywords->setCursorPosition(2);
    QTest::keyClick(keywords, Qt::Key_Down);
    EXPECT_EQ(keywords->text(), "zzz, meeting");
    EXPECT_EQ(keywords->cursorPosition(), 2);
    EXPECT_FALSE(keywords->hasSelectedText());

    EXPECT_TRUE(editor.KeywordsHint()->text().isEmpty());
    // Several words with no comma at all show the comma hint. One comma anywhere clears it, even
    // when other words still lack one.
    keywords->setText("car house garden boat");
    EXPECT_EQ(editor.KeywordsHint()->text(), kOrgKeywordsCommaHint);
    keywords->setText("car, house garden boat");
    EXPECT_TRUE(editor.KeywordsHint()->text().isEmpty());
}

TEST_F(EditorsTest, TheRelationsPaneTakesDroppedItemLinksAndTheyAreSavedWithTheItem) {
    // The contact and the note share the keyword "garden", which makes the contact a similar item
    // of the note.
    const QString other = Add(COrgTestItem(OrgItemContact, "Ann Smith").Keywords({"garden"}));
    const QString guid = Add(COrgTestItem(OrgItemNote, "Garden plan").Keywords({"garden"}));
    COrgEditNote editor(*Stored(guid), false);
    // The similar items come from the keywords.
    EXPECT_EQ(editor.Relations()->List()->count(), 1);
    EXPECT_TRUE(editor.Relations()->List()->item(0)->text().endsWith(" [similar to current item]"));
    // The text produced by OrgItemLinksText for the contact's guid is taken as a link to that
    // item.
    ASSERT_TRUE(editor.Relations()->DropText(OrgItemLinksText({other})));
    ASSERT_EQ(editor.Relations()->List()->count(), 2);
    // A dropped file is linked under its own name, without a question.
    const QString plan = m_dir.filePath("plan.pdf");
    ASSERT_TRUE(editor.Relations()->DropFiles({plan}));
    ASSERT_EQ(editor.Relations()->List()->count(), 3);
    // Links come first in the order dropped, so the file is row 1 and the computed similar row
    // moves to the end, row 2. The row text is the file's own name plus the full path.
    EXPECT_EQ(editor.Relations()->List()->item(1)->text(), "plan.pdf [URL or link to file: " + plan + "]");
    // No chooser, question or message was recorded for any of the drops.
    EXPECT_TRUE(m_ui.Calls().empty());

    // The row menu: open the linked item in its editor, or locate it in the main window.
    editor.Relations()->List()->item(0)->setSelected(true);
    // The menu answer is queued before ShowRowMenu. The fake window records the guid of each item
    // it is asked to open or locate.
    m_ui.ChooseMenuEntry("Open");
    editor.Relations()->ShowRowMenu();
    EXPECT_EQ(m_window.m_openedEditors, QStringList{other});
    m_ui.ChooseMenuEntry("Locate item");
    editor.Relations()->ShowRowMenu();
    EXPECT_EQ(m_window.m_located, QStringList{other});
    // A similar item is computed: it cannot be removed, only made a link of its own.
    editor.Relations()->List()->item(0)->setSelected(false);
    editor.Relations()->List()->item(2)->setSelected(true);
    m_ui.ChooseMenuEntry("Remove from \"relations\"");
    editor.Relations()->ShowRowMenu();
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRelationsAutoNotRemovable});
    editor.accept();
    // Only the two dropped links are saved. The relation to the contact stores its guid as the
    // target and its title as it was when dropped.
    ASSERT_EQ(Stored(guid)->GetRelations().size(), 2);
    EXPECT_EQ(Stored(guid)->GetRelations()[0].target, other);
    EXPECT_EQ(Stored(guid)->GetRelations()[0].title, "Ann Smith");
}

TEST_F(EditorsTest, TheKeywordTimerRefreshesTheSimilarItems) {
    Add(COrgTestItem(OrgItemNote, "Roses").Keywords({"roses"}));
    COrgEditNote editor(OrgMakeNewItem(OrgItemNote, "\\", QString()), true, "\\");
    // With the timer stopped, the only ticks are the explicit OnTimer calls, so the tick count is
    // exact.
    editor.Timer()->stop();
    EXPECT_EQ(editor.Relations()->List()->count(), 0);
    editor.KeywordsEdit()->setFocus();
    QTest::keyClicks(editor.KeywordsEdit(), "roses");
    for (int tick = 0; tick < 4; ++tick)
        editor.OnTimer();
    // Four ticks after typing are not enough to refresh the similar list; the fifth adds the
    // matching note.
    EXPECT_EQ(editor.Relations()->List()->count(), 0); // not before the fifth tick
    editor.OnTimer();
    EXPECT_EQ(editor.Relations()->List()->count(), 1);
}

TEST_F(EditorsTest, TheItemMenuRemovesTheItemAndTheEditorCloses) {
    const QString guid = Add(COrgTestItem(OrgItemNote, "Old").In({"\\Work"}));
    // The fake window's current folder is \Work, the folder the item lives in.
    m_window.m_folder = "\\Work";
    COrgEditNote editor(*Stored(guid), false);
    editor.show();
    // Two answers are scripted: "Remove" from the item menu, then OK to confirm. After removal the
    // editor rejects and hides itself.
    m_ui.ChooseMenuEntry("Remove");
    m_ui.QueueAnswer(OrgIdOk);
    QTest::mouseClick(editor.ItemButton(), Qt::LeftButton);
    EXPECT_EQ(Stored(guid), nullptr);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.isVisible());
}

// ---- the task editor ----

TEST_F(EditorsTest, ANewTaskTakesTheReminderOptionAndAStartPastTheEndMovesTheEnd) {
    for (bool byDefault : {true, false}) {
        // The option decides the reminder a new task starts with: "popup" when it is on, "none"
        // when it is off. The count field is enabled only with a real reminder type.
        OrgGetOptions().SetBool(kOrgOptShowRemindersByDefault, byDefault);
        COrgEditTask editor(OrgMakeNewItem(OrgItemTask, "\\Work", QString()), true, "\\Work");
        EXPECT_EQ(editor.ReminderType()->currentText(), byDefault ? "popup" : "none");
        EXPECT_EQ(editor.ReminderCount()->isEnabled(), byDefault);
        EXPECT_EQ(editor.AutoRemoveBox()->toolTip(), kOrgAutoRemoveTip);
    }
    COrgItem task = OrgMakeNewItem(OrgItemTask, "\\Work", QString());
    task.SetTaskStart(At(2025, 6, 2, 9));
    task.SetTaskEnd(At(2025, 6, 2, 12));
    COrgEditTask editor(task, true, "\\Work");
    // The start moves to 13:00, past the stored 12:00 end. For this new task the end is pushed to
    // 13:15, not kept at the old three-hour length.
    editor.StartPicker()->TimeEdit()->setTime(QTime(13, 0));
    EXPECT_EQ(Hm(editor.EndPicker()->Value()), "2025-06-02 13:15");
}

TEST_F(EditorsTest, AnExistingTaskKeepsItsDurationAndAnEndBeforeTheStartBeeps) {
    const QString guid =
        Add(COrgTestItem(OrgItemTask, "Workshop").From(At(2025, 6, 2, 9)).To(At(2025, 6, 2, 11)));
    COrgEditTask editor(*Stored(guid), false);
    // Moving an existing task's start by one day keeps its two-hour length, so the end follows to
    // 11:00 on 3 June.
    editor.StartPicker()->DateEdit()->setDate(QDate(2025, 6, 3));
    EXPECT_EQ(Hm(editor.EndPicker()->Value()), "2025-06-03 11:00");
    // An end at 08:00 would fall before the 09:00 start. It is refused with one beep and the end
    // reverts to 11:00.
    editor.EndPicker()->TimeEdit()->setTime(QTime(8, 0));
    EXPECT_EQ(m_ui.Beeps(), 1);
    EXPECT_EQ(Hm(editor.EndPicker()->Value()), "2025-06-03 11:00");
    editor.TitleEdit()->setText("Workshop, day two");
    editor.accept();
    EXPECT_EQ(Hm(Stored(guid)->GetTaskStart()), "2025-06-03 09:00");
    EXPECT_EQ(Hm(Stored(guid)->GetTaskEnd()), "2025-06-03 11:00");
}

TEST_F(EditorsTest, TheQuickDateMenuSetsTheStartFromNow) {
    const QString guid =
        Add(COrgTestItem(OrgItemTask, "Call").From(At(2025, 6, 2, 9)).To(At(2025, 6, 2, 10)));
    COrgEditTask editor(*Stored(guid), false);
    // The entry is given as a submenu path, "(days) from now" then "2". The current time is taken
    // just before the menu opens.
    m_ui.ChooseMenuEntry("(days) from now > 2");
    const COrgDateTime before = COrgDateTime::Now();
    editor.ShowStartMenu();
    // The date values count in days, so a start two days from now differs from the earlier "now"
    // by about 2.0. The 0.01 tolerance allows about 14 minutes, and the failure text prints the
    // offered menu entries.
    const double days = editor.StartPicker()->Value().GetDouble() - before.GetDouble();
    EXPECT_NEAR(days, 2.0, 0.01) << m_ui.Calls().back().extra.join('|').left(300).toStdString();
    EXPECT_GT(editor.EndPicker()->Value().GetDouble(), editor.StartPicker()->Value().GetDouble());
}

TEST_F(EditorsTest, PriorityCompletionAutoRemoveAndReminderAreSaved) {
    const QString guid = Add(COrgTestItem(OrgItemTask, "Dentist")
                                 .From(At(2025, 6, 2, 9))
                                 .To(At(2025, 6, 2, 10))
                                 .Priority(50)
                                 .Var(kOrgVarReminderAt, 45000.0));
    // With priorities shown as percents, the stored priority 50 appears as "50%".
    OrgGetOptions().SetBool(kOrgOptPriorityAsPercents, true);
    COrgEditTask editor(*Stored(guid), false);
    EXPECT_EQ(editor.PriorityBox()->currentText(), "50%");
    EXPECT_EQ(editor.CompletedBox()->currentText(), "no");
    // The trailing space is tolerated: "75% " is saved as priority 75. "yes" in the completion box
    // saves completion 100.
    editor.PriorityBox()->setEditText("75% ");
    editor.CompletedBox()->setEditText("yes");
    // Auto-remove is stored as the temporary-task flag rather than as a variable.
    editor.AutoRemoveBox()->setChecked(true);
    editor.ReminderType()->setCurrentText("popup");
    // The reminder's type, count and units are each stored as their own variable, the count as an
    // integer.
    editor.ReminderCount()->setValue(2);
    editor.ReminderUnits()->setCurrentText("hours");
    editor.accept();
    const COrgItem* saved = Stored(guid);
    EXPECT_EQ(saved->GetPriority(), 75);
    EXPECT_EQ(saved->GetCompletion(), 100);
    EXPECT_TRUE(saved->HasFlag(kOrgFlagTemporaryTask));
    EXPECT_EQ(saved->Vars().GetString(kOrgVarReminderType), "popup");
    EXPECT_EQ(saved->Vars().GetInt64(kOrgVarReminderCount), 2);
    EXPECT_EQ(saved->Vars().GetString(kOrgVarReminderUnits), "hours");
    EXPECT_EQ(saved->Vars().Find(kOrgVarReminderAt), nullptr); // editing cancels a postponement
}

TEST_F(EditorsTest, TheRepetitionDialogRoundTripsAndTheStatusLineFollows) {
    const QString guid =
        Add(COrgTestItem(OrgItemTask, "Gym").From(At(2025, 6, 2, 18)).To(At(2025, 6, 2, 19)));
    COrgEditTask editor(*Stored(guid), false);
    EXPECT_EQ(editor.RepeatingStatus()->text(), "Repeating: none");
    // The "more" button is enabled only while the repeating box is checked.
    EXPECT_FALSE(editor.RepeatingMore()->isEnabled());
    editor.RepeatingBox()->setChecked(true);
    EXPECT_TRUE(editor.RepeatingMore()->isEnabled());

    // The callback runs when the next dialog of this type is shown modally, so EditRepetition's
    // modal run is driven without blocking.
    OrgTestOnNextModal<COrgEditTaskRecursiveDlg>([](COrgEditTaskRecursiveDlg* dialog) {
        // A rule never set before opens as "every" with the weekday boxes disabled. Choosing
        // weekly enables the day boxes and disables the count field.
        EXPECT_TRUE(dialog->EveryRadio()->isChecked()); // a new rule starts as every day
        EXPECT_FALSE(dialog->DayBox(0)->isEnabled());
        dialog->WeeklyRadio()->setChecked(true);
        EXPECT_TRUE(dialog->DayBox(0)->isEnabled());
        EXPECT_FALSE(dialog->CountEdit()->isEnabled());
        // Day boxes count from Monday: box 0 and box 4 produce "mon,fri" in the status line.
        dialog->DayBox(0)->setChecked(true);
        dialog->DayBox(4)->setChecked(true);
        dialog->accept();
    });
    editor.EditRepetition();
    EXPECT_EQ(editor.RepeatingStatus()->text(), "Repeating: active. Weekly (mon,fri).");
    editor.accept();
    const COrgItem* saved = Stored(guid);
    EXPECT_TRUE(OrgIsRepeating(*saved));
    EXPECT_EQ(saved->Vars().GetString(kOrgVarRepeatType), "weekly");
    // The stored weekday list ends with a comma after each day, including the last.
    EXPECT_EQ(saved->Vars().GetString(kOrgVarRepeatWeekdays), "mon,fri,");

    // Reopened, the dialog shows the rule; a day of month out of range keeps it open.
    COrgItem copy = *saved;
    // The dialog edits the item it is given a pointer to, and writes into that copy only on a
    // successful accept.
    COrgEditTaskRecursiveDlg dialog(&copy);
    EXPECT_TRUE(dialog.WeeklyRadio()->isChecked());
    EXPECT_TRUE(dialog.DayBox(0)->isChecked());
    EXPECT_TRUE(dialog.DayBox(4)->isChecked());
    EXPECT_FALSE(dialog.DayBox(1)->isChecked());
    dialog.MonthlyRadio()->setChecked(true);
    // A day of month of 40 is refused with a message naming the field, and the dialog stays open.
    dialog.MonthDayEdit()->setText("40");
    dialog.accept();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Error in \"day of month\""});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.MonthDayEdit()->setText("15");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // 15 is accepted and stored as an integer. The summary, asked with its second argument true,
    // then describes the monthly rule.
    EXPECT_EQ(copy.Vars().GetInt64(kOrgVarRepeatMonthDay), 15);
    EXPECT_EQ(OrgRepetitionSummary(copy, true), "Repeating: active. Every 15 day of month.");
}

TEST_F(EditorsTest, TheSoundDialogRoundTripsAndSaysWhyASoundCannotBePlayed) {
    const QString wave = m_dir.filePath("bell.wav");
    ASSERT_TRUE(OrgWriteFileBytes(wave, OrgTestSilentWave()));
    const QString missing = m_dir.filePath("gone.wav");
    // The reminder sound points at a path that was never created.
    COrgItem task = COrgTestItem(OrgItemTask, "Alarm").Var(kOrgVarReminderSound, missing);

    COrgTaskReminderOptionsDlg dialog(task);
    EXPECT_EQ(dialog.windowTitle(), "Reminder options");
    // A stored path selects the custom radio even when the file is missing. Play is disabled, and
    // the problem line shows the same text as the button's tooltip.
    EXPECT_TRUE(dialog.CustomRadio()->isChecked());
    EXPECT_EQ(dialog.PathEdit()->text(), missing);
    EXPECT_FALSE(dialog.PlayButton()->isEnabled());
    EXPECT_TRUE(dialog.PlayButton()->toolTip().contains("is not there"))
        << dialog.PlayButton()->toolTip().toStdString();
    EXPECT_EQ(dialog.ProblemLine()->text(), dialog.PlayButton()->toolTip());

    // The scripted text is what the sound file chooser returns. Choosing a real wave file enables
    // Play and clears the problem line.
    m_ui.QueueText(wave);
    dialog.Browse();
    EXPECT_EQ(m_ui.Calls().back().text, kOrgSoundFileTitle);
    EXPECT_EQ(m_ui.Calls().back().extra, QStringList{kOrgSoundFileFilter});
    EXPECT_EQ(dialog.PathEdit()->text(), wave);
    EXPECT_TRUE(dialog.PlayButton()->isEnabled());
    EXPECT_TRUE(dialog.ProblemLine()->text().isEmpty());

    // A file that is not a sound says so, and no message box is ever shown for it.
    ASSERT_TRUE(OrgWriteFileBytes(m_dir.filePath("notes.wav"), "plain text"));
    dialog.PathEdit()->setText(m_dir.filePath("notes.wav"));
    EXPECT_FALSE(dialog.PlayButton()->isEnabled());
    EXPECT_FALSE(dialog.Play());
    EXPECT_FALSE(dialog.ProblemLine()->text().isEmpty());
    EXPECT_TRUE(m_ui.Messages().isEmpty());

    dialog.PathEdit()->setText(wave);
    // Accept writes the custom path into the task's variables.
    dialog.accept();
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderSound), wave);
    // The default choice reads back as an empty string and "no sound" as "none". A dialog reopened
    // on the same task selects the matching radio.
    for (const auto& [radio, stored] : {std::pair{0, QString()}, std::pair{1, QStringLiteral("none")}}) {
        COrgTaskReminderOptionsDlg again(task);
        (radio == 0 ? again.DefaultRadio() : again.NoneRadio())->setChecked(true);
        again.accept();
        EXPECT_EQ(task.Vars().GetString(kOrgVarReminderSound), stored);
        COrgTaskReminderOptionsDlg reopened(task);
        EXPECT_TRUE((radio == 0 ? reopened.DefaultRadio() : reopened.NoneRadio())->isChecked());
    }
}

// ---- the to-do editor ----

TEST_F(EditorsTest, TheDeadlineBoxEnablesThePickersAndIsTheDeadlineFlag) {
    COrgEditToDo editor(OrgMakeNewItem(OrgItemToDo, "\\Work", QString()), true, "\\Work");
    EXPECT_FALSE(editor.DeadlineBox()->isChecked());
    EXPECT_FALSE(editor.DeadlinePicker()->isEnabled());
    // A new to-do's empty date is shown as now.
    EXPECT_NEAR(editor.DeadlinePicker()->Value().GetDouble(), COrgDateTime::Now().GetDouble(), 0.01);
    // Checking the deadline box enables the picker, and saving sets the deadline flag with the
    // picked time as the task end.
    editor.DeadlineBox()->setChecked(true);
    EXPECT_TRUE(editor.DeadlinePicker()->isEnabled());
    editor.DeadlinePicker()->DateEdit()->setDate(QDate(2025, 12, 24));
    editor.DeadlinePicker()->TimeEdit()->setTime(QTime(18, 0));
    editor.TitleEdit()->setText("Presents");
    editor.accept();
    const COrgItem* saved = Stored(editor.SavedGuid());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->HasFlag(kOrgFlagDeadline));
    EXPECT_EQ(Hm(saved->GetTaskEnd()), "2025-12-24 18:00");

    COrgEditToDo again(*saved, false);
    EXPECT_TRUE(again.DeadlineBox()->isChecked());
    // Unchecking only clears the flag: the stored end date stays 18:00 on 24 December.
    again.DeadlineBox()->setChecked(false);
    again.accept();
    EXPECT_FALSE(Stored(editor.SavedGuid())->HasFlag(kOrgFlagDeadline));
    EXPECT_EQ(Hm(Stored(editor.SavedGuid())->GetTaskEnd()), "2025-12-24 18:00");
}

TEST_F(EditorsTest, AToDoWithoutADeadlineKeepsItsStoredDate) {
    const QString guid = Add(COrgTestItem(OrgItemToDo, "Someday"));
    COrgEditToDo editor(*Stored(guid), false);
    // The word "high" in the priority box is saved as priority 100.
    editor.PriorityBox()->setEditText("high");
    editor.accept();
    // With no deadline set, the zero date stored with the item is kept rather than replaced by the
    // picker's "now".
    EXPECT_EQ(Stored(guid)->GetTaskEnd(), COrgDateTime(0.0));
    EXPECT_FALSE(Stored(guid)->HasFlag(kOrgFlagDeadline));
    EXPECT_EQ(Stored(guid)->GetPriority(), 100);
}

// ---- the contact editor ----

TEST_F(EditorsTest, TheContactTitleIsBuiltFromTheNamesUnlessEditedByHand) {
    COrgEditContact editor(OrgMakeNewItem(OrgItemContact, "\\Work", QString()), true, "\\Work");
    // The title starts read-only because it is built from the name fields.
    EXPECT_TRUE(editor.TitleEdit()->isReadOnly());
    EXPECT_EQ(editor.ManualTitleBox()->toolTip(), kOrgContactManualTitleTip);
    editor.Field("Company")->setText("Acme");
    // Each OnTimer call rebuilds the title. The company alone gives "Acme", a first name takes its
    // place, and first plus last name give "Ann Smith".
    editor.OnTimer();
    EXPECT_EQ(editor.TitleEdit()->text(), "Acme");
    editor.Field("First name")->setText("Ann");
    editor.OnTimer();
    EXPECT_EQ(editor.TitleEdit()->text(), "Ann");
    editor.Field("Last name")->setText("Smith");
    editor.OnTimer();
    EXPECT_EQ(editor.TitleEdit()->text(), "Ann Smith");

    // Checking the manual box makes the title editable, and later ticks leave the typed title
    // alone.
    editor.ManualTitleBox()->setChecked(true);
    EXPECT_FALSE(editor.TitleEdit()->isReadOnly());
    editor.TitleEdit()->setText("Dr. Ann Smith");
    editor.OnTimer();
    EXPECT_EQ(editor.TitleEdit()->text(), "Dr. Ann Smith");
    editor.accept();
    const COrgItem* saved = Stored(editor.SavedGuid());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetTitle(), "Dr. Ann Smith");
    // First name and company are stored under their bare field names, without a group prefix.
    EXPECT_EQ(saved->Vars().GetString("First name"), "Ann");
    EXPECT_EQ(saved->Vars().GetString("Company"), "Acme");

    // Reopened, a title typed by hand stays the user's.
    COrgEditContact again(*saved, false);
    // Reopened with a title that differs from the built name, the manual box comes back checked.
    // The next test shows a title that matches the names leaving it unchecked.
    EXPECT_TRUE(again.ManualTitleBox()->isChecked());
}

TEST_F(EditorsTest, PersonalAndBusinessShowOneGroupAtATimeAndBothAreSaved) {
    // Group fields are stored under "[Personal] " or "[Business] " plus the field name. The editor
    // shows one group's values at a time in the same fields.
    const QString guid = Add(COrgTestItem(OrgItemContact, "Ann Smith")
                                 .Var("First name", "Ann")
                                 .Var("Last name", "Smith")
                                 .Var("[Personal] E-mails", "ann@home.example")
                                 .Var("[Business] E-mails", "ann@acme.example"));
    COrgEditContact editor(*Stored(guid), false);
    EXPECT_FALSE(editor.ManualTitleBox()->isChecked());
    EXPECT_TRUE(editor.PersonalRadio()->isChecked());
    EXPECT_EQ(editor.Field("E-mails")->text(), "ann@home.example");
    // The city is typed while the personal group is shown, so it belongs to that group.
    editor.Field("City")->setText("Gdansk");

    // Switching to business stashes the personal values and loads the business ones. The e-mail
    // field changes, and the city field is empty because business has no city.
    QTest::mouseClick(editor.BusinessRadio(), Qt::LeftButton);
    EXPECT_EQ(editor.ShownGroup(), EOrgContactGroup::Business);
    EXPECT_EQ(editor.Field("E-mails")->text(), "ann@acme.example");
    EXPECT_TRUE(editor.Field("City")->text().isEmpty());
    editor.Field("Phone")->setText("+48 58 000 00 00");

    // Switching back restores the city typed earlier and empties the phone, which belongs to
    // business only.
    QTest::mouseClick(editor.PersonalRadio(), Qt::LeftButton);
    EXPECT_EQ(editor.Field("City")->text(), "Gdansk");
    EXPECT_TRUE(editor.Field("Phone")->text().isEmpty());
    editor.Field("Mobile phone")->setText("600 100 200");
    // Accept saves both groups, including the one not shown at the time.
    editor.accept();

    const COrgVarSet& vars = Stored(guid)->Vars();
    EXPECT_EQ(vars.GetString("[Personal] City"), "Gdansk");
    EXPECT_EQ(vars.GetString("[Personal] Mobile phone"), "600 100 200");
    EXPECT_EQ(vars.GetString("[Business] Phone"), "+48 58 000 00 00");
    EXPECT_EQ(vars.GetString("[Business] E-mails"), "ann@acme.example");
    // A field left empty is not written as a variable at all.
    EXPECT_EQ(vars.Find("[Business] City"), nullptr); // empty fields are not written
    EXPECT_EQ(Stored(guid)->GetTitle(), "Ann Smith");
}

TEST_F(EditorsTest, AClickOnAFieldLabelOpensItsValue) {
    COrgEditContact editor(COrgTestItem(OrgItemContact, "Ann")
                               .Var("[Personal] E-mails", "ann@example.org")
                               .Var("[Personal] Web", "ann.example.org")
                               .Var("[Personal] Skype", "ann.smith"),
                           false);
    editor.show();
    // Only labels whose fields hold a value open anything; the empty Phone and City add nothing.
    for (const char* field : {"E-mails", "Web", "Skype", "Phone", "City"})
        QTest::mouseClick(editor.FieldLabel(field), Qt::LeftButton);
    EXPECT_EQ(m_ui.Opened(),
              (QStringList{"mailto:ann@example.org", "http://ann.example.org", "callto:ann.smith"}));
    EXPECT_EQ(editor.Field("E-mails")->toolTip(), kOrgContactEmailTip);
    EXPECT_EQ(editor.Field("Web")->toolTip(), kOrgContactWebTip);
    EXPECT_EQ(editor.Field("Skype")->toolTip(), kOrgContactSkypeTip);
    EXPECT_EQ(editor.Field("Title")->toolTip(), kOrgContactTitleTip);
}

// ---- the properties dialog ----

TEST_F(EditorsTest, AFolderIsColouredAndRenamedInItsProperties) {
    Add(COrgTestItem(OrgItemNote, "Plan").In({"\\Work"}));
    // The dialog is built from the fields for the folder path, here \Work, which holds one note.
    COrgItemPropertiesDlg dialog(OrgFolderPropertiesFields("\\Work"));
    EXPECT_EQ(dialog.windowTitle(), kOrgPropertiesCaption);
    EXPECT_EQ(dialog.FieldEdit("Type:")->text(), "Folder");
    EXPECT_EQ(dialog.FieldEdit("Full path:")->text(), "\\Work");
    EXPECT_TRUE(dialog.FieldsButton()->isEnabled());
    QStringList entries;
    // Only enabled entries are collected: one field manager for each of the four item kinds.
    for (QAction* entry : dialog.FieldsButton()->menu()->actions())
        if (entry->isEnabled())
            entries << entry->text();
    EXPECT_EQ(entries, QStringList({"Manage tasks' fields", "Manage todo(s)' fields", "Manage notes' fields",
                                    "Manage contacts' fields"}));

    int chooserCalls = 0;
    // The injected chooser replaces the colour dialog, always returns one colour, and counts its
    // calls.
    dialog.SetColorChooser([&](const QColor&) -> std::optional<QColor> {
        ++chooserCalls;
        return QColor(0x33, 0x66, 0xCC);
    });
    // While the colour box is off, a click on the swatch only beeps and never calls the chooser.
    dialog.ClickSwatch();
    EXPECT_EQ(m_ui.Beeps(), 1); // not while "Color" is off
    EXPECT_EQ(chooserCalls, 0);
    dialog.ColorBox()->setChecked(true);
    QTest::mouseClick(dialog.ColorSwatch(), Qt::LeftButton);
    EXPECT_EQ(chooserCalls, 1);
    dialog.TitleEdit()->setText("Job");
    // The new title renames \Work to \Job. The folder's colour is stored under the new path, and
    // the note's folder list follows.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FolderPath(), "\\Job");
    const std::optional<SOrgFolderColor> color = OrgFolderColor("\\Job");
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->on);
    // The chosen QColor(0x33, 0x66, 0xCC) is stored packed as 0x3366CC.
    EXPECT_EQ(color->rgb, 0x3366CCu);
    EXPECT_EQ(m_doc->GetItemAt(0).GetFolders(), QStringList{"\\Job"});
}

TEST_F(EditorsTest, TheRootCannotBeRenamedAndAnItemShowsWhatItIs) {
    // The root folder's title field is disabled, so the root cannot be renamed.
    COrgItemPropertiesDlg root(OrgFolderPropertiesFields("\\"));
    EXPECT_FALSE(root.TitleEdit()->isEnabled());

    const QString guid =
        Add(COrgTestItem(OrgItemToDo, "Taxes").In({"\\Work", "\\Home"}).Var("Colour", "red"));
    // For an item the dialog is built from the item's guid. Its folders appear joined by ";" in
    // the path field.
    COrgItemPropertiesDlg dialog(OrgPropertiesFields(guid));
    EXPECT_EQ(dialog.FieldEdit("Type:")->text(), "ToDo");
    EXPECT_EQ(dialog.FieldEdit("Unique ID:")->text(), guid);
    EXPECT_EQ(dialog.FieldEdit("Full path:")->text(), "\\Work;\\Home");
    // An item's title is read-only here, and colour and field management are disabled. Its
    // variables are listed as text, which includes the "Colour" variable's name.
    EXPECT_TRUE(dialog.TitleEdit()->isReadOnly());
    EXPECT_FALSE(dialog.ColorBox()->isEnabled());
    EXPECT_FALSE(dialog.ColorSwatch()->isEnabled());
    EXPECT_FALSE(dialog.FieldsButton()->isEnabled());
    EXPECT_TRUE(dialog.Variables()->toPlainText().contains("Colour"));
}

} // namespace

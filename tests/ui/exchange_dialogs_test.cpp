// The exchange dialogs as users meet them: document export and import, CSV contacts import and
// the HTML export tool, over the current database, with files in a temporary folder and only the
// message boxes and choosers scripted.
#include "exchange/html_export.h"
#include "exchange/template_file.h"
#include "exchange/template_store.h"
#include "exchange/ui/csv_import_dialog.h"
#include "exchange/ui/document_exchange_dialogs.h"
#include "exchange/ui/exchange_folder_dialog.h"
#include "exchange/ui/html_export_dialog.h"
#include "exchange/ui/html_print.h"
#include "exchange/ui/template_editor_dialog.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "support/widget_find.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {
// Fixed guids so dialogs can be given chosen items and imported copies match local items by guid.
const QString kAnnGuid = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
const QString kBobGuid = QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000002}");
const QString kMilkGuid = QStringLiteral("{CCCCCCCC-0000-0000-0000-000000000003}");

// When the items here were last changed; an imported copy changed later wins.
const COrgDateTime kChanged(45000.0);
// Later than kChanged, so an imported copy carrying it counts as newer and updates the local item.
const COrgDateTime kChangedLater(45001.0);

// Linear search of the current document; returns the first item with that title, or nullptr if
// none has it.
const COrgItem* ByTitle(const QString& title) {
    COrgDocument* doc = OrgGetCurDoc();
    for (int i = 0; i < doc->GetItemCount(); ++i)
        if (doc->GetItemAt(i).GetTitle() == title)
            return &doc->GetItemAt(i);
    return nullptr;
}

// Reads the whole file and decodes it as UTF-8.
QString ReadText(const QString& path) {
    return QString::fromUtf8(OrgReadFileBytes(path));
}

class ExchangeDialogsTest : public ::testing::Test {
protected:
    // Each test gets a fresh current document in its own temporary folder: Ann and Bob filed in
    // \Friends, and 'Buy milk' with no folder.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        doc->Tree().FindOrCreatePath(QStringLiteral("\\Inbox"));
        doc->Tree().FindOrCreatePath(QStringLiteral("\\Friends"));
        doc->AddItem(
            COrgTestItem(OrgItemContact, "Ann Lee").Guid(kAnnGuid).In({"\\Friends"}).Modified(kChanged));
        doc->AddItem(
            COrgTestItem(OrgItemContact, "Bob Stone").Guid(kBobGuid).In({"\\Friends"}).Modified(kChanged));
        doc->AddItem(COrgTestItem(OrgItemToDo, "Buy milk").Guid(kMilkGuid).Modified(kChanged));
        OrgSetMainWindow(&m_window);
    }
    // The current document is global and outlives the fixture, so it is emptied for the next test.
    void TearDown() override {
        OrgSetMainWindow(nullptr);
        OrgGetCurDoc()->Clear();
    }
    QString File(const QString& name) const { return m_dir.filePath(name); }
    QStringList AllGuids() const { return {kAnnGuid, kBobGuid, kMilkGuid}; }

    QTemporaryDir m_dir;
    COrgFakeMainWindow m_window;
    COrgChangeRecorder m_changes;
    // m_guard is declared after m_ui, so it is destroyed before the desktop it points to.
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

// --- Document export and import ---------------------------------------------------------------

TEST_F(ExchangeDialogsTest, ExportDocumentWritesTheChosenItemsAndShowsTheReport) {
    struct SCase {
        const char* name;
        const char* radio; // none when null
        QStringList selected;
        QString message;
        // Below zero means the dialog refused the choice and no file may exist.
        int exported; // items in the written file; -1: no file
    };
    const QString report3 = "Report\r\nProcessed:3\r\nAdded:3\r\nExisting and updated:0\r\n";
    const QString report1 = "Report\r\nProcessed:1\r\nAdded:1\r\nExisting and updated:0\r\n";
    // With no radio button the filter is undefined; selectedOnly with nothing selected has nothing
    // to export; allDisplayed writes all three items whatever is selected; selectedOnly writes
    // only Bob.
    const SCase cases[] = {
        {"no filter", nullptr, {kBobGuid}, "undefined filter", -1},
        {"selected, none", "selectedOnly", {}, "nothing to export", -1},
        {"all displayed", "allDisplayed", {kBobGuid}, report3, 3},
        {"selected only", "selectedOnly", {kBobGuid}, report1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and calls pile up on the shared desktop, so each case starts from a clear one.
        m_ui.Clear();
        const QString path = File(QString::fromLatin1(c.name) + ".organizer");
        COrgExportDocumentDialog dialog(AllGuids(), c.selected);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Export : Zumbrel document");
        // The queued text answers the save chooser opened by browse, and it becomes the path
        // field's text.
        m_ui.QueueText(path);
        Click(dialog, "browse");
        ASSERT_EQ(m_ui.Calls().size(), 1u);
        EXPECT_EQ(m_ui.Calls()[0].kind, "save");
        EXPECT_EQ(m_ui.Calls()[0].text, "Export to file");
        EXPECT_EQ(Child<QLineEdit>(dialog, "path")->text(), path);
        if (c.radio)
            Click(dialog, c.radio);
        Click(dialog, "ok");

        ASSERT_EQ(m_ui.Messages().size(), 1);
        EXPECT_TRUE(m_ui.Messages()[0].startsWith(c.message)) << m_ui.Messages()[0].toStdString();
        // A refused choice leaves the dialog open to correct it.
        EXPECT_EQ(dialog.isVisible(), c.exported < 0);
        if (c.exported < 0) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        COrgDocument exported;
        // The written file is loaded back as a document to count what it holds.
        ASSERT_TRUE(exported.Load(path));
        EXPECT_EQ(exported.GetItemCount(), c.exported);
    }
}

TEST_F(ExchangeDialogsTest, ExportDocumentThatCannotBeWrittenFailsAndCloses) {
    COrgExportDocumentDialog dialog(AllGuids(), {});
    dialog.show();
    // The folder doesn't exist, so writing fails: unlike a refused choice, the failure closes the
    // dialog.
    Child<QLineEdit>(dialog, "path")->setText(File("no/such/folder/out.organizer"));
    Click(dialog, "allDisplayed");
    Click(dialog, "ok");
    EXPECT_EQ(m_ui.Messages(), QStringList{"Operation failed"});
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ExchangeDialogsTest, ImportDocumentMergesKeepingFoldersAndReports) {
    // The source holds a newer Ann filed elsewhere and a new item in a folder path missing here.
    COrgDocument source;
    // Ann has the local guid and a later time, so she is updated and moves to \Family; Plan is new
    // and brings \Work\Alpha into the tree. That gives Processed 2, Added 1, Updated 1.
    source.AddItem(
        COrgTestItem(OrgItemContact, "Ann Lee-Park").Guid(kAnnGuid).In({"\\Family"}).Modified(kChangedLater));
    source.AddItem(COrgTestItem(OrgItemNote, "Plan")
                       .Guid("{DDDDDDDD-0000-0000-0000-000000000004}")
                       .In({"\\Work\\Alpha"})
                       .Modified(kChanged));
    const QString path = File("in.organizer");
    ASSERT_TRUE(source.Save(path));

    m_window.m_folder = "\\Inbox";
    COrgImportDocumentDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Import : Zumbrel document");
    auto* keep = Child<QCheckBox>(dialog, "keepFolders");
    auto* current = Child<QCheckBox>(dialog, "currentFolder");
    EXPECT_TRUE(keep->isChecked());
    EXPECT_FALSE(current->isChecked());
    EXPECT_TRUE(current->isEnabled());
    // The box names the main window's current folder.
    EXPECT_EQ(current->text(), "Import to currently selected folder (\\Inbox)");

    m_ui.QueueText(path);
    Click(dialog, "browse");
    EXPECT_EQ(m_ui.Calls().back().kind, "open");
    Click(dialog, "ok");
    EXPECT_EQ(m_ui.Messages(), QStringList{"Report\r\nProcessed:2\r\nAdded:1\r\nExisting and updated:1\r\n"
                                           "Existing and unchanged:0\r\n"});
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_NE(ByTitle("Ann Lee-Park"), nullptr);
    EXPECT_EQ(ByTitle("Ann Lee-Park")->GetFolders(), QStringList{"\\Family"});
    EXPECT_NE(OrgGetCurDoc()->Tree().FindByPath("\\Work\\Alpha"), nullptr);
    // One import refreshes the item list once and the folder tree once.
    EXPECT_EQ(m_changes.Refreshes(), 1);
    EXPECT_EQ(m_changes.TreeRefreshes(), 1);
}

TEST_F(ExchangeDialogsTest, ImportDocumentIntoTheCurrentFolderFilesEveryItemThere) {
    COrgDocument source;
    source.AddItem(
        COrgTestItem(OrgItemContact, "Ann Lee").Guid(kAnnGuid).In({"\\Family"}).Modified(kChangedLater));
    source.AddItem(COrgTestItem(OrgItemNote, "Plan")
                       .Guid("{DDDDDDDD-0000-0000-0000-000000000004}")
                       .In({"\\Work"})
                       .Modified(kChanged));
    const QString path = File("in.organizer");
    ASSERT_TRUE(source.Save(path));

    m_window.m_folder = "\\Inbox";
    COrgImportDocumentDialog dialog;
    dialog.show();
    Child<QLineEdit>(dialog, "path")->setText(path);
    // With currentFolder ticked both items are filed in \Inbox, and the source's folders are never
    // created here.
    Click(dialog, "currentFolder");
    Click(dialog, "ok");
    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_TRUE(m_ui.Messages()[0].startsWith("Report\r\nProcessed:2\r\nAdded:1\r\nExisting and updated:1"));
    EXPECT_EQ(ByTitle("Ann Lee")->GetFolders(), QStringList{"\\Inbox"});
    EXPECT_EQ(ByTitle("Plan")->GetFolders(), QStringList{"\\Inbox"});
    EXPECT_EQ(OrgGetCurDoc()->Tree().FindByPath("\\Work"), nullptr);
}

TEST_F(ExchangeDialogsTest, ImportDocumentWithoutCurrentFolderOrFileFails) {
    m_window.m_folder = "\\R&D";
    // A '&' in a folder name is doubled so it is not read as a shortcut marker.
    EXPECT_EQ(COrgImportDocumentDialog().CurrentFolderBox()->text(),
              "Import to currently selected folder (\\R&&D)");

    m_window.m_folder = QString();
    COrgImportDocumentDialog dialog;
    dialog.show();
    auto* current = Child<QCheckBox>(dialog, "currentFolder");
    // With no current folder the box is disabled and its caption drops the folder name.
    EXPECT_FALSE(current->isEnabled());
    EXPECT_EQ(current->text(), "Import to &currently selected folder");
    // A missing file fails the import, leaves the three items alone and still closes the dialog.
    Child<QLineEdit>(dialog, "path")->setText(File("missing.organizer"));
    Click(dialog, "ok");
    ASSERT_FALSE(m_ui.Messages().isEmpty());
    EXPECT_EQ(m_ui.Messages().last(), "Operation failed");
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), 3);
    EXPECT_FALSE(dialog.isVisible());
}

// --- CSV contacts import ----------------------------------------------------------------------

namespace {
// The dialog over a file, opened as the menu command opens it.
std::unique_ptr<COrgCsvImportDialog> OpenCsv(COrgFakeDesktop& ui, const QString& folder,
                                             const QString& path) {
    // A folder other than the root is confirmed first, so an OK answer is queued before the file
    // path.
    if (folder != QLatin1String("\\"))
        ui.QueueAnswer(OrgIdOk);
    ui.QueueText(path);
    std::unique_ptr<COrgCsvImport> import = OrgCsvImportOpen(folder);
    // Null when opening stops; the dialog takes ownership of the opened import.
    if (!import)
        return nullptr;
    auto dialog = std::make_unique<COrgCsvImportDialog>(std::move(import), folder);
    dialog->show();
    return dialog;
}

QStringList HeaderCaptions(const QTableView* grid) {
    QStringList captions;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        captions << grid->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

// Clicks a column header and picks an entry of the menu that pops up.
void AssignByHeader(COrgCsvImportDialog& dialog, int column, const QString& caption) {
    QHeaderView* header = dialog.Grid()->horizontalHeader();
    // Ten pixels into the column's section at half the header height, so the click falls inside
    // that section.
    const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QMenu* menu = dialog.ColumnMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->text() == caption) {
            action->trigger();
            menu->close();
            return;
        }
    }
    // FAIL() ends only this helper; the calling test goes on with the failure recorded.
    FAIL() << "no menu entry " << caption.toStdString();
}
} // namespace

TEST_F(ExchangeDialogsTest, CsvImportOfAFixtureWithAssignedColumnsMakesContacts) {
    auto dialog = OpenCsv(m_ui, "\\Friends", OrgTestDataPath("csv/semicolon_utf16le.csv"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Import : CSV -> Contacts");
    EXPECT_EQ(m_ui.Messages(),
              QStringList{"Importing to folder:\\Friends\r\nAre you sure you want to continue?"});
    // Warning mode reports model inconsistencies as warnings rather than failures while the test
    // drives the grid.
    QAbstractItemModelTester tester(dialog->Grid()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    EXPECT_EQ(Child<QLineEdit>(*dialog, "delimiter")->text(), ";");
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "header")->isChecked());
    QTableView* grid = Child<QTableView>(*dialog, "grid");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // The file is UTF-16LE with semicolons: two records under a header, seven unassigned columns,
    // and 'Weißmann' decoded intact.
    EXPECT_EQ(HeaderCaptions(grid), QStringList(7, "click..."));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 130);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QString::fromUtf8("Weißmann"));

    // The menu offers Title, then the contact list's fields.
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    ASSERT_NE(dialog->ColumnMenu(), nullptr);
    QStringList entries;
    for (const QAction* action : dialog->ColumnMenu()->actions())
        entries << action->text();
    QStringList expected;
    for (const SOrgCsvColumnChoice& choice : OrgCsvColumnChoices("\\Friends"))
        expected << choice.caption;
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(entries.value(0), "Title");
    dialog->ColumnMenu()->close();

    // Title appears in the header as org_title; other assignments show the caption chosen, and
    // untouched columns stay 'click...'.
    AssignByHeader(*dialog, 0, "Title");
    AssignByHeader(*dialog, 2, "Company");
    AssignByHeader(*dialog, 3, "[Personal] E-mails");
    EXPECT_EQ(HeaderCaptions(grid).mid(0, 5),
              (QStringList{"org_title", "click...", "Company", "[Personal] E-mails", "click..."}));

    const int before = OrgGetCurDoc()->GetItemCount();
    Click(*dialog, "ok");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(m_ui.Messages().last(), "2 records successfully imported");
    ASSERT_EQ(OrgGetCurDoc()->GetItemCount(), before + 2);
    // Imported items are appended in file order, so the first new one is at the old count.
    const COrgItem& first = OrgGetCurDoc()->GetItemAt(before);
    EXPECT_EQ(first.GetTitle(), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(first.GetType(), OrgItemContact);
    EXPECT_EQ(first.GetFolders(), QStringList{"\\Friends"});
    EXPECT_EQ(first.Vars().GetString("Company"), "Nordlicht GmbH");
    EXPECT_EQ(first.Vars().GetString("[Personal] E-mails"), "j.weissmann@example.de");
    const COrgItem& second = OrgGetCurDoc()->GetItemAt(before + 1);
    EXPECT_EQ(second.GetTitle(), QString::fromUtf8("Élodie"));
    // A record with no company still gets the Company field, left empty.
    EXPECT_EQ(second.Vars().GetString("Company"), "");
    EXPECT_GE(m_changes.Refreshes(), 1);
}

TEST_F(ExchangeDialogsTest, CsvDelimiterAndHeaderOptionsReshapeTheGrid) {
    auto dialog = OpenCsv(m_ui, "\\", OrgTestDataPath("csv/semicolon_utf16le.csv"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_ui.Messages().isEmpty()); // no folder question for the root
    QTableView* grid = dialog->Grid();
    auto* delimiter = Child<QLineEdit>(*dialog, "delimiter");
    auto* header = Child<QCheckBox>(*dialog, "header");

    // Unticking the header box puts the field names back among the data.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(dialog->Import().HasHeader());
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Vorname");

    // One character typed takes effect at once: a comma cuts nothing here.
    delimiter->selectAll();
    QTest::keyClicks(delimiter, ",");
    EXPECT_EQ(dialog->Import().Delimiter(), QLatin1Char(','));
    EXPECT_EQ(grid->model()->columnCount(), 1);

    // Two characters are refused on OK: the message, the field back, nothing imported.
    const int before = OrgGetCurDoc()->GetItemCount();
    // Set without typing, so the refusal comes only on OK: the field returns to the last accepted
    // ',' and the grid is unchanged.
    delimiter->setText("ab");
    Click(*dialog, "ok");
    EXPECT_EQ(m_ui.Messages(), QStringList{"Bad delimeter entered"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(delimiter->text(), ",");
    EXPECT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), before);
}

TEST_F(ExchangeDialogsTest, CsvEncodingBoxShowsTheGuessAndRereadsTheFile) {
    auto dialog = OpenCsv(m_ui, "\\", OrgTestDataPath("csv/contacts_pl_cp1250.csv"));
    ASSERT_NE(dialog, nullptr);
    auto* encoding = Child<QComboBox>(*dialog, "encoding");
    // Index 0 is the automatic entry showing the guessed encoding; picking another rereads the
    // file, changing the decoded letters while the header setting stays.
    EXPECT_EQ(encoding->currentIndex(), 0);
    EXPECT_EQ(encoding->currentText(), "Automatic: windows-1250");
    EXPECT_EQ(dialog->Grid()->model()->index(0, 4).data().toString(), QString::fromUtf8("Łódź"));
    const int western = encoding->findText("windows-1252 (Western European)");
    ASSERT_GE(western, 0);
    encoding->setCurrentIndex(western);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is sent by hand.
    emit encoding->activated(western);
    EXPECT_EQ(dialog->Grid()->model()->index(0, 4).data().toString(), QString::fromUtf8("£ódŸ"));
    EXPECT_TRUE(dialog->Import().HasHeader());
}

TEST_F(ExchangeDialogsTest, ExchangeFolderDialogListsEveryFolderWithTheCurrentChosen) {
    COrgExchangeFolderDialog dialog("Import : vCard -> Contacts",
                                    "File the imported contacts in the folder:", "\\Friends");
    QStringList folders;
    for (int i = 0; i < dialog.FolderBox()->count(); ++i)
        folders << dialog.FolderBox()->itemText(i);
    // The root comes first, then the folders of the tree; the initially chosen folder is the one
    // passed in.
    EXPECT_EQ(folders, (QStringList{"\\", "\\Inbox", "\\Friends"}));
    EXPECT_EQ(dialog.Folder(), "\\Friends");
    dialog.FolderBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Folder(), "\\Inbox");
    // A folder that is not there leaves the root chosen.
    COrgExchangeFolderDialog gone("Export", "Export from:", "\\Gone");
    EXPECT_EQ(gone.Folder(), "\\");
}

TEST_F(ExchangeDialogsTest, CsvImportCommandStopsWhenTheUserCancelsOrTheFileIsUnreadable) {
    // Cancel on the folder confirmation ends the command before any file chooser opens.
    m_ui.QueueAnswer(OrgIdCancel);
    EXPECT_FALSE(OrgShowImportCsvDialog(nullptr, "\\Friends"));
    EXPECT_EQ(m_ui.Calls().size(), 1u); // no file chooser after Cancel

    m_ui.Clear();
    // The root asks no confirmation, so only the path is queued; an unreadable file is reported.
    m_ui.QueueText(File("missing.csv"));
    EXPECT_FALSE(OrgShowImportCsvDialog(nullptr, "\\"));
    EXPECT_EQ(m_ui.Messages(), QStringList{"Could not load the file"});
}

TEST_F(ExchangeDialogsTest, CsvGridOfAHundredThousandRecordsOpensAtOnce) {
    // One header line and 100000 records, about the size where building a widget per cell would be
    // too slow.
    QByteArray bytes = "First;Last;E-mail;City\r\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "Ann" + QByteArray::number(i) + ";Lee;ann" + QByteArray::number(i) + "@example.org;Oslo\r\n";
    const QString path = File("big.csv");
    ASSERT_TRUE(OrgWriteFileBytes(path, bytes));

    QElapsedTimer timer;
    timer.start();
    auto dialog = OpenCsv(m_ui, "\\", path);
    ASSERT_NE(dialog, nullptr);
    // Events are processed inside the timed span so showing and scrolling to the last row are
    // counted.
    QCoreApplication::processEvents();
    dialog->Grid()->scrollToBottom();
    QCoreApplication::processEvents();
    // Generous for a loaded machine; copying every cell into widgets takes far longer.
    EXPECT_LT(timer.elapsed(), 4000);
    // The first line is made of address-book field names ("First", "Last", "E-mail", "City"),
    // so it is the header, and every other line a record.
    EXPECT_EQ(dialog->Grid()->model()->rowCount(), 100000);
    EXPECT_EQ(dialog->Grid()->model()->index(99999, 0).data().toString(), "Ann99999");
}

// --- HTML export ------------------------------------------------------------------------------

namespace {
class HtmlExportDialogTest : public ExchangeDialogsTest {
protected:
    void SetUp() override {
        ExchangeDialogsTest::SetUp();
        // Copies the sample template into the store, so the list shows the built-in layout and
        // contact_cards.
        const QString folder = m_store.TemplateFolder("contact_cards");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(OrgTestDataPath("templates/contact_cards/template.org_export_template"),
                                OrgTemplateFilePath(folder)));
    }
    // Every dialog starts with out.html as target; an engaged days vector, even an empty one, is
    // what the calendar check tests.
    std::unique_ptr<COrgHtmlExportDialog> Open(const QStringList& shown, const QStringList& selected,
                                               std::optional<std::vector<COrgDateTime>> days = std::nullopt) {
        auto dialog = std::make_unique<COrgHtmlExportDialog>(shown, selected, std::move(days), m_store);
        dialog->show();
        dialog->TargetEdit()->setText(File("out.html"));
        return dialog;
    }
    // What the preview shows, as text.
    static QString PreviewText(const COrgHtmlExportDialog& dialog) {
        return Child<QTextBrowser>(dialog, "preview")->toPlainText();
    }

    // Built from m_dir, which the base class constructs first.
    COrgTemplateStore m_store{m_dir.filePath("export_templates")};
};
} // namespace

TEST_F(HtmlExportDialogTest, BuiltInLayoutWritesTheListAndOpensTheFile) {
    auto dialog = Open(AllGuids(), {kBobGuid});
    EXPECT_EQ(dialog->windowTitle(), "General Export tool");
    auto* list = Child<QListWidget>(*dialog, "templates");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "contact_cards");
    // Row 0 is the built-in layout, for which no template name is selected; the preview lists all
    // shown items, milk included.
    EXPECT_EQ(dialog->SelectedTemplate(), QString()); // the built-in layout
    EXPECT_TRUE(PreviewText(*dialog).contains("Buy milk"));
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "afterOpen")->isChecked());

    // Generating with the default 'after' choice closes the tool without a message and opens the
    // written file on the desktop.
    Click(*dialog, "generate");
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    const QString page = ReadText(File("out.html"));
    EXPECT_TRUE(page.contains("<b><u>Ann Lee</u></b><br>\r\n"));
    EXPECT_TRUE(page.contains("<b><u>Buy milk</u></b><br>\r\n"));
    EXPECT_TRUE(page.contains("<center>Generated with Zumbrel</center>"));
    EXPECT_EQ(m_ui.Opened(), QStringList{File("out.html")});
}

TEST_F(HtmlExportDialogTest, TemplateLayoutOfTheSelectedItemsWithItsPreview) {
    auto dialog = Open(AllGuids(), {kBobGuid});
    // exportSelected limits export to Bob; choosing row 1 switches to contact_cards and rewrites
    // the preview.
    Click(*dialog, "exportSelected");
    auto* list = Child<QListWidget>(*dialog, "templates");
    list->setCurrentRow(1);
    EXPECT_EQ(dialog->SelectedTemplate(), "contact_cards");
    // The preview is the template's page of the items, written to the temporary folder.
    EXPECT_TRUE(PreviewText(*dialog).contains("Bob Stone"));
    EXPECT_FALSE(PreviewText(*dialog).contains("Ann Lee"));
    EXPECT_TRUE(ReadText(OrgHtmlPreviewPath()).contains("<div class='card'><h2>Bob Stone</h2>"));

    // afterNothing leaves the file unopened, and the template page has no built-in footer.
    Click(*dialog, "afterNothing");
    Click(*dialog, "generate");
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    const QString page = ReadText(File("out.html"));
    EXPECT_TRUE(page.contains("<div class='card'><h2>Bob Stone</h2>"));
    EXPECT_FALSE(page.contains("Ann Lee"));
    EXPECT_FALSE(page.contains("Generated with"));
    EXPECT_TRUE(m_ui.Opened().isEmpty());
}

TEST_F(HtmlExportDialogTest, FailuresKeepTheToolOpenWithTheirMessage) {
    struct SCase {
        const char* name;
        QStringList shown;
        std::optional<std::vector<COrgDateTime>> days;
        QString target;
        QString message;
    };
    const QString blocked = File("no/such/folder/out.html");
    // An empty list, an empty calendar day list and a target in a missing folder are each refused
    // with their own message, leaving the tool open and no file written.
    const SCase cases[] = {
        {"empty list", {}, std::nullopt, File("a.html"), "nothing to export"},
        {"calendar without days", AllGuids(), std::vector<COrgDateTime>{}, File("b.html"),
         "no dates available at calendar module"},
        {"file cannot be made", AllGuids(), std::nullopt, blocked, "failed creating file:" + blocked},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.Clear();
        auto dialog = Open(c.shown, {}, c.days);
        dialog->TargetEdit()->setText(c.target);
        Click(*dialog, "generate");
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(QFile::exists(c.target));
    }
}

TEST_F(HtmlExportDialogTest, ATemplateThatNoLongerLoadsIsReported) {
    auto dialog = Open(AllGuids(), {});
    Child<QListWidget>(*dialog, "templates")->setCurrentRow(1);
    // The template is deleted after it was selected, so generation reports it can't load it and
    // writes nothing.
    ASSERT_TRUE(QDir(m_store.TemplateFolder("contact_cards")).removeRecursively());
    Click(*dialog, "generate");
    EXPECT_EQ(m_ui.Messages(), QStringList{"Failed loading template."});
    EXPECT_FALSE(QFile::exists(File("out.html")));
}

TEST_F(HtmlExportDialogTest, PrintAfterGeneratingPrintsTheWrittenFile) {
    auto dialog = Open(AllGuids(), {});
    QPrinter printer;
    // A PDF printer writing to a file, so printing produces no device output; the file starts with
    // %PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(File("printed.pdf"));
    dialog->SetPrinter(&printer);
    Click(*dialog, "afterPrint");
    Click(*dialog, "generate");
    EXPECT_TRUE(QFile::exists(File("out.html")));
    EXPECT_TRUE(OrgReadFileBytes(File("printed.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(m_ui.Opened().isEmpty());
}

TEST_F(HtmlExportDialogTest, TargetChooser) {
    auto dialog = Open(AllGuids(), {});
    m_ui.QueueText(File("chosen.html"));
    Click(*dialog, "chooseTarget");
    ASSERT_EQ(m_ui.Calls().size(), 1u);
    EXPECT_EQ(m_ui.Calls()[0].kind, "save");
    EXPECT_EQ(m_ui.Calls()[0].text, "Export to file");
    EXPECT_EQ(dialog->TargetEdit()->text(), File("chosen.html"));
    // Cancelling the chooser keeps the path.
    Click(*dialog, "chooseTarget");
    EXPECT_EQ(dialog->TargetEdit()->text(), File("chosen.html"));
}

TEST_F(HtmlExportDialogTest, TemplateCommandsCreateEditAndBrowse) {
    auto dialog = Open(AllGuids(), {});
    // The built-in layout is no template to edit.
    Click(*dialog, "editTemplate");
    EXPECT_EQ(m_ui.Messages(), QStringList{"Select a template first."});
    EXPECT_EQ(dialog->findChild<COrgTemplateEditorDialog*>(), nullptr);

    Click(*dialog, "browseTemplates");
    EXPECT_EQ(m_ui.Opened(), QStringList{m_store.Folder()});

    // A new template is listed, selected and opened in the editor.
    m_ui.Clear();
    m_ui.QueueText(QString("Plain list"));
    // The prompt's answer names the new template, which is listed third, selected and opened in an
    // editor owned by the dialog.
    Click(*dialog, "newTemplate");
    EXPECT_EQ(m_ui.Calls().at(0).kind, "prompt");
    EXPECT_EQ(m_ui.Calls().at(0).text, "Enter the title of new template");
    EXPECT_EQ(dialog->SelectedTemplate(), "Plain list");
    EXPECT_EQ(Child<QListWidget>(*dialog, "templates")->count(), 3);
    auto* editor = dialog->findChild<COrgTemplateEditorDialog*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Exporting: template editor");
    editor->TextEdit("sStart")->setPlainText("<ul>");
    editor->TextEdit("sItemStart")->setPlainText("<li>%org_title%\n");
    editor->TextEdit("sEnd")->setPlainText("</ul>");
    Click(*editor, "ok");
    // Polls until the editor is gone from the dialog's children before reading the saved file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->findChild<COrgTemplateEditorDialog*>() == nullptr; }));

    COrgExportTemplate saved;
    ASSERT_TRUE(saved.Load(m_store.TemplateFolder("Plain list")));
    // The editor's '\n' line break is saved as '\r\n'.
    EXPECT_EQ(saved.itemStart, "<li>%org_title%\r\n");
    EXPECT_EQ(saved.start, "<ul>");
    // The preview follows the edit.
    EXPECT_TRUE(PreviewText(*dialog).contains("Ann Lee"));
    EXPECT_FALSE(PreviewText(*dialog).contains("Generated with"));

    // The same title again is refused.
    m_ui.Clear();
    // Titles are compared without regard to case, so this one counts as taken: a message and no
    // editor.
    m_ui.QueueText(QString("plain LIST"));
    Click(*dialog, "newTemplate");
    EXPECT_EQ(m_ui.Messages(), QStringList{"Template with this name already exists"});
    EXPECT_EQ(dialog->findChild<COrgTemplateEditorDialog*>(), nullptr);
}

TEST_F(HtmlExportDialogTest, EditorKeepsTheTextsOfAnExistingTemplate) {
    auto dialog = Open(AllGuids(), {});
    dialog->SelectTemplate("contact_cards");
    const QString file = OrgTemplateFilePath(m_store.TemplateFolder("contact_cards"));
    COrgExportTemplate before;
    ASSERT_TRUE(before.Load(file));
    Click(*dialog, "editTemplate");
    auto* editor = dialog->findChild<COrgTemplateEditorDialog*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->TextEdit("sItemVariables")->toPlainText(),
              "<tr><td>%var_name%</td><td>%var%</td></tr>\n");
    Click(*editor, "ok");
    COrgExportTemplate after;
    ASSERT_TRUE(after.Load(file));
    // OK without edits saves a template equal to the one loaded.
    EXPECT_EQ(after, before);

    // "Save as..." writes another file and goes on with it.
    auto* again = new COrgTemplateEditorDialog(file, dialog.get());
    again->show();
    m_ui.QueueText(File("copy"));
    Click(*again, "saveTemplateAs");
    // The chosen name gets the template extension, and the editor goes on with the new file.
    EXPECT_EQ(again->FilePath(), File("copy.org_export_template"));
    COrgExportTemplate copy;
    ASSERT_TRUE(copy.Load(File("copy.org_export_template")));
    EXPECT_EQ(copy, before);
    delete again;
}

TEST_F(ExchangeDialogsTest, PrintItemsPrintsTheBuiltInLayoutOrBeeps) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(File("items.pdf"));
    EXPECT_TRUE(OrgPrintItems(nullptr, {kAnnGuid, kMilkGuid}, &printer));
    EXPECT_TRUE(OrgReadFileBytes(File("items.pdf")).startsWith("%PDF"));

    // An unknown guid leaves nothing to print: the call returns false and beeps once.
    EXPECT_FALSE(OrgPrintItems(nullptr, {"{00000000-0000-0000-0000-00000000DEAD}"}, &printer));
    EXPECT_EQ(m_ui.Beeps(), 1);
}

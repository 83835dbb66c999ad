/*
 * Exercises COrgCsvImport from text or file to contacts. SetText or LoadFile decodes the input,
 * guesses the delimiter and whether the first record is a header, and builds a grid in which a
 * field that a record lacks reads "error". AssignVariable maps grid columns to variables, and
 * Import then adds one contact per data row to a folder, reporting through the fake desktop while
 * one refresh is recorded. OrgCsvImportOpen runs the folder question and the file chooser before
 * loading, and OrgCsvColumnChoices lists the variables a column may take. Changing the delimiter
 * or the encoding rebuilds the grid but keeps column assignments.
 */
#include "exchange/csv_import.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "support/change_recorder.h"
#include "support/test_support.h"
#include "views/columns.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
class CsvImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc.SetMainFilePath(QStringLiteral("/db/_main_data.organizer"));
        m_doc.Tree().FindOrCreatePath(QStringLiteral("Friends"));
        // The main window set here is cleared in TearDown, so no later test reaches this fixture's
        // window after it is destroyed.
        OrgSetMainWindow(&m_window);
    }
    void TearDown() override { OrgSetMainWindow(nullptr); }

    // The grid as text: rows of cells joined by "|".
    static QStringList Grid(const COrgCsvImport& import) {
        QStringList rows;
        for (int row = 0; row < import.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < import.ColumnCount(); ++column)
                cells << import.Cell(row, column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        // A failed write is reported, but the path is still returned.
        EXPECT_TRUE(OrgWriteFileBytes(path, bytes));
        return path;
    }
    // Items are indexed in the order Import added them.
    const COrgItem& Item(int index) const { return m_doc.GetItemAt(index); }

    QTemporaryDir m_dir;
    COrgDocument m_doc;
    COrgFakeMainWindow m_window;
    COrgChangeRecorder m_changes;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(CsvImportTest, ThreeRecordsBecomeThreeContactsInTheFolder) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("Name;E-mail;Phone;City;Mobile\r\n"
                                  "Ada Quill;ada@example.com;555 0100;Ashby;\r\n"
                                  "Bo Reyes;bo@example.com;;Fenwick;556\r\n"
                                  ";;;;\r\n"));
    // The five field names score 7, above the header threshold, so the first line is the header
    // and three data rows remain.
    EXPECT_TRUE(import.HasHeader());
    EXPECT_EQ(import.Delimiter(), QLatin1Char(';'));
    import.AssignVariable(0, QStringLiteral("org_title"));
    import.AssignVariable(1, QStringLiteral("[Personal] E-mails"));
    import.AssignVariable(3, QStringLiteral("[Personal] City"));

    // The all-empty record still becomes a contact with an empty title, so three are imported,
    // with one message and one refresh.
    EXPECT_EQ(import.Import(QStringLiteral("\\Friends"), &m_doc), 3);
    ASSERT_EQ(m_doc.GetItemCount(), 3);
    EXPECT_EQ(m_ui.Messages(), QStringList{"3 records successfully imported"});
    EXPECT_EQ(m_changes.Refreshes(), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Item(i).GetType(), OrgItemContact);
        EXPECT_EQ(Item(i).GetFolders(), QStringList{"\\Friends"});
        // Each contact gets its own 38-character GUID.
        EXPECT_EQ(Item(i).GetGuid().size(), 38);
        // Unassigned columns leave nothing behind.
        EXPECT_EQ(Item(i).Vars().GetCount(), 2);
    }
    EXPECT_NE(Item(0).GetGuid(), Item(1).GetGuid());
    EXPECT_EQ(Item(0).GetTitle(), "Ada Quill");
    EXPECT_EQ(Item(1).Vars().GetString("[Personal] City"), "Fenwick");
    EXPECT_EQ(Item(2).GetTitle(), QString());
}

// The title comes from org_title when it has text. Otherwise it is the first, middle and last
// names joined by single spaces, skipping empty ones, and the company is used only when no name is
// given; in the first case the empty org_title does not count and the company is ignored.
TEST_F(CsvImportTest, TitleIsComposedFromTheNamesWhenNoneWasImported) {
    struct SCase {
        const char* record;
        const char* title;
    };
    const SCase cases[] = {
        {"Ada;;Quill;Quill Ltd;", "Ada Quill"},
        {"Ada;;;;", "Ada"},
        {";Maria;;;", "Maria"},
        {";;;Copper Kettle;", "Copper Kettle"},
        {"Ada;;;Ignored;Given Title", "Given Title"},
        {";;;;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Each case gets its own document and import, so every record lands as item 0.
        m_ui.Clear();
        COrgDocument doc;
        COrgCsvImport import;
        import.SetText(QString::fromUtf8(c.record));
        import.AssignVariable(0, QStringLiteral("First name"));
        import.AssignVariable(1, QStringLiteral("Middle name"));
        import.AssignVariable(2, QStringLiteral("Last name"));
        import.AssignVariable(3, QStringLiteral("Company"));
        import.AssignVariable(4, QStringLiteral("org_title"));
        ASSERT_EQ(import.Import(QStringLiteral("\\"), &doc), 1);
        EXPECT_EQ(doc.GetItemAt(0).GetTitle(), QString::fromUtf8(c.title));
    }
}

TEST_F(CsvImportTest, ShortRecordsShowErrorCellsAndImportOnlyTheirFields) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("a;b;c\nd\ne;f"));
    // The lines hold 3, 1 and 2 fields: no header is found, and the widest record sets three
    // columns.
    EXPECT_FALSE(import.HasHeader());
    EXPECT_EQ(import.ColumnCount(), 3);
    EXPECT_EQ(Grid(import), (QStringList{"a|b|c", "d|error|error", "e|f|error"}));
    // IsCellMissing tells a lacking field apart from one that holds text; cell (2,1) holds "f".
    EXPECT_TRUE(import.IsCellMissing(1, 1));
    EXPECT_FALSE(import.IsCellMissing(2, 1));

    import.AssignVariable(0, QStringLiteral("org_title"));
    import.AssignVariable(2, QStringLiteral("Company"));
    // A missing assigned field is not written at all, unlike an empty one, so rows 1 and 2 have no
    // Company. Row 1's title still comes from its only field.
    ASSERT_EQ(import.Import(QStringLiteral("\\"), &m_doc), 3);
    EXPECT_EQ(Item(0).Vars().GetString("Company"), "c");
    EXPECT_EQ(Item(1).Vars().Find("Company"), nullptr);
    EXPECT_EQ(Item(2).Vars().Find("Company"), nullptr);
    EXPECT_EQ(Item(1).GetTitle(), "d");
}

TEST_F(CsvImportTest, ColumnsAreCaptionedByTheirVariableAndKeepItWhenTheGridChanges) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("x;y,z\nu;v,w"));
    EXPECT_EQ(import.ColumnCount(), 2);
    // Unassigned columns, and indexes past the grid, are captioned "click...".
    EXPECT_EQ(import.ColumnCaption(0), "click...");
    import.AssignVariable(1, QStringLiteral("Company"));
    EXPECT_EQ(import.ColumnCaption(1), "Company");
    EXPECT_EQ(import.ColumnCaption(5), "click...");

    // Splitting on commas instead regroups the cells, yet column 1 keeps Company.
    EXPECT_TRUE(import.SetDelimiterText(QStringLiteral(",")));
    EXPECT_EQ(Grid(import), (QStringList{"x;y|z", "u;v|w"}));
    EXPECT_EQ(import.AssignedVariable(1), "Company");
    EXPECT_EQ(kOrgCsvGridColumnWidth, 130);
}

TEST_F(CsvImportTest, BadDelimiterChangesNothing) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("a;b\nc;d"));
    // Empty and two-character texts are refused with one message each, leaving the delimiter and
    // the grid as they were.
    for (const QString& text : {QString(), QStringLiteral(";;"), QStringLiteral("ab")}) {
        m_ui.Clear();
        EXPECT_FALSE(import.SetDelimiterText(text));
        EXPECT_EQ(m_ui.Messages(), QStringList{"Bad delimeter entered"});
        EXPECT_EQ(import.Delimiter(), QLatin1Char(';'));
        EXPECT_EQ(Grid(import), (QStringList{"a|b", "c|d"}));
    }
    // A tab is accepted; the text holds no tabs, so each line becomes one cell.
    EXPECT_TRUE(import.SetDelimiterText(QStringLiteral("\t")));
    EXPECT_EQ(import.DelimiterText(), "\t");
    EXPECT_EQ(Grid(import), (QStringList{"a;b", "c;d"}));
}

TEST_F(CsvImportTest, TieInTheDelimiterGuessIsAnnouncedAndKeepsSemicolon) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("a,b;c\nd"));
    // One comma against one semicolon is a tie: the import says so and keeps the semicolon.
    EXPECT_EQ(m_ui.Messages(), QStringList{"Could not auto-detect delimeter, you must do that yourself."});
    EXPECT_EQ(import.Delimiter(), QLatin1Char(';'));
    m_ui.Clear();
    import.SetText(QStringLiteral(",,,,,,,,,,;;;"));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(import.Delimiter(), QLatin1Char(','));
}

TEST_F(CsvImportTest, TheHeaderBoxPutsTheFirstRecordBackAmongTheData) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("Name;E-mail;Phone;City;Mobile;Notes\r\nAda;a@x;1;Ashby;2\r\n"));
    EXPECT_TRUE(import.HasHeader());
    // With a header on, the columns follow the five-field data row, while HeaderRecord keeps all
    // six names.
    EXPECT_EQ(import.ColumnCount(), 5);
    EXPECT_EQ(import.RowCount(), 1);
    EXPECT_EQ(import.HeaderRecord().size(), 6);

    import.SetHeader(false);
    EXPECT_EQ(import.ColumnCount(), 6);
    EXPECT_EQ(Grid(import), (QStringList{"Name|E-mail|Phone|City|Mobile|Notes", "Ada|a@x|1|Ashby|2|error"}));
    ASSERT_EQ(import.Import(QStringLiteral("\\"), &m_doc), 2);
}

TEST_F(CsvImportTest, TextsBeyondAnyAddressBookAreRefusedOrClipped) {
    COrgCsvImport import;
    ASSERT_TRUE(import.SetText(QStringLiteral("a;b")));
    // One line too many refuses the whole text, and the earlier text and grid stay.
    EXPECT_FALSE(import.SetText(QString(kOrgCsvMaxLines + 1, QLatin1Char('\n'))));
    EXPECT_EQ(import.Text(), "a;b");
    EXPECT_EQ(import.ColumnCount(), 2);

    // Over-wide records are clipped: index kOrgCsvMaxColumns - 1 is the last field read, and the
    // next index is a missing cell.
    ASSERT_TRUE(import.SetText(QStringLiteral("a") + QStringLiteral(";b").repeated(kOrgCsvMaxColumns + 10)));
    EXPECT_EQ(import.ColumnCount(), kOrgCsvMaxColumns);
    EXPECT_EQ(import.Cell(0, kOrgCsvMaxColumns - 1), "b");
    EXPECT_EQ(import.Cell(0, kOrgCsvMaxColumns), "error");
}

TEST_F(CsvImportTest, EntitiesAreDecodedInTheGrid) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("Quill &#44 Sons;a&#59b;1 Main St&#13&#10Apt 4"));
    // Entities decode in place, and the spaces around "&#44" stay.
    EXPECT_EQ(import.Cell(0, 0), "Quill , Sons");
    EXPECT_EQ(import.Cell(0, 1), "a;b");
    EXPECT_EQ(import.Cell(0, 2), "1 Main St\r\nApt 4");
}

TEST_F(CsvImportTest, ColumnMenuOffersTitleThenTheFieldsOfTheContactList) {
    // With no columns chosen for \Friends, the menu starts with Title for org_title, then Company,
    // and leaves out every other org_ variable.
    const std::vector<SOrgCsvColumnChoice> choices = OrgCsvColumnChoices(QStringLiteral("\\Friends"), &m_doc);
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[0], (SOrgCsvColumnChoice{"Title", "org_title"}));
    EXPECT_EQ(choices[1], (SOrgCsvColumnChoice{"Company", "Company"}));
    for (const SOrgCsvColumnChoice& choice : choices) {
        if (choice.variable != "org_title") {
            EXPECT_FALSE(choice.variable.startsWith("org_")) << choice.variable.toStdString();
        }
    }

    // A folder that chose its own columns offers those.
    const COrgColumnList own = {COrgColumnDef("Shoe size", "", 80, true),
                                COrgColumnDef("org_created", "Created", 80)};
    // A column without a caption is offered under its variable name, and org_created is left out;
    // Title still comes first.
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\Friends"), OrgItemContact, &own, &m_doc));
    EXPECT_EQ(OrgCsvColumnChoices(QStringLiteral("\\Friends"), &m_doc),
              (std::vector<SOrgCsvColumnChoice>{{"Title", "org_title"}, {"Shoe size", "Shoe size"}}));
}

TEST_F(CsvImportTest, OpeningAsksAboutTheFolderThenForTheFile) {
    const QString path = Write("c.csv", "a;b\r\nc;d\r\n");
    m_ui.QueueAnswer(OrgIdOk);
    m_ui.QueueText(path);
    // A folder other than the root first asks for confirmation, then opens the chooser. The loaded
    // two-line text has no header, so it gives two rows.
    std::unique_ptr<COrgCsvImport> import = OrgCsvImportOpen(QStringLiteral("\\Friends"));
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->RowCount(), 2);
    ASSERT_EQ(m_ui.Calls().size(), 2u);
    EXPECT_EQ(m_ui.Calls()[0].text, "Importing to folder:\\Friends\r\nAre you sure you want to continue?");
    EXPECT_EQ(m_ui.Calls()[1].kind, "open");
    EXPECT_EQ(m_ui.Calls()[1].text, "Select a file");
    EXPECT_EQ(m_ui.Calls()[1].extra, QStringList{"CSV files|*.csv|All Files|*.*||"});

    // The root needs no question; cancelling either step closes the dialog.
    m_ui.Clear();
    // The root skips the question, so the only call is the cancelled chooser.
    m_ui.QueueText(std::nullopt);
    EXPECT_EQ(OrgCsvImportOpen(QStringLiteral("\\")), nullptr);
    EXPECT_EQ(m_ui.Calls().size(), 1u);
    m_ui.Clear();
    // Cancelling the question returns before the chooser is shown.
    m_ui.QueueAnswer(OrgIdCancel);
    EXPECT_EQ(OrgCsvImportOpen(QStringLiteral("\\Friends")), nullptr);
    EXPECT_EQ(m_ui.Calls().size(), 1u);
}

TEST_F(CsvImportTest, FilesThatCannotBeReadCloseTheDialogWithAMessage) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    // A missing file and a directory both fail to load, each giving nullptr and one message.
    for (const QString& path : {m_dir.filePath("missing.csv"), m_dir.filePath("folder")}) {
        SCOPED_TRACE(path.toStdString());
        m_ui.Clear();
        m_ui.QueueText(path);
        EXPECT_EQ(OrgCsvImportOpen(QStringLiteral("\\")), nullptr);
        EXPECT_EQ(m_ui.Messages(), QStringList{"Could not load the file"});
    }
}

TEST_F(CsvImportTest, ImportingIntoAFolderThatIsNotThereMakesIt) {
    COrgCsvImport import;
    import.SetText(QStringLiteral("Ada"));
    import.AssignVariable(0, QStringLiteral("org_title"));
    // Import creates the missing folders of the path before filing the item there.
    ASSERT_EQ(import.Import(QStringLiteral("\\Clubs\\Chess"), &m_doc), 1);
    EXPECT_NE(m_doc.Tree().FindByPath(QStringLiteral("\\Clubs\\Chess")), nullptr);
    EXPECT_EQ(Item(0).GetFolders(), QStringList{"\\Clubs\\Chess"});
}

// Files laid out as common address-book programs write them.
TEST_F(CsvImportTest, RealWorldFiles) {
    // Each case names a test data file with its expected delimiter, header, size and sample cells,
    // given as row, column and text.
    struct SCase {
        const char* file;
        QChar delimiter;
        bool header;
        int columns;
        int rows;
        std::vector<std::tuple<int, int, QString>> cells; // row, column, text
    };
    const SCase cases[] = {
        {"outlook_style_1252.csv",
         QLatin1Char(','),
         true,
         26,
         3,
         {{0, 0, QString::fromUtf8("Renée")},
          {0, 25, "Prefers calls, not e-mail"},
          {1, 13, "7 Linden Way\r\nFlat 2"},
          {1, 25, "Met at the \"Spring fair\""},
          {2, 5, "Copper Kettle Bakery"}}},
        {"webmail_style_utf8.csv",
         QLatin1Char(','),
         true,
         13,
         2,
         {{0, 0, "Smith, John"},
          {0, 5, "Fenwick & Daughters"},
          {0, 10, "22 Orchard Close\nFenwick"},
          {0, 12, "Likes \"short\" e-mails"},
          {1, 1, QString::fromUtf8("Ana Lucía")},
          {1, 12, ""}}},
        {"mailclient_style_utf8bom.csv",
         QLatin1Char(','),
         true,
         15,
         2,
         {{0, 0, "Greta"}, {0, 10, QString::fromUtf8("Öresby")}, {1, 12, "Kauri Design"}, {1, 14, ""}}},
        {"semicolon_utf16le.csv",
         QLatin1Char(';'),
         true,
         7,
         2,
         {{0, 0, QString::fromUtf8("Jürgen")},
          {0, 1, QString::fromUtf8("Weißmann")},
          {1, 0, QString::fromUtf8("Élodie")},
          {1, 6, "Lyon"}}},
        {"no_header_1252.csv",
         QLatin1Char(';'),
         false,
         4,
         2,
         {{0, 0, QString::fromUtf8("Müller")},
          {1, 1, QString::fromUtf8("François")},
          {1, 3, "01 55 50 20 20"}}},
        // Central European letters in their Windows page, field names in Polish.
        {"contacts_pl_cp1250.csv",
         QLatin1Char(';'),
         true,
         6,
         3,
         {{0, 0, QString::fromUtf8("Łucja")},
          {0, 1, QString::fromUtf8("Żółkiewska")},
          {0, 4, QString::fromUtf8("Łódź")},
          {2, 1, QString::fromUtf8("Šťastný")}}},
        // German field names, which the English words alone do not score as a header.
        {"contacts_de_utf8.csv",
         QLatin1Char(';'),
         true,
         8,
         2,
         {{0, 3, QString::fromUtf8("Hauptstraße 7")}, {1, 1, QString::fromUtf8("Öztürk")}, {1, 2, ""}}},
        // A spreadsheet's "Unicode text": UTF-16LE with its mark, tab-separated.
        {"contacts_unicode_text.txt",
         QLatin1Char('\t'),
         true,
         5,
         3,
         {{0, 1, QString::fromUtf8("Østergaard")},
          {1, 0, QString::fromUtf8("Νίκος")},
          {2, 2, QString::fromUtf8("ООО «Север»")},
          {2, 3, QString::fromUtf8("Санкт-Петербург")}}},
    };
    // Each file gets a fresh import with cleared messages; no message may appear, so every
    // delimiter guess must be decided.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        m_ui.Clear();
        COrgCsvImport import;
        // LoadFile decodes the bytes and builds the grid in one step. Cells compare as decoded
        // text, so quoted line breaks and doubled quotes show unescaped.
        ASSERT_TRUE(import.LoadFile(OrgTestDataPath(QStringLiteral("csv/") + c.file)));
        EXPECT_TRUE(m_ui.Messages().isEmpty());
        EXPECT_EQ(import.Delimiter(), c.delimiter);
        EXPECT_EQ(import.HasHeader(), c.header);
        EXPECT_EQ(import.ColumnCount(), c.columns);
        EXPECT_EQ(import.RowCount(), c.rows);
        for (const auto& [row, column, text] : c.cells)
            EXPECT_EQ(import.Cell(row, column), text) << row << "," << column;
    }
}

TEST_F(CsvImportTest, AnotherEncodingRereadsTheFileKeepingTheGrid) {
    COrgCsvImport import;
    ASSERT_TRUE(import.LoadFile(OrgTestDataPath("csv/contacts_pl_cp1250.csv")));
    // Automatic detection picks the Central European page for this file.
    EXPECT_EQ(import.UsedEncoding(), SOrgTextEncoding::Page(1250));
    import.AssignVariable(4, QStringLiteral("[Personal] City"));
    // What the old import read: the Western page.
    ASSERT_TRUE(import.SetEncoding(SOrgTextEncoding::Page(1252)));
    EXPECT_EQ(import.Cell(0, 4), QString::fromUtf8("£ódŸ"));
    EXPECT_EQ(import.AssignedVariable(4), "[Personal] City");
    EXPECT_TRUE(import.HasHeader());
    // An empty encoding returns to detection, and the Polish letters come back.
    ASSERT_TRUE(import.SetEncoding({}));
    EXPECT_EQ(import.Cell(0, 4), QString::fromUtf8("Łódź"));
    ASSERT_EQ(import.Import(QStringLiteral("\\Friends"), &m_doc), 3);
    EXPECT_EQ(Item(0).Vars().GetString("[Personal] City"), QString::fromUtf8("Łódź"));
    // No title or name column is assigned, so the title stays empty.
    EXPECT_EQ(Item(0).GetTitle(), QString());

    // A text given rather than read has no bytes to read again.
    COrgCsvImport given;
    given.SetText(QStringLiteral("a;b\r\n"));
    // A text set directly has no bytes to reread, so the encoding change is refused.
    EXPECT_FALSE(given.SetEncoding(SOrgTextEncoding::Page(1250)));
}

TEST_F(CsvImportTest, ARealWorldFileBecomesContacts) {
    COrgCsvImport import;
    ASSERT_TRUE(import.LoadFile(OrgTestDataPath("csv/outlook_style_1252.csv")));
    const QStringList header = import.HeaderRecord();
    const std::pair<const char*, const char*> mapping[] = {
        {"First Name", "First name"},
        {"Last Name", "Last name"},
        {"Company", "Company"},
        {"E-mail Address", "[Personal] E-mails"},
        {"Home Street", "[Personal] Street address"},
        {"Mobile Phone", "[Personal] Mobile phone"},
    };
    for (const auto& [field, variable] : mapping) {
        // Columns are found by their header names, so the mapping does not depend on their
        // positions.
        const int column = static_cast<int>(header.indexOf(QString::fromLatin1(field)));
        ASSERT_GE(column, 0) << field;
        import.AssignVariable(column, QString::fromLatin1(variable));
    }
    ASSERT_EQ(import.Import(QStringLiteral("\\Friends"), &m_doc), 3);
    // Titles come from the first and last names; the third record has neither, so its company
    // becomes the title.
    EXPECT_EQ(Item(0).GetTitle(), QString::fromUtf8("Renée Okonkwo"));
    EXPECT_EQ(Item(0).Vars().GetString("[Personal] Mobile phone"), "555-0199");
    EXPECT_EQ(Item(1).GetTitle(), "Tomas Varga");
    // The quoted CRLF in the street field survives into the variable.
    EXPECT_EQ(Item(1).Vars().GetString("[Personal] Street address"), "7 Linden Way\r\nFlat 2");
    EXPECT_EQ(Item(2).GetTitle(), "Copper Kettle Bakery");
}

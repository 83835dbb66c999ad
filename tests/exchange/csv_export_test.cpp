/*
 * Checks the contacts CSV export. OrgContactsCsvText turns the contacts of a folder and its
 * subfolders into a header of the visible columns' variable names plus one line per contact.
 * Fields are split by semicolons, lines are joined by CRLF, and separators inside values are
 * written as entities. OrgExportContactsCsv wraps that text in a desktop flow: a question for a
 * folder other than the root, a save chooser, the UTF-8 write and a closing message, each step
 * scripted through the fake desktop's queued answers. The last test reads an export back through
 * COrgCsvImport.
 */
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "views/columns.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class CsvExportTest : public ::testing::Test {
protected:
    // The three columns saved at the root give the header and field order of every export here,
    // including exports from \Friends.
    void SetUp() override {
        m_doc.SetMainFilePath(QStringLiteral("/db/_main_data.organizer"));
        for (const char* path : {"Friends\\Chess", "Work"})
            m_doc.Tree().FindOrCreatePath(QString::fromLatin1(path));
        // Few columns keep the expected texts readable.
        const COrgColumnList columns = {COrgColumnDef("org_title", "Title", 100),
                                        COrgColumnDef("Company", "Company", 100),
                                        COrgColumnDef("[Personal] Street address", "Street", 100)};
        // The header uses each column's variable, not its caption, so "Street" never appears.
        ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\"), OrgItemContact, &columns, &m_doc));
    }
    // Adds an item of the given type filed in one folder and returns it, so a test can set its
    // variables.
    COrgItem& Add(const QString& title, const QString& folder, int type = OrgItemContact) {
        return m_doc.AddItem(COrgTestItem(type, title).In({folder}));
    }
    QString Target() const { return m_dir.filePath("contacts.csv"); }

    QTemporaryDir m_dir;
    COrgDocument m_doc;
    COrgFakeDesktop m_ui;
    // Declared after m_ui, the guard routes desktop calls to the fake for the whole test and is
    // destroyed first.
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(CsvExportTest, ColumnNamesThenOneLineperContactJoinedByCrLf) {
    Add("Ada Quill", "\\Friends").Vars().SetString("Company", "Quill, Sons; Daughters");
    Add("Bo Reyes", "\\Friends\\Chess").Vars().SetString("[Personal] Street address", "1 Main St\r\nApt 4");
    Add("Cy", "\\Work");
    Add("a note", "\\Friends", OrgItemNote);

    int count = 0;
    // Only contacts count: the note is skipped, Cy is outside \Friends, and Bo in the Chess
    // subfolder is included, so the count is 2. An empty field still gets its semicolon, and no
    // CRLF follows the last line.
    EXPECT_EQ(OrgContactsCsvText(QStringLiteral("\\Friends"), &m_doc, &count),
              QStringLiteral("org_title;Company;[Personal] Street address\r\n"
                             "Ada Quill;Quill&#44 Sons&#59 Daughters;\r\n"
                             "Bo Reyes;;1 Main St&#13&#10Apt 4"));
    EXPECT_EQ(count, 2);
    // From the root, three contacts plus the header make four lines joined by three CRLFs.
    EXPECT_EQ(OrgContactsCsvText(QStringLiteral("\\"), &m_doc, &count).count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(count, 3);
}

TEST_F(CsvExportTest, ExportFromAFolderAsksFirstAndWritesUtf8) {
    Add(QString::fromUtf8("Zoë"), "\\Friends");
    // The queued answer confirms the folder question; the queued text is the path the save chooser
    // returns.
    m_ui.QueueAnswer(OrgIdOk);
    m_ui.QueueText(Target());
    ASSERT_TRUE(OrgExportContactsCsv(QStringLiteral("\\Friends"), &m_doc));
    // The file starts with no byte order mark, and "ë" is written as its two UTF-8 bytes.
    EXPECT_EQ(OrgReadFileBytes(Target()),
              QByteArray("org_title;Company;[Personal] Street address\r\nZo\xC3\xAB;;"));
    ASSERT_EQ(m_ui.Calls().size(), 3u);
    EXPECT_EQ(m_ui.Calls()[0].text,
              "Exporting from folder: '\\Friends' only, \r\nAre you sure you want to continue?");
    EXPECT_EQ(m_ui.Calls()[1].kind, "save");
    EXPECT_EQ(m_ui.Calls()[1].text, "Export to file");
    EXPECT_EQ(m_ui.Calls()[1].extra, QStringList{"CSV files|*.csv|All Files|*.*||"});
    EXPECT_EQ(m_ui.Calls()[2].text, "Export succeeded");
}

TEST_F(CsvExportTest, StopsAtEachRefusalWithoutWriting) {
    Add("Ada", "\\Friends");
    struct SCase {
        const char* name;
        QString folder;
        std::function<void(COrgFakeDesktop&)> script;
        QStringList messages;
    };
    // The cases stop the flow at successive points: at the question, at the contact check after
    // confirming, at the chooser (the root asks no question), and at the write.
    const SCase cases[] = {
        {"question cancelled",
         "\\Friends",
         [](COrgFakeDesktop& ui) { ui.QueueAnswer(OrgIdCancel); },
         {"Exporting from folder: '\\Friends' only, \r\nAre you sure you want to continue?"}},
        {"no contacts",
         "\\Work",
         [](COrgFakeDesktop& ui) { ui.QueueAnswer(OrgIdOk); },
         {"Exporting from folder: '\\Work' only, \r\nAre you sure you want to continue?",
          "No information to export."}},
        {"chooser cancelled", "\\", [](COrgFakeDesktop& ui) { ui.QueueText(std::nullopt); }, {}},
        {"unwritable",
         "\\",
         [this](COrgFakeDesktop& ui) { ui.QueueText(m_dir.filePath("no/such/x.csv")); },
         {"Saving a file failed"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases keeps queued answers and logged messages from carrying over.
        m_ui.Clear();
        c.script(m_ui);
        EXPECT_FALSE(OrgExportContactsCsv(c.folder, &m_doc));
        EXPECT_EQ(m_ui.Messages(), c.messages);
        // Every refusal returns false, and the target file never appears.
        EXPECT_FALSE(QFile::exists(Target()));
    }
}

TEST_F(CsvExportTest, ALineBreakInAStreetSurvivesTheRoundTrip) {
    COrgItem& ada = Add("Ada", "\\Friends");
    ada.Vars().SetString("[Personal] Street address", "1 Main St\r\nApt 4");
    ada.Vars().SetString("Company", "A;B,C");
    // Exporting the root needs only the chooser's answer.
    m_ui.QueueText(Target());
    ASSERT_TRUE(OrgExportContactsCsv(QStringLiteral("\\"), &m_doc));
    EXPECT_TRUE(OrgReadFileBytes(Target()).contains("1 Main St&#13&#10Apt 4"));

    COrgCsvImport import;
    ASSERT_TRUE(import.LoadFile(Target()));
    // Either header guess is accepted; SetHeader(true) then forces the first line to be the
    // header.
    ASSERT_EQ(import.RowCount(), 1 + (import.HasHeader() ? 0 : 1));
    import.SetHeader(true);
    // Each column is assigned the variable named in its header cell, so the variables map back
    // onto themselves.
    for (int column = 0; column < import.ColumnCount(); ++column)
        import.AssignVariable(column, import.HeaderRecord()[column]);
    COrgDocument into;
    ASSERT_EQ(import.Import(QStringLiteral("\\"), &into), 1);
    const COrgItem& back = into.GetItemAt(0);
    EXPECT_EQ(back.GetTitle(), "Ada");
    // The entities written on export decode back to the CRLF, the semicolon and the comma.
    EXPECT_EQ(back.Vars().GetString("[Personal] Street address"), "1 Main St\r\nApt 4");
    EXPECT_EQ(back.Vars().GetString("Company"), "A;B,C");
}

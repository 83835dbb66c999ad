/*
 * Drives OrgHtmlExport, the template preview and the target chooser against a document of three
 * notes. A fake desktop records messages, opened files and dialog calls for the tests to check.
 * SetUp saves a template that wraps the whole output in brackets and each title in parentheses, so
 * an export reads as a short string compared byte for byte. Request() fills a request with all
 * three GUIDs, the template folder and a target inside the temporary folder, with no action
 * afterwards. Each test then changes only the field it checks.
 */
#include "exchange/html_export.h"
#include "exchange/template_file.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class HtmlExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first title holds a non-ASCII letter, so the file's encoding shows in its bytes.
        // m_guids keeps insertion order, which is the order the shown-items export writes.
        for (const char* title : {"Zoë", "Bo", "Cy"})
            m_guids << m_doc.AddItem(COrgTestItem(OrgItemNote, title)).GetGuid();
        COrgExportTemplate tmpl;
        tmpl.start = QStringLiteral("[");
        // %org_title% is replaced for each item, so with start "[" and end "]" three items give
        // "[(a)(b)(c)]".
        tmpl.itemStart = QStringLiteral("(%org_title%)");
        tmpl.end = QStringLiteral("]");
        // Save writes into m_dir, so the folder holds this one file before any export; the replace
        // test below counts on that.
        ASSERT_TRUE(tmpl.Save(TemplateFolder()));
    }
    QString TemplateFolder() const { return m_dir.path(); }
    QString Target() const { return m_dir.filePath("out.html"); }
    SOrgHtmlExportRequest Request() const {
        SOrgHtmlExportRequest request;
        request.shownGuids = m_guids;
        request.templatePath = TemplateFolder();
        request.targetPath = Target();
        request.after = EOrgHtmlAfterExport::Nothing;
        return request;
    }

    QTemporaryDir m_dir;
    COrgDocument m_doc;
    QStringList m_guids;
    COrgFakeDesktop m_ui;
    // Declared after m_ui so it is built after the fake and destroyed before it; while it lives,
    // the export's messages and openings reach m_ui.
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(HtmlExportTest, TemplateOutputIsWrittenAsUtf8WithoutAByteOrderMark) {
    ASSERT_TRUE(OrgHtmlExport(Request(), &m_doc));
    EXPECT_EQ(OrgReadFileBytes(Target()), QByteArray("[(Zo\xC3\xAB)(Bo)(Cy)]"));
    // A successful export with the Nothing action leaves no message and opens no file.
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_TRUE(m_ui.Opened().isEmpty());
}

TEST_F(HtmlExportTest, SelectedOnlyExportsTheSelectionInItsOrderAndSkipsItemsThatHaveGone) {
    SOrgHtmlExportRequest request = Request();
    request.selectedOnly = true;
    // The selection's order, not the shown order, decides the output, so the third note comes
    // first.
    request.selectedGuids = {m_guids[2], QStringLiteral("{00000000-0000-0000-0000-000000000000}"),
                             m_guids[0]};
    // With Open, the written path is handed to the desktop exactly once.
    request.after = EOrgHtmlAfterExport::Open;
    ASSERT_TRUE(OrgHtmlExport(request, &m_doc));
    EXPECT_EQ(OrgReadFileBytes(Target()), QByteArray("[(Cy)(Zo\xC3\xAB)]"));
    EXPECT_EQ(m_ui.Opened(), QStringList{Target()});
}

TEST_F(HtmlExportTest, WithoutATemplateTheBuiltInPageIsWritten) {
    SOrgHtmlExportRequest request = Request();
    // An empty template path selects the built-in page, which starts with its own html head
    // instead of the template's bracket.
    request.templatePath.clear();
    request.after = EOrgHtmlAfterExport::Print;
    ASSERT_TRUE(OrgHtmlExport(request, &m_doc));
    const QByteArray bytes = OrgReadFileBytes(Target());
    EXPECT_TRUE(bytes.startsWith("<html><head>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<b><u>Zo\xC3\xAB</u></b>"));
    // Printing is the dialog's part; the file is not opened.
    EXPECT_TRUE(m_ui.Opened().isEmpty());
}

TEST_F(HtmlExportTest, FailuresShowTheirMessageAndWriteNothing) {
    struct SCase {
        const char* name;
        std::function<void(SOrgHtmlExportRequest&)> change;
        QString message;
    };
    // Each case breaks one field of an otherwise valid request. The second sets selectedOnly with
    // an empty selection, and the last gives calendarDays an empty day list.
    const SCase cases[] = {
        {"nothing listed", [](SOrgHtmlExportRequest& r) { r.shownGuids.clear(); }, "nothing to export"},
        {"nothing selected", [](SOrgHtmlExportRequest& r) { r.selectedOnly = true; }, "nothing to export"},
        {"template missing", [this](SOrgHtmlExportRequest& r) { r.templatePath = m_dir.filePath("none"); },
         "Failed loading template."},
        {"calendar without days", [](SOrgHtmlExportRequest& r) { r.calendarDays.emplace(); },
         "no dates available at calendar module"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps messages across calls, so it is cleared for each case and exactly one
        // message is compared.
        m_ui.Clear();
        SOrgHtmlExportRequest request = Request();
        c.change(request);
        EXPECT_FALSE(OrgHtmlExport(request, &m_doc));
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message});
        // In every case the failure is found before the target file is created.
        EXPECT_FALSE(QFile::exists(Target()));
    }
}

TEST_F(HtmlExportTest, AFileThatCannotBeCreatedIsReportedWithItsPath) {
    SOrgHtmlExportRequest request = Request();
    // A parent folder that does not exist makes creation fail, and the message ends with the path
    // exactly as requested.
    request.targetPath = m_dir.filePath("no/such/folder/out.html");
    EXPECT_FALSE(OrgHtmlExport(request, &m_doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"failed creating file:" + request.targetPath});
}

TEST_F(HtmlExportTest, WritingReplacesAnOlderFileWhole) {
    // The old file is longer than the new text, so reading back exactly "short" shows the file is
    // truncated, not overwritten in place.
    ASSERT_TRUE(OrgWriteFileBytes(Target(), QByteArray(5000, 'x')));
    ASSERT_TRUE(OrgWriteHtmlFile(Target(), QStringLiteral("short")));
    EXPECT_EQ(OrgReadFileBytes(Target()), QByteArray("short"));
    // Two entries means no temporary or backup file is left beside the page.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // the template and the page
}

TEST_F(HtmlExportTest, CalendarDaysTurnTheExportIntoATableOfTasks) {
    const COrgItem task = COrgTestItem(OrgItemTask, "Dentist")
                              .From(COrgDateTime::FromFields(2024, 5, 2, 9))
                              .To(COrgDateTime::FromFields(2024, 5, 2, 10));
    SOrgHtmlExportRequest request = Request();
    request.shownGuids = QStringList{m_doc.AddItem(task).GetGuid()};
    // Setting calendarDays turns the export into a table even though a template path is still set.
    request.calendarDays = std::vector<COrgDateTime>{COrgDateTime::FromFields(2024, 5, 2)};
    ASSERT_TRUE(OrgHtmlExport(request, &m_doc));
    const QByteArray bytes = OrgReadFileBytes(Target());
    EXPECT_TRUE(bytes.contains("<table  border=\"1\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Dentist<br></td></tr>"));
}

TEST_F(HtmlExportTest, PreviewIsWrittenToTheTemporaryFolderOrNotAtAll) {
    // The preview takes a template folder and GUIDs directly, writes to a fixed name in the system
    // temporary folder, and returns that path.
    const QString path = OrgHtmlTemplatePreview(TemplateFolder(), {m_guids[1]}, &m_doc);
    ASSERT_EQ(path, QDir(QDir::tempPath()).filePath("org_temp_generated.html"));
    EXPECT_EQ(OrgReadFileBytes(path), QByteArray("[(Bo)]"));
    // A missing template gives an empty path and, unlike OrgHtmlExport, shows no message.
    EXPECT_TRUE(OrgHtmlTemplatePreview(m_dir.filePath("none"), m_guids, &m_doc).isEmpty());
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    // The preview file lives outside m_dir, so it is removed by hand.
    QFile::remove(path);
}

TEST_F(HtmlExportTest, TargetChooserUsesTheExportTitleAndHtmlFilter) {
    // The queued text is what the fake's next dialog returns, as the path the user would pick.
    m_ui.QueueText(Target());
    EXPECT_EQ(OrgChooseHtmlTarget(), Target());
    ASSERT_EQ(m_ui.Calls().size(), 1u);
    EXPECT_EQ(m_ui.Calls()[0].text, "Export to file");
    // The filter pairs each label with its pattern, separated by bars, and ends with a double bar.
    EXPECT_EQ(m_ui.Calls()[0].extra, QStringList{"HTML files|*.html|All Files|*.*||"});
}

/*
 * Checks the export template file in both directions. The escape pair turns line breaks, "=",
 * brackets, quotes and angle brackets into entities so that each of the six texts fits on one key
 * line. Save and Load write and read those texts under an [Options] section, given either a file
 * path or a folder, and a folder resolves to kOrgTemplateFileName inside it. The fixture installs
 * a fake desktop through a guard, so dialogs are answered from a queue and every call is recorded
 * for inspection.
 */
#include "exchange/template_file.h"
#include "platform/fake_desktop.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// One escape row, both sides as UTF-8 C strings: the left is what the program holds and the right
// is what the file must contain.
struct SEscapeCase {
    const char* plain;
    const char* escaped;
};

// Each row: the text in memory and its form in the file.
const SEscapeCase kEscapeCases[] = {
    {"two\r\nlines a=b", "two&#13;&#10;lines a&#61;b"},
    {"<p class=\"x\">it's</p>", "&lt;p class&#61;&quot;x&quot;&gt;it&#39;s&lt;/p&gt;"},
    {"[Options]", "&#91;Options&#93;"},
    // "&" goes first on the way out: an entity-looking text survives as text.
    {"&#10; and &lt;", "&amp;#10; and &amp;lt;"},
    {"&amp;", "&amp;amp;"},
    {"50% off", "50% off"},
    {"", ""},
};

// Fills all six texts, mixing CRLF and LF endings with "%...%" placeholders, so a round trip
// compares every field; calling it again gives a fresh reference value to compare against.
COrgExportTemplate Sample() {
    COrgExportTemplate tmpl;
    tmpl.authorAndComment = QStringLiteral("by me\r\nfree to use");
    tmpl.start = QStringLiteral("<html>\r\n<body>\r\n");
    tmpl.itemStart = QStringLiteral("<h2>%org_title%</h2>\r\n");
    tmpl.itemVariables = QStringLiteral("<b>%var_name%</b>=%var%<br>\n");
    tmpl.itemEnd = QStringLiteral("<hr>");
    tmpl.end = QStringLiteral("</body></html>");
    return tmpl;
}
} // namespace

// Each row is checked both ways, so the two functions must be exact inverses on these rows,
// including the empty string and a "%" that needs no escape.
TEST(TemplateEscape, BothDirectionsOfEveryCase) {
    for (const SEscapeCase& c : kEscapeCases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(OrgTemplateEscape(QString::fromUtf8(c.plain)), QString::fromUtf8(c.escaped));
        EXPECT_EQ(OrgTemplateUnescape(QString::fromUtf8(c.escaped)), QString::fromUtf8(c.plain));
    }
}

TEST(TemplateEscape, UnescapingTurnsAmpLastSoItsResultIsNotReadAgain) {
    // Were "&amp;" undone first, "&amp;#61;" would become "=" instead of the text "&#61;".
    EXPECT_EQ(OrgTemplateUnescape(QStringLiteral("&amp;#61;")), QStringLiteral("&#61;"));
    // An unknown entity stays as it is.
    EXPECT_EQ(OrgTemplateUnescape(QStringLiteral("&nbsp;&#62;")), QStringLiteral("&nbsp;&#62;"));
}

// Members are built in declaration order, so m_ui exists before m_guard takes its address, and are
// destroyed in reverse, so the guard goes before the fake.
class TemplateFileTest : public ::testing::Test {
protected:
    // Only joins the name onto the temporary directory; the file is not created.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

TEST_F(TemplateFileTest, TwoLinesAndAnEqualsSignAreStoredOnOneLineAndReadBackUnchanged) {
    COrgExportTemplate tmpl;
    tmpl.itemStart = QStringLiteral("first line\r\nsecond a=b");
    ASSERT_TRUE(tmpl.Save(Path("t.org_export_template")));

    const QByteArray bytes = OrgReadFileBytes(Path("t.org_export_template"));
    // The CRLF becomes "&#13;&#10;" and the "=" becomes "&#61;", so the line holds one unescaped
    // "=" after the key and the whole value stays on one line.
    EXPECT_TRUE(bytes.contains("\nsItemStart=first line&#13;&#10;second a&#61;b\n")) << bytes.constData();
    // A template saved to a new file starts with the section header and uses LF line ends.
    EXPECT_TRUE(bytes.startsWith("[Options]\n")) << bytes.constData();

    COrgExportTemplate loaded;
    ASSERT_TRUE(loaded.Load(Path("t.org_export_template")));
    // Equality covers every text, so the five untouched empty texts must also come back empty.
    EXPECT_EQ(loaded, tmpl);
}

TEST_F(TemplateFileTest, AllSixTextsRoundTripThroughAFolder) {
    const COrgExportTemplate tmpl = Sample();
    // Given a folder, Save writes kOrgTemplateFileName inside it and Load reads the same name
    // back.
    ASSERT_TRUE(tmpl.Save(m_dir.path()));
    EXPECT_TRUE(QFile::exists(Path(kOrgTemplateFileName)));
    COrgExportTemplate loaded;
    ASSERT_TRUE(loaded.Load(m_dir.path()));
    EXPECT_EQ(loaded, tmpl);
    EXPECT_EQ(loaded.Get("sItemVariables"), tmpl.itemVariables);
    // "SITEMEND" finds the sItemEnd text, so Get ignores the case of the key name.
    EXPECT_EQ(loaded.Get("SITEMEND"), tmpl.itemEnd);
}

// The file opens with a comment line, uses CRLF and holds a second section. Load starts from
// Sample() texts and must empty those the file lacks rather than keep them.
TEST_F(TemplateFileTest, MissingKeysReadAsEmptyAndOtherContentIsKeptOnSave) {
    ASSERT_TRUE(OrgWriteFileBytes(Path("t"), "; my notes\r\n[Options]\r\nsStart=&lt;p&gt;\r\n"
                                             "[Other]\r\nx=1\r\n"));
    COrgExportTemplate tmpl = Sample();
    ASSERT_TRUE(tmpl.Load(Path("t")));
    EXPECT_EQ(tmpl.start, QStringLiteral("<p>"));
    EXPECT_EQ(tmpl.itemStart, QString());
    EXPECT_EQ(tmpl.end, QString());

    tmpl.end = QStringLiteral("</p>");
    // Saving over an existing file changes only the template keys: the comment, the CRLF endings
    // and the [Other] section stay, and the new sEnd line also ends in CRLF.
    ASSERT_TRUE(tmpl.Save(Path("t")));
    const QByteArray bytes = OrgReadFileBytes(Path("t"));
    EXPECT_TRUE(bytes.startsWith("; my notes\r\n[Options]\r\nsStart=&lt;p&gt;\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("sEnd=&lt;/p&gt;\r\n"));
    EXPECT_TRUE(bytes.contains("[Other]\r\nx=1\r\n"));
}

// Load must reject four inputs: a path that does not exist, a folder without a template file, a
// file whose valid start is followed by control bytes, and an empty path. After each, the template
// still equals Sample(), so a failed Load assigns nothing.
TEST_F(TemplateFileTest, FilesThatAreNoTemplateFailAndLeaveTheTextsAlone) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("empty"));
    // 22 is the 19 bytes of text plus the three control bytes.
    ASSERT_TRUE(OrgWriteFileBytes(Path("binary"), QByteArray("[Options]\nsStart=x\n\x01\x02\x03", 22)));
    const QString cases[] = {Path("missing"), Path("empty"), Path("binary"), QString()};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        COrgExportTemplate tmpl = Sample();
        EXPECT_FALSE(tmpl.Load(path));
        EXPECT_EQ(tmpl, Sample());
    }
}

// On saving, \x01 is written as a space while the tab is kept, so the saved file passes the
// control-byte check that rejects the binary file above.
TEST_F(TemplateFileTest, ControlCharactersAreNotWrittenSoTheTemplateStillLoads) {
    COrgExportTemplate tmpl;
    // The literal is split so the hex escape ends at \x01; written as one literal, "b" would be
    // read as a further hex digit.
    tmpl.start = QStringLiteral("a\x01"
                                "b\tc");
    ASSERT_TRUE(tmpl.Save(Path("t")));
    COrgExportTemplate loaded;
    ASSERT_TRUE(loaded.Load(Path("t")));
    EXPECT_EQ(loaded.start, QStringLiteral("a b\tc"));
}

TEST_F(TemplateFileTest, ReadsATemplateWrittenInTheOldEightBitCodePage) {
    COrgExportTemplate tmpl;
    // This data file is in an 8-bit code page, so the accented letter in the comment comes out
    // right only if Load detects that page rather than reading the bytes as UTF-8.
    ASSERT_TRUE(tmpl.Load(OrgTestDataPath("templates/contact_cards")));
    EXPECT_EQ(tmpl.authorAndComment,
              QString::fromUtf8("Contact cards, one box per contact.\r\nMade by Renée for the [club] list."));
    EXPECT_EQ(tmpl.itemStart, QStringLiteral("<div class='card'><h2>%org_title%</h2>\r\n<table>\r\n"));
    EXPECT_EQ(tmpl.itemVariables, QStringLiteral("<tr><td>%var_name%</td><td>%var%</td></tr>\r\n"));
    EXPECT_EQ(tmpl.end, QStringLiteral("</body></html>\r\n"));
}

// The FF FE mark is followed by the raw UTF-16 units. Load must follow the mark and then unescape
// "&amp;" into "&".
TEST_F(TemplateFileTest, ReadsUtf16WithItsByteOrderMark) {
    const QString text = QString::fromUtf8("[Options]\r\nsStart=Grüße &amp; more\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(OrgWriteFileBytes(Path("t"), bytes));
    COrgExportTemplate tmpl;
    ASSERT_TRUE(tmpl.Load(Path("t")));
    EXPECT_EQ(tmpl.start, QString::fromUtf8("Grüße & more"));
}

// The first call, a save dialog given a folder, starts at kOrgTemplateFileName there and appends
// ".org_export_template" to a name that lacks it. The second, an open dialog, returns the typed
// name with its upper-case extension unchanged.
TEST_F(TemplateFileTest, TheEditorsChooserAddsTheExtensionToASavedName) {
    m_ui.QueueText(Path("mine"));
    m_ui.QueueText(Path("other.ORG_EXPORT_TEMPLATE"));
    EXPECT_EQ(OrgChooseTemplateFile(true, m_dir.path()), Path("mine.org_export_template"));
    EXPECT_EQ(OrgChooseTemplateFile(false), Path("other.ORG_EXPORT_TEMPLATE"));
    ASSERT_EQ(m_ui.Calls().size(), 2u);
    EXPECT_EQ(m_ui.Calls()[0].kind, "save");
    EXPECT_EQ(m_ui.Calls()[0].text, "Select a file");
    EXPECT_EQ(m_ui.Calls()[0].caption, Path(kOrgTemplateFileName));
    // The filter is label and pattern pairs separated by "|" and ended by "||".
    EXPECT_EQ(m_ui.Calls()[0].extra, QStringList{"Templates|*.org_export_template|All Files|*.*||"});
    EXPECT_EQ(m_ui.Calls()[1].kind, "open");
}

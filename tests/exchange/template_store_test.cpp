/*
 * Checks COrgTemplateStore, which keeps one subfolder per template title under a store folder,
 * with a template file inside each. CreateNew asks for a title through the desktop prompt and
 * creates it as Create does. Create refuses duplicate titles and titles that cannot name a single
 * folder, and reports why through a message. Titles lists the subfolders, TemplateFileForEditing
 * resolves a title to its file, and Browse opens the store folder. The fake desktop queues the
 * prompt's answers and records every message and opened path.
 */
#include "exchange/template_file.h"
#include "exchange/template_store.h"
#include "platform/fake_desktop.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
class TemplateStoreTest : public ::testing::Test {
protected:
    QString StoreFolder() const { return m_dir.filePath("export_templates"); }

    QTemporaryDir m_dir;
    // The initializer calls StoreFolder(), which reads m_dir, so m_dir must be declared above
    // m_store to be constructed first.
    COrgTemplateStore m_store{StoreFolder()};
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

// start is set before loading, so the equality with a default template shows that the new file
// held six empty texts and that Load cleared the old one.
TEST_F(TemplateStoreTest, NewTemplateAsksForATitleAndMakesALoadableTemplate) {
    m_ui.QueueText(QStringLiteral("Contact cards"));
    EXPECT_EQ(m_store.CreateNew(), QStringLiteral("Contact cards"));
    ASSERT_EQ(m_ui.Calls().size(), 1u);
    EXPECT_EQ(m_ui.Calls()[0].kind, "prompt");
    EXPECT_EQ(m_ui.Calls()[0].text, "Enter the title of new template");
    EXPECT_EQ(m_ui.Calls()[0].caption, "New template");
    // extra holds the default answer the prompt offers.
    EXPECT_EQ(m_ui.Calls()[0].extra, QStringList{"My new template"});

    EXPECT_EQ(m_store.Titles(), QStringList{"Contact cards"});
    COrgExportTemplate tmpl;
    tmpl.start = QStringLiteral("not yet loaded");
    EXPECT_TRUE(tmpl.Load(m_store.TemplateFolder("Contact cards")));
    EXPECT_EQ(tmpl, COrgExportTemplate());
}

// "Cards" is created first so that the duplicate rows clash with it, and "CARDS" shows that the
// clash ignores case. The other titles climb out of the store, nest a path, are dots or blanks, or
// contain "?"; each gets the folder message and none leaves anything behind.
TEST_F(TemplateStoreTest, RefusedTitlesShowTheirMessageAndCreateNothing) {
    ASSERT_TRUE(m_store.Create(QStringLiteral("Cards")).has_value());
    struct SCase {
        QString title;
        QString message;
    };
    const SCase cases[] = {
        {QStringLiteral("Cards"), QStringLiteral("Template with this name already exists")},
        {QStringLiteral("CARDS"), QStringLiteral("Template with this name already exists")},
        {QStringLiteral("../outside"), kOrgTemplateFolderFailedMessage},
        {QStringLiteral("a/b"), kOrgTemplateFolderFailedMessage},
        {QStringLiteral(".."), kOrgTemplateFolderFailedMessage},
        {QStringLiteral("   "), kOrgTemplateFolderFailedMessage},
        {QStringLiteral("what?"), kOrgTemplateFolderFailedMessage},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Dropping the earlier messages lets each row see only its own.
        m_ui.Clear();
        EXPECT_FALSE(m_store.Create(c.title).has_value());
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message});
    }
    EXPECT_EQ(m_store.Titles(), QStringList{"Cards"});
    // Also confirms that "../outside" made nothing beside the store folder.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("outside")));
    EXPECT_EQ(kOrgTemplateFolderFailedMessage,
              QStringLiteral("Failed creating a folder, please double check your template's title"));
}

TEST_F(TemplateStoreTest, CancelledPromptCreatesNothing) {
    // Queuing std::nullopt makes the prompt return no answer, and CreateNew then returns no title,
    // shows nothing and makes no folder.
    m_ui.QueueText(std::nullopt);
    EXPECT_FALSE(m_store.CreateNew().has_value());
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_TRUE(m_store.Titles().isEmpty());
}

// Folders made in the order beta, Alpha, gamma come back sorted; the file stray.txt is not a
// title.
TEST_F(TemplateStoreTest, TitlesAreTheSubfoldersInAlphabeticalOrder) {
    for (const char* title : {"beta", "Alpha", "gamma"})
        ASSERT_TRUE(QDir().mkpath(QDir(StoreFolder()).filePath(title)));
    ASSERT_TRUE(OrgWriteFileBytes(QDir(StoreFolder()).filePath("stray.txt"), "x"));
    EXPECT_EQ(m_store.Titles(), (QStringList{"Alpha", "beta", "gamma"}));
    // A store whose folder does not exist lists no titles.
    EXPECT_TRUE(COrgTemplateStore(m_dir.filePath("none")).Titles().isEmpty());
}

TEST_F(TemplateStoreTest, EditingNeedsASelectedTemplate) {
    // An empty title gets the message and no path.
    EXPECT_FALSE(m_store.TemplateFileForEditing(QString()).has_value());
    EXPECT_EQ(m_ui.Messages(), QStringList{"Select a template first."});
    // A title resolves to template.org_export_template inside its folder even though "Cards" was
    // never created here.
    EXPECT_EQ(m_store.TemplateFileForEditing("Cards").value_or(QString()).toStdString(),
              QDir(StoreFolder()).filePath("Cards/template.org_export_template").toStdString());
}

TEST_F(TemplateStoreTest, BrowsingMakesTheFolderAndOpensIt) {
    // The store folder does not exist yet, so Browse creates it before asking the desktop to open
    // it.
    EXPECT_TRUE(m_store.Browse());
    EXPECT_TRUE(QFileInfo(StoreFolder()).isDir());
    EXPECT_EQ(m_ui.Opened(), QStringList{StoreFolder()});
}

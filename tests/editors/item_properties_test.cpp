// The properties of items and folders: what the dialog shows, and OK for a folder (rename and
// colour).
#include "editors/item_properties.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

namespace {

// Ann is filed in both \Work and \Home and has a Company variable. The \Work folder's GUID is kept
// so that it can be looked up like an item.
class Properties : public ::testing::Test {
protected:
    void SetUp() override {
        m_workGuid = m_doc.Tree().FindOrCreatePath(QStringLiteral("Work"))->GetGuid();
        m_doc.Tree().FindOrCreatePath(QStringLiteral("Home"));
        m_item =
            m_doc.AddItem(COrgTestItem(OrgItemContact, "Ann").In({"\\Work", "\\Home"}).Var("Company", "Acme"))
                .GetGuid();
    }
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgDocument m_doc;
    const QString m_work = QStringLiteral("\\Work");
    QString m_workGuid;
    QString m_item;
};

// For an item, the folders are joined with ";", the variables text names each variable and a
// creation date is always shown. A folder found by its GUID reports "Folder", an editable title
// and the colour off.
TEST_F(Properties, ShowWhatAnItemOrAFolderIs) {
    const SOrgPropertiesFields item = OrgPropertiesFields(m_item, &m_doc);
    ASSERT_TRUE(item.found);
    EXPECT_FALSE(item.isFolder);
    EXPECT_EQ(item.type, "Contact");
    EXPECT_EQ(item.fullPath, "\\Work;\\Home");
    EXPECT_TRUE(item.variables.contains("Company")) << item.variables.toStdString();
    EXPECT_FALSE(item.created.isEmpty());

    const SOrgPropertiesFields folder = OrgPropertiesFields(m_workGuid, &m_doc);
    ASSERT_TRUE(folder.found);
    EXPECT_TRUE(folder.isFolder);
    EXPECT_EQ(folder.type, "Folder");
    EXPECT_EQ(folder.fullPath, "\\Work");
    EXPECT_TRUE(folder.titleEditable);
    EXPECT_FALSE(folder.color.on);

    EXPECT_EQ(OrgFolderPropertiesFields(m_work, &m_doc).guid, m_workGuid);
    // The root is named by its path: an old file's root may have no GUID.
    const SOrgPropertiesFields root = OrgFolderPropertiesFields("\\", &m_doc);
    ASSERT_TRUE(root.found);
    EXPECT_EQ(root.title, "\\");
    EXPECT_FALSE(root.titleEditable);
    // An unknown GUID is reported as not found instead of failing.
    EXPECT_FALSE(OrgPropertiesFields("{nothing}", &m_doc).found);

    // An invalid modified date is shown as the fixed invalid-date text, and type 9 is shown as
    // "Undefined".
    m_doc.FindItemByGuid(m_item)->SetModified(COrgDateTime(1.0, COrgDateTime::Invalid));
    EXPECT_EQ(OrgPropertiesFields(m_item, &m_doc).modified, kOrgPropertiesInvalidDate);
    m_doc.FindItemByGuid(m_item)->SetType(9);
    EXPECT_EQ(OrgPropertiesFields(m_item, &m_doc).type, "Undefined");
}

// Renaming \Work to "Job" returns the new path. It rewrites the item's folder list in place, so
// "\\Job" keeps its first position.
TEST_F(Properties, OkRenamesTheFolderAndItsItemsFollow) {
    QString path;
    ASSERT_TRUE(OrgFolderPropertiesAccept(m_work, "Job", {}, &m_doc, &path));
    EXPECT_EQ(path, "\\Job");
    EXPECT_EQ(m_doc.FindItemByGuid(m_item)->GetFolders(), (QStringList{"\\Job", "\\Home"}));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// A backslash, braces or an empty title are refused as bad names. "home" clashes with the existing
// Home without regard to letter case. Messages are cleared before each case so that each shows
// exactly one.
TEST_F(Properties, RefusedNamesKeepTheDialogOpenWithTheirMessage) {
    const struct {
        const char* title;
        QString message;
    } cases[] = {
        {"a\\b", kOrgPropertiesBadName},
        {"{x}", kOrgPropertiesBadName},
        {"", kOrgPropertiesBadName},
        {"home", QStringLiteral("folder with that name already exists. Please enter a different name")},
    };
    for (const auto& c : cases) {
        m_ui.Clear();
        EXPECT_FALSE(OrgFolderPropertiesAccept(m_work, c.title, {}, &m_doc)) << c.title;
        EXPECT_EQ(m_ui.Messages(), QStringList{c.message}) << c.title;
    }
    m_ui.Clear();
    // The root cannot be renamed, and a missing path reports that it is missing. After all these
    // refusals \Work still exists.
    EXPECT_FALSE(OrgFolderPropertiesAccept("\\", "Top", {}, &m_doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgPropertiesRootRename});
    m_ui.Clear();
    EXPECT_FALSE(OrgFolderPropertiesAccept("\\Gone", "x", {}, &m_doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgPropertiesFolderMissing});
    EXPECT_NE(m_doc.Tree().FindByPath("\\Work"), nullptr);
}

// The colour is stored as an on/off state plus an RGB value. Switching it off keeps the RGB, and
// an unknown path yields no colour at all.
TEST_F(Properties, TheColourAndItsStateAreStoredInTheFolder) {
    ASSERT_TRUE(OrgFolderPropertiesAccept(m_work, "Work", {true, 0x3366CC}, &m_doc));
    std::optional<SOrgFolderColor> color = OrgFolderColor("\\Work", &m_doc);
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->on);
    EXPECT_EQ(color->rgb, 0x3366CCu);
    // Off keeps the colour for the next time it is switched on.
    ASSERT_TRUE(OrgFolderPropertiesAccept(m_work, "Work", {false, 0x3366CC}, &m_doc));
    color = OrgFolderColor("\\Work", &m_doc);
    EXPECT_FALSE(color->on);
    EXPECT_EQ(color->rgb, 0x3366CCu);
    EXPECT_FALSE(OrgFolderColor("\\Nowhere", &m_doc));
    // A folder never coloured is left without the variables.
    ASSERT_TRUE(OrgFolderPropertiesAccept("\\Home", "Home", {}, &m_doc));
    EXPECT_EQ(m_doc.Tree().FindByPath("\\Home")->Vars().GetCount(), 0);
}

} // namespace

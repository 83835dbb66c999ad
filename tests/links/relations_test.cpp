/*
 * Exercises item relations: the text shown for each relation kind, back-link discovery, the
 * relations pane's rows and commands, drops of item links, attachments stored under numbered
 * names, voice messages, new linked items and read-only panes. The fixture keeps a document whose
 * main file sits in a temporary directory, with the attachment folder "files" beside it, and
 * installs a fake main window that records opened editors. A fake desktop records messages,
 * prompts and opened paths and hands out queued answers to prompts. Each test adds items with Add,
 * copies one of them as the item under edit and drives a COrgRelationsPane over that copy.
 */
#include "links/attachments.h"
#include "links/back_links.h"
#include "links/relation_text.h"
#include "links/relations_pane.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/item_links.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The kind numbers used below match the display texts: 1 is a link from this item, 2 a file or
// URL, 3 a back-link and 4 a similar item.
COrgRelation Relation(int kind, const QString& target, const QString& title, const QString& comment = {}) {
    COrgRelation r;
    r.kind = kind;
    r.target = target;
    r.title = title;
    r.comment = comment;
    return r;
}

class RelationsTest : public ::testing::Test {
protected:
    // The main file path anchors the "files" folder; ASSERT_TRUE in SetUp stops the test when no
    // temporary directory could be made. The main window is registered so that pane Open calls
    // reach the fake.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_doc.SetMainFilePath(m_dir.filePath("_main_data.organizer"));
        m_files = m_dir.filePath("files");
        OrgSetMainWindow(&m_window);
    }
    // Clears the global window pointer, which would otherwise still point at this fixture's
    // destroyed member in later tests.
    void TearDown() override { OrgSetMainWindow(nullptr); }

    // Every item added here is a note filed in "\\Work"; AddNewItem later shows that new linked
    // items inherit this folder.
    QString Add(const QString& title, const QStringList& keywords = {},
                const COrgRelationList& relations = {}) {
        return m_doc
            .AddItem(COrgTestItem(OrgItemNote, title).Keywords(keywords).In({"\\Work"}).Relations(relations))
            .GetGuid();
    }
    // Dereferences without a check, so it is only used with GUIDs just added. Callers assign the
    // result to a COrgItem value, which makes a copy, so pane edits change the copy and not the
    // document's item.
    COrgItem& Item(const QString& guid) { return *m_doc.FindItemByGuid(guid); }
    // Creates any missing parent folders first, so "files/..." paths work before the attachment
    // folder exists.
    QString MakeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(OrgWriteFileBytes(path, bytes));
        return path;
    }
    QStringList Texts(const COrgRelationsPane& pane) {
        QStringList texts;
        for (int i = 0; i < pane.GetRowCount(); ++i)
            texts << pane.GetRowText(i);
        return texts;
    }

    QTemporaryDir m_dir;
    // The attachment folder path; SetUp does not create it, MakeFile does when a test first writes
    // into it.
    QString m_files;
    COrgDocument m_doc;
    COrgFakeMainWindow m_window;
    COrgFakeDesktop m_ui;
    // Declared after m_ui, so the guard is built after the fake desktop and destroyed before it.
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(RelationsTest, DisplayTexts) {
    // notes.txt exists in the attachment folder, so it is shown as an attachment; gone.txt does
    // not, so it is shown as a link together with its target.
    MakeFile("files/notes.txt", "x");
    struct Case {
        COrgRelation relation;
        QString text;
    };
    // An empty title is shown as "no title", followed by the comment in parentheses; a target
    // leading out of the folder is shown as a link.
    const Case cases[] = {
        {Relation(1, "{G}", "Plan"), "Plan [this item relation]"},
        {Relation(1, "{G}", "", "draft"), "no title (draft) [this item relation]"},
        {Relation(3, "{G}", "Plan"), "Plan [back-link relation]"},
        {Relation(4, "{G}", "Plan"), "Plan [similar to current item]"},
        {Relation(2, "notes.txt", "Notes"), "Notes [attachment]"},
        {Relation(2, "gone.txt", "Gone"), "Gone [URL or link to file: gone.txt]"},
        {Relation(2, "https://example.org", "Site"), "Site [URL or link to file: https://example.org]"},
        {Relation(2, "../_main_data.organizer", "Up"), "Up [URL or link to file: ../_main_data.organizer]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgRelationDisplayText(c.relation, m_files), c.text);
}

// B links to A twice, once with the GUID lower-cased, and both links count, so GUIDs match
// regardless of letter case and each link yields a row titled after its source item. C's kind 2
// relation names A's GUID but yields nothing.
TEST_F(RelationsTest, BackLinksComeFromKindOneLinksOnly) {
    const QString a = Add("A");
    const QString b = Add("B", {}, {Relation(1, a.toLower(), "to A"), Relation(1, a, "again")});
    Add("C", {}, {Relation(2, a, "a file named like A")});
    const COrgRelationList rows = OrgFindBackLinks(a, &m_doc);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], Relation(3, b, "B"));
    // Nothing links to B, so its list is empty.
    EXPECT_TRUE(OrgFindBackLinks(b, &m_doc).isEmpty());
}

// Twin shares all three keywords with A, so it shows as similar; B's link makes a back-link row.
// Rows come in this order: static rows, then back-links, then similar items.
TEST_F(RelationsTest, PaneRowsAndTheRulesForAutoRows) {
    const QString a = Add("A", {"budget", "plans", "yearly"});
    const QString b = Add("B", {}, {Relation(1, a, "A")});
    const QString twin = Add("Twin", {"budget", "plans", "yearly"});
    COrgItem editing = Item(a);
    editing.SetRelations({Relation(2, "https://example.org", "Site")});
    COrgRelationsPane pane(editing, &m_doc);
    pane.Refresh();
    EXPECT_EQ(Texts(pane), (QStringList{"Site [URL or link to file: https://example.org]",
                                        "B [back-link relation]", "Twin [similar to current item]"}));
    EXPECT_TRUE(pane.IsStaticRow(0));
    EXPECT_FALSE(pane.IsStaticRow(1));

    // Auto rows cannot be removed; static ones can, in the same selection.
    ASSERT_TRUE(pane.RunCommand("remove", {1, 0}));
    EXPECT_EQ(m_ui.Messages(),
              QStringList{
                  "Back relations (links) and 'similar' items - both created dynamically, can't be removed"});
    EXPECT_TRUE(editing.GetRelations().isEmpty());
    ASSERT_EQ(pane.GetRowCount(), 2);

    // Converting the back-link makes a static link from A to B, listed first.
    ASSERT_TRUE(pane.RunCommand("convert_to_static", {0}));
    EXPECT_EQ(editing.GetRelations(), COrgRelationList{Relation(1, b, "B")});
    EXPECT_EQ(pane.GetRowText(0), "B [this item relation]");
    EXPECT_FALSE(pane.ConvertToStatic(0)); // already static
    ASSERT_TRUE(pane.ConvertToStatic(2));  // the similar row
    EXPECT_EQ(editing.GetRelations().last(), Relation(1, twin, "Twin"));

    // Opening an item row asks the main window for its editor; a vanished item is skipped.
    ASSERT_TRUE(pane.RunCommand("open", {0}));
    EXPECT_EQ(m_window.m_openedEditors, QStringList{b});
    // Index 1 in the document is B (A 0, B 1, Twin 2), so row 0 now names a missing item.
    m_doc.RemoveItemAt(1);
    EXPECT_FALSE(pane.Open(0));
    EXPECT_EQ(m_window.m_openedEditors.size(), 1);

    // Only the second and third menu entries are checked by text.
    EXPECT_EQ(OrgRelationsContextMenu().size(), 3);
    EXPECT_EQ(OrgRelationsContextMenu()[1].text, "Remove from \"relations\"");
    EXPECT_EQ(OrgRelationsContextMenu()[2].text, "Convert from \"auto\" to \"static\"");
}

TEST_F(RelationsTest, DropsAndPastesAddItemLinksButNeverFolders) {
    const QString a = Add("A");
    const QString untitled = Add("");
    COrgItem editing = Item(a);
    COrgRelationsPane pane(editing, &m_doc);
    const QString main = m_doc.GetMainFilePath();

    // Item links are separated by "\r\n"; the second one is a folder link.
    const QString withFolder = OrgMakeItemLink(main, untitled, false, "") + "\r\n" +
                               OrgMakeItemLink(main, "{00000000-0000-0000-0000-000000000001}", true, "Work") +
                               "\r\n";
    // One folder link rejects the whole drop, so the untitled item's link before it is not added
    // either.
    EXPECT_FALSE(pane.DropText(withFolder));
    EXPECT_EQ(m_ui.Messages(), QStringList{"You can't add folders to relations"});
    EXPECT_TRUE(editing.GetRelations().isEmpty());
    // Text holding no item link is refused.
    EXPECT_FALSE(pane.DropText("just some text"));

    ASSERT_TRUE(pane.DropText(OrgMakeItemLink(main, untitled, false, "") + "\r\n" +
                              OrgMakeItemLink(main, a, false, "A") + "\r\n"));
    // The item itself is not linked to itself; an empty title is stored as "no title".
    EXPECT_EQ(editing.GetRelations(), COrgRelationList{Relation(1, untitled, "")});
    // The encoded form keeps empty trailing fields: kind, GUID, title with "no title" filled in,
    // and four empty fields.
    EXPECT_EQ(OrgEncodeRelations(editing.GetRelations()), QString("1,%1,no title,,,,").arg(untitled));
}

TEST_F(RelationsTest, AttachmentNamesCountUpAndNeverOverwrite) {
    struct Case {
        const char* name;
        int counter;
        const char* expected;
    };
    // The counter goes before the last dot: "archive.tar.gz" becomes "archive.tar1.gz". A name
    // with no dot, or with only a leading dot, gets it appended.
    const Case names[] = {
        {"report.txt", 3, "report3.txt"},
        {"archive.tar.gz", 1, "archive.tar1.gz"},
        {"README", 2, "README2"},
        {".profile", 1, ".profile1"},
    };
    for (const Case& c : names)
        EXPECT_EQ(OrgAttachmentCandidateName(c.name, c.counter), c.expected);

    const QString source = MakeFile("in/report.txt", "new");
    MakeFile("files/report.txt", "old");
    MakeFile("files/report1.txt", "older");
    QString name;
    // report.txt and report1.txt are taken, so the counter climbs to 2 and neither existing file
    // is touched.
    ASSERT_EQ(OrgStoreAttachment(source, m_files, &name), OrgAttachOk);
    EXPECT_EQ(name, "report2.txt");
    EXPECT_EQ(OrgReadFileBytes(m_dir.filePath("files/report.txt")), "old");
    EXPECT_EQ(OrgReadFileBytes(m_dir.filePath("files/report1.txt")), "older");
    EXPECT_EQ(OrgReadFileBytes(m_dir.filePath("files/report2.txt")), "new");

    // A file already inside the folder is used as it is.
    ASSERT_EQ(OrgStoreAttachment(m_dir.filePath("files/report1.txt"), m_files, &name), OrgAttachOk);
    EXPECT_EQ(name, "report1.txt");
    EXPECT_EQ(QDir(m_files).entryList(QDir::Files).size(), 3);

    EXPECT_EQ(OrgStoreAttachment(m_dir.filePath("in"), m_files, &name), OrgAttachIsFolder);
    EXPECT_EQ(OrgStoreAttachment(m_dir.filePath("in/none.txt"), m_files, &name), OrgAttachMissing);
    EXPECT_EQ(OrgStoreAttachment(source, QString(), &name), OrgAttachNoFolder);

    // Stored names never lead out of the folder.
    for (const char* bad : {"..", ".", "../x", "a\\b", ""})
        EXPECT_TRUE(OrgAttachmentPath(m_files, bad).isEmpty()) << bad;
}

TEST_F(RelationsTest, PaneAttachments) {
    const QString a = Add("A");
    COrgItem editing = Item(a);
    COrgRelationsPane pane(editing, &m_doc);
    const QString source = MakeFile("in/photo.png", "png");

    // Queued texts answer the prompts in order: first the file to attach, then its title.
    m_ui.QueueText(m_dir.filePath("in")); // a folder
    EXPECT_FALSE(pane.AddAttachment());
    EXPECT_EQ(m_ui.Messages(),
              QStringList{"You can't attach folders, you can only create links to them. Aborting."});

    m_ui.QueueText(source);
    m_ui.QueueText(QString("Holiday"));
    ASSERT_TRUE(pane.AddAttachment());
    m_ui.QueueText(source);
    m_ui.QueueText(QString("Again"));
    // Attaching the same source again gives photo1.png, because photo.png is already in the
    // folder.
    ASSERT_TRUE(pane.AddAttachment());
    EXPECT_EQ(editing.GetRelations(),
              (COrgRelationList{Relation(2, "photo.png", "Holiday"), Relation(2, "photo1.png", "Again")}));
    EXPECT_EQ(pane.GetRowText(1), "Again [attachment]");
    // The last recorded call is the title prompt of the second attachment.
    const auto& prompt = m_ui.Calls()[m_ui.Calls().size() - 1];
    EXPECT_EQ(prompt.text, "Enter the title of attachment");
    EXPECT_EQ(prompt.caption, "Attachment title");

    // Cancelling the title adds nothing.
    m_ui.QueueText(source);
    // std::nullopt stands for a cancelled title prompt; the file prompt before it was answered.
    m_ui.QueueText(std::nullopt);
    EXPECT_FALSE(pane.AddAttachment());
    EXPECT_EQ(editing.GetRelations().size(), 2);

    // Open: an attachment inside the folder, anything else as it is.
    m_ui.Clear();
    ASSERT_TRUE(pane.AddLink("https://example.org", "Site"));
    ASSERT_TRUE(pane.Open(0));
    // Row 1 is the second attachment and row 2 the link added above.
    ASSERT_TRUE(pane.Open(2));
    EXPECT_EQ(m_ui.Opened(), (QStringList{OrgAttachmentPath(m_files, "photo.png"), "https://example.org"}));
}

TEST_F(RelationsTest, VoiceMessages) {
    const QString a = Add("A");
    COrgItem editing = Item(a);
    COrgRelationsPane pane(editing, &m_doc);
    pane.SetSoundTemplatePath(m_dir.filePath("program/org_soundrecord.wav"));

    // -1 means no row is selected. With no template file there is one message and nothing is
    // added.
    EXPECT_FALSE(pane.VoiceMessage(-1));
    EXPECT_EQ(m_ui.Messages().size(), 1); // no template, no voice message
    EXPECT_TRUE(editing.GetRelations().isEmpty());

    MakeFile("program/org_soundrecord.wav", "RIFF");
    // Reset so that Opened holds only paths from the calls below.
    m_ui.Clear();
    ASSERT_TRUE(pane.VoiceMessage(-1));
    // Each call stores the template as a new attachment, numbered like any other, titled "Voice
    // message", and opens it; that is why both new files appear in the opened list.
    ASSERT_TRUE(pane.VoiceMessage(-1));
    EXPECT_EQ(editing.GetRelations(),
              (COrgRelationList{Relation(2, "org_soundrecord.wav", "Voice message"),
                                Relation(2, "org_soundrecord1.wav", "Voice message")}));
    // With an attachment selected, that file is opened and nothing new made.
    ASSERT_TRUE(pane.VoiceMessage(1));
    EXPECT_EQ(m_ui.Opened(), (QStringList{OrgAttachmentPath(m_files, "org_soundrecord.wav"),
                                          OrgAttachmentPath(m_files, "org_soundrecord1.wav"),
                                          OrgAttachmentPath(m_files, "org_soundrecord1.wav")}));
    EXPECT_EQ(editing.GetRelations().size(), 2);
    EXPECT_TRUE(QFileInfo(OrgAttachmentPath(m_files, "org_soundrecord1.wav")).isFile());
}

TEST_F(RelationsTest, NewLinkedItemsAndReadOnlyPanes) {
    const QString a = Add("A");
    COrgItem editing = Item(a);
    COrgRelationsPane pane(editing, &m_doc);
    // The queued text answers the title prompt of the new item.
    m_ui.QueueText(QString("Call the bank"));
    const QString made = pane.AddNewItem(OrgItemTask);
    ASSERT_FALSE(made.isEmpty());
    const COrgItem* item = m_doc.FindItemByGuid(made);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), OrgItemTask);
    // The new task is filed in the folder of the item being edited, and a link to it is added.
    EXPECT_EQ(item->GetFolders(), QStringList{"\\Work"});
    EXPECT_EQ(editing.GetRelations(), COrgRelationList{Relation(1, made, "Call the bank")});

    EXPECT_FALSE(pane.AddItemLink(a)); // not to itself
    // A GUID that names no item in the document is refused.
    EXPECT_FALSE(pane.AddItemLink("{00000000-0000-0000-0000-00000000DEAD}"));

    COrgItem subscribed = Item(a);
    subscribed.SetSubscribed(true);
    // A subscribed item gets a read-only pane, and every add on it fails without changing its
    // relations.
    COrgRelationsPane readOnly(subscribed, &m_doc);
    EXPECT_TRUE(readOnly.IsReadOnly());
    EXPECT_FALSE(readOnly.AddItemLink(made));
    EXPECT_FALSE(readOnly.AddLink("https://example.org", "Site"));
    EXPECT_TRUE(subscribed.GetRelations().isEmpty());
}

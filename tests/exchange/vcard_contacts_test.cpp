// Contacts in and out of vCard files: cards as phones, web address books and desktop mail
// programs write them (tests/data/vcard), repeated imports, pictures, and round trips.
#include "exchange/plain_note.h"
#include "exchange/vcard_contacts.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "store/item_types.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Shortens QString::fromUtf8 for the many non-ASCII literals.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Returns the file's raw bytes, undecoded, so the vCard reader does its own encoding detection.
QByteArray Fixture(const char* name) {
    return OrgReadFileBytes(OrgTestDataPath(QStringLiteral("vcard/") + QLatin1String(name)));
}

class VCardContactsTest : public ::testing::Test {
protected:
    // Turns the item's stored body into plain text, so notes compare as text.
    QString Note(const COrgItem& item) const { return OrgBodyToPlainText(item.GetBody().ToByteArray()); }
    // Scans by index and returns the first item whose title matches exactly, or nullptr.
    const COrgItem* Find(const COrgDocument& doc, const QString& title) const {
        for (int i = 0; i < doc.GetItemCount(); ++i)
            if (doc.GetItemAt(i).GetTitle() == title)
                return &doc.GetItemAt(i);
        return nullptr;
    }
    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

// Each row gives a fixture file, the index of a card in it, the item fields expected after
// conversion, and the property names the converter did not map and returned in kept. org_title and
// org_note are read from the title and body and everything else from the item's variables; fields
// not listed are not checked.
TEST_F(VCardContactsTest, CardsAsOtherProgramsWriteThemBecomeContacts) {
    struct SField {
        const char* variable; // org_title for the title, org_note for the note
        const char* value;
    };
    struct SCase {
        const char* file;
        int card;
        std::vector<SField> fields;
        QStringList kept;
    };
    const SCase cases[] = {
        {"phone_android_21.vcf",
         0,
         {{"org_title", "Дмитрий Андреевич Соколов"},
          {"Last name", "Соколов"},
          {"First name", "Дмитрий"},
          {"Middle name", "Андреевич"},
          {"[Personal] Mobile phone", "+7 921 000 11 22"},
          {"[Personal] Phone", "+7 812 555 01 02"},
          {"[Business] Fax", "+7 812 555 01 09"},
          {"[Personal] E-mails", "dmitry@example.ru"},
          {"[Personal] Street address", "Невский проспект, 28"},
          {"[Personal] City", "Санкт-Петербург"},
          {"[Personal] ZIP", "191186"},
          {"[Personal] Country", "Россия"},
          {"org_note", "Коллега по проекту «Север»\nзвонить после 18:00"}},
         {"BDAY", "X-ANDROID-CUSTOM"}},
        {"phone_android_21.vcf",
         1,
         {{"org_title", "Łucja Kowalska"},
          {"[Personal] Mobile phone", "+48 601 234 567"},
          {"[Business] Phone", "+48 42 123 45 67"},
          {"[Business] E-mails", "lucja.kowalska@example.pl"},
          {"Company", "Fabryka Łódź S.A.; Dział Sprzedaży"}},
         {}},
        {"phone_old_cp1250_21.vcf",
         0,
         {{"org_title", "Jiří Šťastný"},
          {"[Personal] Mobile phone", "+420 602 111 222"},
          {"[Personal] Street address", "Náměstí Míru 5"},
          {"[Personal] City", "Praha"},
          {"[Personal] ZIP", "120 00"},
          {"[Personal] Country", "Česko"},
          {"org_note", "Přítel z Brna"}},
         {}},
        {"webbook_30.vcf",
         0,
         {{"org_title", "山田 太郎"},
          {"Last name", "山田"},
          {"[Business] E-mails", "taro.yamada@example.co.jp"},
          {"[Personal] E-mails", "taro@example.jp, yamada.t@example.com"},
          {"[Personal] Mobile phone", "+81 90-1234-5678"},
          {"[Business] Phone", "+81 3-1234-5678"},
          {"[Personal] Street address", "千代田区丸の内1-1"},
          {"[Personal] City", "東京都"},
          // The second address has no type: it goes where the first left room.
          {"[Business] Street address", "2-3-4 Shibuya"},
          {"[Business] Country", "Japan"},
          {"Company", "株式会社サンプル; 開発部"},
          {"[Business] Title", "主任エンジニア"},
          {"[Business] Web", "https://example.co.jp/yamada"},
          {"org_note", "Met at the conference, Kyoto 2024.\nPrefers e-mail; no calls."}},
         {"BDAY", "PHOTO", "X-ABLABEL", "X-PHONETIC-FIRST-NAME", "X-PHONETIC-LAST-NAME", "X-SOCIALPROFILE"}},
        {"webbook_30.vcf",
         1,
         {{"org_title", "Zoë Østergaard"},
          {"[Personal] Title", "Dr."},
          {"[Personal] Phone", "+45 20 30 40 50"},
          {"[Business] Phone", "+45 70 10 20 30"},
          {"org_vcard_s_uid", "4f1b9a1c-92e8-4d1e-8a57-2b8c0f6f7a10"}},
         {"TEL"}},
        {"mailclient_40.vcf",
         0,
         {{"org_title", "Νίκος Παπαδόπουλος"},
          {"[Business] E-mails", "nikos@example.gr"},
          {"[Personal] E-mails", "nikos.p@example.com"},
          {"[Business] Phone", "+30 210 123 4567"},
          {"[Personal] Mobile phone", "+30-69-1234-5678"},
          {"[Business] Street address", "Οδός Ερμού 10\r\nΓραφείο 12"},
          {"[Business] State", "Αττική"},
          {"[Personal] Jabber", "nikos@jabber.example.org"},
          {"org_vcard_s_uid", "urn:uuid:0c3b2f62-7c4e-4a4c-9d2e-5e1f8b7a9c01"}},
         {"ANNIVERSARY", "IMPP"}},
        {"mailclient_40.vcf",
         1,
         {{"org_title", "Müller & Söhne GmbH"},
          {"Company", "Müller & Söhne GmbH"},
          {"[Business] Phone", "+49 89 1234567"},
          {"[Business] Jabber", "info@jabber.example.de"},
          {"[Personal] Skype", "mueller.soehne"}},
         {"KIND"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " card " + std::to_string(c.card));
        const SOrgVCardReadResult read = OrgReadVCards(Fixture(c.file));
        EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join(u'|').toStdString();
        // Stops this row before indexing past the cards that were read.
        ASSERT_GT(read.cards.size(), static_cast<size_t>(c.card));
        const SOrgVCardContact contact = OrgContactFromVCard(read.cards[static_cast<size_t>(c.card)]);
        EXPECT_EQ(contact.item.GetType(), OrgItemContact);
        for (const SField& field : c.fields) {
            const QString variable = QLatin1String(field.variable);
            const QString value = variable == QLatin1String("org_title") ? contact.item.GetTitle()
                                  : variable == QLatin1String("org_note")
                                      ? Note(contact.item)
                                      : contact.item.Vars().GetString(variable);
            EXPECT_EQ(value, S(field.value)) << field.variable;
        }
        // Sorting and removing duplicates makes the comparison ignore order and repeated names.
        // The sort is case-sensitive, and the expected lists are written in that order.
        QStringList kept = contact.kept;
        kept.sort();
        kept.removeDuplicates();
        EXPECT_EQ(kept, c.kept);
    }
}

// Imported into "\\People" with a pictures folder, the embedded PNG (ENCODING=b, base64) is
// written there under a .png name. Its path goes into org_image_file, and the file's bytes must
// equal photo_red.png.
TEST_F(VCardContactsTest, EmbeddedPicturesAreStoredBesideTheDatabaseOrKeptAsText) {
    const SOrgVCardReadResult mail = OrgReadVCards(Fixture("mailclient_40.vcf"));
    COrgDocument doc;
    const QString pictures = m_dir.filePath(QStringLiteral("files"));
    const SOrgImportReport report = OrgImportVCards(mail, {QStringLiteral("\\People"), pictures}, &doc);
    EXPECT_EQ(report.added, 2);
    const COrgItem* nikos = Find(doc, S("Νίκος Παπαδόπουλος"));
    ASSERT_NE(nikos, nullptr);
    const QString path = nikos->Vars().GetString(QStringLiteral("org_image_file"));
    EXPECT_TRUE(path.startsWith(pictures)) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QLatin1String(".png")));
    EXPECT_EQ(OrgReadFileBytes(path), Fixture("photo_red.png"));

    // A database without a folder of its own keeps the picture in the card's words.
    COrgDocument loose;
    // Without a pictures folder, the PHOTO line is stored word for word in kOrgVarVCardKept. The
    // report counts it once, with the reason in brackets, and org_image_file stays empty.
    const SOrgImportReport kept = OrgImportVCards(mail, {QString(), QString()}, &loose);
    EXPECT_EQ(kept.kept.count(QStringLiteral("PHOTO (no folder to store the picture in)")), 1u);
    const COrgItem* again = Find(loose, S("Νίκος Παπαδόπουλος"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(
        again->Vars().GetString(kOrgVarVCardKept).contains(QLatin1String("PHOTO;ENCODING=b;TYPE=PNG:")));
    EXPECT_TRUE(again->Vars().GetString(QStringLiteral("org_image_file")).isEmpty());
}

// The web book gives two contacts with UIDs, and the phone file gives one without. With empty
// options, every contact lands in the root folder "\\".
TEST_F(VCardContactsTest, ImportingTheSameFileAgainUpdatesAndNeverDuplicates) {
    COrgDocument doc;
    const SOrgImportReport first = OrgImportVCards(OrgReadVCards(Fixture("webbook_30.vcf")), {}, &doc);
    EXPECT_EQ(first.added, 2);
    // Cards without a UID (the phone's) are known by their content.
    OrgImportVCards(OrgReadVCards(Fixture("phone_old_cp1250_21.vcf")), {}, &doc);
    ASSERT_EQ(doc.GetItemCount(), 3);
    const QString zoe = Find(doc, S("Zoë Østergaard"))->GetGuid();
    // What the user typed into a field the card does not fill survives.
    doc.FindItemByGuid(zoe)->Vars().SetString(QStringLiteral("[Business] Fax"), QStringLiteral("+45 1"));

    // Importing identical bytes again adds nothing, and both contacts count as unchanged.
    const SOrgImportReport second = OrgImportVCards(OrgReadVCards(Fixture("webbook_30.vcf")), {}, &doc);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.unchanged, 2);
    const SOrgImportReport phone =
        OrgImportVCards(OrgReadVCards(Fixture("phone_old_cp1250_21.vcf")), {}, &doc);
    EXPECT_EQ(phone.unchanged, 1);
    EXPECT_EQ(doc.GetItemCount(), 3);

    // Changing one number in one card updates that contact in place under the same GUID. The other
    // card counts as unchanged, the user's Fax survives, and the folder is not changed.
    QByteArray changed = Fixture("webbook_30.vcf");
    changed.replace("TEL:+45 20 30 40 50", "TEL:+45 99 99 99 99");
    const SOrgImportReport third = OrgImportVCards(OrgReadVCards(changed), {}, &doc);
    EXPECT_EQ(third.updated, 1);
    EXPECT_EQ(third.unchanged, 1);
    EXPECT_EQ(doc.GetItemCount(), 3);
    const COrgItem* updated = doc.FindItemByGuid(zoe);
    EXPECT_EQ(updated->Vars().GetString(QStringLiteral("[Personal] Phone")), "+45 99 99 99 99");
    EXPECT_EQ(updated->Vars().GetString(QStringLiteral("[Business] Fax")), "+45 1");
    EXPECT_EQ(updated->GetFolders(), QStringList{"\\"});
}

// A truncated card is appended after the fixture's cards, and one of its lines has no colon. It
// still imports as a third contact, while the bad line and the missing END are reported as
// problems.
TEST_F(VCardContactsTest, TheReportSaysWhatWasKeptAndWhatWasNotRead) {
    COrgDocument doc;
    QByteArray bytes = Fixture("webbook_30.vcf");
    bytes += "BEGIN:VCARD\r\nFN:Cut\r\nthis is no property\r\n";
    const SOrgImportReport report = OrgImportVCards(OrgReadVCards(bytes), {}, &doc);
    EXPECT_EQ(report.added, 3);
    // Text takes the noun for the items and the place where kept lines are stored. Its first line
    // gives the counts and ends in CRLF; below it, each kept property is listed, indented, with
    // its count.
    const QString text =
        report.Text(QStringLiteral("contacts"), QStringLiteral("the variable org_vcard_s_kept"));
    EXPECT_TRUE(text.startsWith(QLatin1String("3 contacts read: 3 added, 0 updated, 0 unchanged.\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\r\n  BDAY (1)")));
    EXPECT_TRUE(text.contains(QLatin1String("\r\n  X-ABLABEL (1)")));
    // The line number counts from the start of the combined bytes, fixture included.
    EXPECT_TRUE(text.contains(QLatin1String("line 37: not a property"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("the last card has no END:VCARD")));
    // Kept lines are in the variable, ready to be written back.
    const COrgItem* taro = Find(doc, S("山田 太郎"));
    ASSERT_NE(taro, nullptr);
    // Kept lines are stored exactly as read, including the group prefix "item1." and its label.
    EXPECT_TRUE(taro->Vars().GetString(kOrgVarVCardKept).contains(QLatin1String("BDAY:1979-11-03")));
    EXPECT_TRUE(
        taro->Vars().GetString(kOrgVarVCardKept).contains(QLatin1String("item1.X-ABLABEL:_$!<Home>!$_")));
}

// Builds a source with a contact that has every field filled, a contact with only a title, the two
// web book contacts with their kept lines and picture, and a task in the same folder. Exporting
// \\Friends in 3.0 and 4.0 and importing into a fresh document must reproduce each contact.
TEST_F(VCardContactsTest, ContactsComeBackFromTheirOwnFileInBothVersions) {
    const QString picture = m_dir.filePath(QStringLiteral("me.png"));
    ASSERT_TRUE(OrgWriteFileBytes(picture, Fixture("photo_red.png")));
    COrgDocument source;
    COrgTestItem full(OrgItemContact, S("Łucja Żółkiewska-Nowak"));
    full.In({"\\Friends"})
        .Keywords({"family", "Łódź"})
        .Body(OrgPlainTextToBody(S("Line one, two; three\nΩ line")));
    int n = 0;
    // Each field gets a distinct numbered value ending in a comma, a semicolon and a backslash,
    // which vCard escapes. A swapped field or a lost escape therefore shows up.
    for (const QString& field : OrgContactFieldNames())
        full.Var(field, QStringLiteral("%1 %2").arg(field).arg(++n) + S(", ż;\\"));
    // The fields that hold lists or addresses as other programs know them.
    full.Var("[Personal] E-mails", "lucja@example.pl, l.nowak@example.com");
    full.Var("[Business] E-mails", "lucja@fabryka.example.pl");
    full.Var("[Business] Street address", S("ul. Długa 5\r\nm. 12"));
    full.Var("Company", S("Fabryka; Dział"));
    full.Var("org_image_file", picture);
    source.AddItem(full);
    source.AddItem(COrgTestItem(OrgItemContact, "Only A Title").In({"\\Friends"}));
    // Lines kept from another program's card go back out as they came.
    const SOrgVCardReadResult web = OrgReadVCards(Fixture("webbook_30.vcf"));
    OrgImportVCards(web, {QStringLiteral("\\Friends"), m_dir.filePath(QStringLiteral("pics"))}, &source);
    source.AddItem(COrgTestItem(OrgItemTask, "Not a contact").In({"\\Friends"}));

    for (const char* version : {"3.0", "4.0"}) {
        SCOPED_TRACE(version);
        int count = 0;
        const QByteArray bytes =
            OrgContactsVCardBytes(QStringLiteral("\\Friends"), QLatin1String(version), &source, &count);
        // The task is skipped, so four contacts are counted and read back.
        EXPECT_EQ(count, 4);
        const SOrgVCardReadResult read = OrgReadVCards(bytes);
        EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join(u'|').toStdString();
        ASSERT_EQ(read.cards.size(), 4u);
        // The first card carries the version asked for.
        EXPECT_EQ(read.cards[0].version, QLatin1String(version));

        COrgDocument copy;
        const SOrgImportReport report = OrgImportVCards(
            read, {QStringLiteral("\\Friends"), m_dir.filePath(QStringLiteral("copy") + version)}, &copy);
        EXPECT_EQ(report.added, 4);
        for (int i = 0; i < source.GetItemCount(); ++i) {
            const COrgItem& original = source.GetItemAt(i);
            if (original.GetType() != OrgItemContact)
                continue;
            SCOPED_TRACE(original.GetTitle().toStdString());
            // Our own cards bring their contacts back under the same GUID; another program's
            // keep its UID.
            const COrgItem* back = copy.FindItemByGuid(original.GetGuid());
            // Falls back to matching by UID when no contact came back under the same GUID.
            for (int k = 0; !back && k < copy.GetItemCount(); ++k)
                if (copy.GetItemAt(k).Vars().GetString(kOrgVarVCardUid) ==
                    original.Vars().GetString(kOrgVarVCardUid))
                    back = &copy.GetItemAt(k);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetTitle(), original.GetTitle());
            EXPECT_EQ(back->GetKeywords(), original.GetKeywords());
            EXPECT_EQ(Note(*back), Note(original));
            for (const QString& field : OrgContactFieldNames())
                EXPECT_EQ(back->Vars().GetString(field), original.Vars().GetString(field))
                    << field.toStdString();
            EXPECT_EQ(back->Vars().GetString(kOrgVarVCardKept), original.Vars().GetString(kOrgVarVCardKept));
            const QString originalPicture = original.Vars().GetString(QStringLiteral("org_image_file"));
            if (!originalPicture.isEmpty()) {
                // Pictures are compared by content, because the copy stores its own file in the
                // new folder.
                EXPECT_EQ(OrgReadFileBytes(back->Vars().GetString(QStringLiteral("org_image_file"))),
                          OrgReadFileBytes(originalPicture));
            }
        }
    }
}

TEST_F(VCardContactsTest, MenuCommandsAskForTheFileAndSayWhatHappened) {
    COrgDocument doc;
    // An empty document has nothing to export; the command fails and shows the message.
    EXPECT_FALSE(OrgRunVCardExport(QStringLiteral("\\"), &doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"No information to export."});

    m_ui.Clear();
    m_ui.QueueText(OrgTestDataPath(QStringLiteral("vcard/webbook_30.vcf")));
    // The queued text answers the file dialog, and the report is shown as one message starting
    // with the counts.
    OrgRunVCardImport({QStringLiteral("\\Imported"), QString()}, &doc);
    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_TRUE(m_ui.Messages()[0].startsWith(QLatin1String("2 contacts read: 2 added")))
        << m_ui.Messages()[0].toStdString();
    EXPECT_EQ(doc.GetItemAt(0).GetFolders(), QStringList{"\\Imported"});

    m_ui.Clear();
    const QString out = m_dir.filePath(QStringLiteral("out.vcf"));
    m_ui.QueueText(out);
    // The queued path answers the save dialog, and the written file reads back as the two contacts
    // imported above.
    EXPECT_TRUE(OrgRunVCardExport(QStringLiteral("\\Imported"), &doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"Export succeeded"});
    EXPECT_EQ(OrgReadVCards(OrgReadFileBytes(out)).cards.size(), 2u);

    // A file that holds no card, or none at all, is said so and changes nothing.
    m_ui.Clear();
    // A CSV file holds no card and gets kOrgVCardNoCards; a missing file gets the load message.
    // Neither adds items, so the count stays at the two imported earlier.
    m_ui.QueueText(OrgTestDataPath(QStringLiteral("csv/contacts_de_utf8.csv")));
    OrgRunVCardImport({}, &doc);
    EXPECT_TRUE(m_ui.Messages().value(0).startsWith(kOrgVCardNoCards));
    m_ui.Clear();
    m_ui.QueueText(m_dir.filePath(QStringLiteral("missing.vcf")));
    OrgRunVCardImport({}, &doc);
    EXPECT_TRUE(m_ui.Messages().value(0).startsWith(QLatin1String("Could not load the file")));
    EXPECT_EQ(doc.GetItemCount(), 2);
}

// A file of broken and nested cards (found by fuzz_vcard): whatever we import, we write back in
// both versions so that our own reader reads it without a problem.
TEST_F(VCardContactsTest, WhatAMangledFileBringsInIsWrittenBackReadably) {
    // These files are read through QFile directly. The written bytes are printed on failure, so
    // the card the reader rejected can be seen.
    for (const char* name : {"fuzz_mixed_cards.vcf", "fuzz_round_trip_2.vcf"}) {
        QFile file(OrgTestDataPath(QStringLiteral("vcard/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const SOrgVCardReadResult read = OrgReadVCards(file.readAll());
        COrgDocument doc;
        OrgImportVCards(read, {}, &doc);
        ASSERT_GT(doc.GetItemCount(), 0);
        for (const char* version : {"3.0", "4.0"}) {
            // Exports from the root folder, where the empty import options put every contact.
            const QByteArray written =
                OrgContactsVCardBytes(QStringLiteral("\\"), QLatin1String(version), &doc);
            const SOrgVCardReadResult back = OrgReadVCards(written);
            EXPECT_TRUE(back.problems.isEmpty())
                << name << " " << version << ": " << back.problems.join(QStringLiteral(" | ")).toStdString()
                << "\n"
                << written.toStdString();
        }
    }
}

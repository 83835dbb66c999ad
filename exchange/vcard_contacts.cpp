/*
 * Converts contacts between the document's contact items and vCards, in both directions. Reading
 * maps each card property onto named fields split into a Personal and a Business group. Whatever
 * finds no free field is kept word for word as content lines in the kOrgVarVCardKept variable, and
 * writing appends those lines again, so they survive a round trip. The import builds a contact per
 * card, then, under the document lock, matches it by stored UID or by GUID and either merges it
 * into the existing contact with Apply or adds it. Export writes every contact of a folder as
 * vCard 3.0 or 4.0.
 */
#include "exchange/vcard_contacts.h"

#include "base/safe_file.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/plain_note.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/folder_tree.h"
#include "store/item_types.h"
#include "store/undo_log.h"
#include "views/list_rows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <mutex>

namespace {
// Field names are a group prefix plus a field, e.g. kPersonal + kPhone gives "[Personal] Phone";
// Apply merges only names listed by OrgContactFieldNames, so a name built here that is missing
// from that list is never copied into an existing contact.
const QString kPersonal = QStringLiteral("[Personal] ");
const QString kBusiness = QStringLiteral("[Business] ");
const QString kFirst = QStringLiteral("First name");
const QString kMiddle = QStringLiteral("Middle name");
const QString kLast = QStringLiteral("Last name");
const QString kNick = QStringLiteral("Nick");
const QString kCompany = QStringLiteral("Company");
const QString kTitle = QStringLiteral("Title");
const QString kStreet = QStringLiteral("Street address");
const QString kCity = QStringLiteral("City");
const QString kState = QStringLiteral("State");
const QString kZip = QStringLiteral("ZIP");
const QString kCountry = QStringLiteral("Country");
const QString kEmails = QStringLiteral("E-mails");
const QString kWeb = QStringLiteral("Web");
const QString kPhone = QStringLiteral("Phone");
const QString kMobile = QStringLiteral("Mobile phone");
const QString kFax = QStringLiteral("Fax");
// Holds the path of the contact's picture file: set for a local PHOTO URI and after an embedded
// photo is stored, and read back when writing PHOTO.
const QString kImageFile = QStringLiteral("org_image_file");
// The name suffix ("Jr.") has no field; it travels as this property and goes back into N.
const QString kSuffixProperty = QStringLiteral("X-NAME-SUFFIX");

// Messenger fields and how vCards name them: the IMPP scheme and the older X- property.
struct SMessenger {
    const char* field;
    const char* scheme;
    const char* property;
};
// Used both ways: reading finds a field by IMPP scheme or by X- property, and writing turns each
// filled field into an IMPP line with the scheme.
constexpr SMessenger kMessengers[] = {
    {"Jabber", "xmpp", "X-JABBER"}, {"Skype", "skype", "X-SKYPE"}, {"ICQ", "icq", "X-ICQ"},
    {"MSN", "msnim", "X-MSN"},      {"Yahoo", "ymsgr", "X-YAHOO"}, {"Mivvix", "mivvix", "X-MIVVIX"},
};

// Other spellings programs use for the same services.
QString MessengerFieldOfScheme(const QString& scheme) {
    // Lower-cased first, so the match ignores case: "XMPP" and "xmpp" both give "Jabber"; an
    // unknown scheme gives an empty string and the caller keeps the property.
    const QString s = scheme.toLower();
    for (const SMessenger& m : kMessengers)
        if (s == QLatin1String(m.scheme))
            return QLatin1String(m.field);
    if (s == QLatin1String("jabber") || s == QLatin1String("gtalk"))
        return QStringLiteral("Jabber");
    if (s == QLatin1String("callto"))
        return QStringLiteral("Skype");
    if (s == QLatin1String("msn"))
        return QStringLiteral("MSN");
    if (s == QLatin1String("yahoo") || s == QLatin1String("ymsgr"))
        return QStringLiteral("Yahoo");
    return QString();
}

// Exact comparison against the table's upper-case property names, e.g. "X-SKYPE" gives "Skype";
// empty for anything else.
QString MessengerFieldOfProperty(const QString& name) {
    for (const SMessenger& m : kMessengers)
        if (name == QLatin1String(m.property))
            return QLatin1String(m.field);
    if (name == QLatin1String("X-SKYPE-USERNAME"))
        return QStringLiteral("Skype");
    if (name == QLatin1String("X-GOOGLE-TALK"))
        return QStringLiteral("Jabber");
    return QString();
}

// Properties that describe the file rather than the person: nothing to keep.
bool IsMeta(const QString& name) {
    // These are skipped on reading and left out of the ContentKey hash, so a card that differs
    // only in REV or PRODID still yields the same key.
    return name == QLatin1String("PRODID") || name == QLatin1String("REV") ||
           name == QLatin1String("VERSION") || name == QLatin1String("CLIENTPIDMAP") ||
           name == QLatin1String("X-ABUID") || name == QLatin1String("SORT-STRING");
}

// The property as one content line, to be kept and written back: what was undone on reading
// (quoted-printable, the character set) is not repeated.
QString KeptLine(const SOrgVCardProperty& property) {
    // A grouped property keeps its group prefix, e.g. "item1.EMAIL".
    QString line =
        property.group.isEmpty() ? property.name : property.group + QLatin1Char('.') + property.name;
    for (const SOrgVCardParam& param : property.params) {
        // The character set was applied on reading and the value is now Unicode, so the parameter
        // would be wrong if repeated.
        if (param.name == QLatin1String("CHARSET"))
            continue;
        if (param.name == QLatin1String("ENCODING") &&
            param.values.value(0).compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
            continue;
        // A parameter value holding ':', ';' or ',' is wrapped in double quotes, with any inner
        // quotes dropped since a quoted value cannot hold them: a,b becomes "a,b".
        QStringList values;
        for (const QString& value : param.values)
            values << (value.contains(QLatin1Char(':')) || value.contains(QLatin1Char(';')) ||
                               value.contains(QLatin1Char(','))
                           ? QLatin1Char('"') + QString(value).remove(QLatin1Char('"')) + QLatin1Char('"')
                           : value);
        line += QLatin1Char(';') + param.name + QLatin1Char('=') + values.join(QLatin1Char(','));
    }
    // A line break inside a value would end the line: values hold escaped ones only.
    QString value = property.value;
    // CRLF is replaced first so that it becomes one escaped break, not two.
    value.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    value.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    // A reader joins the next line to a quoted-printable line that ends in "=" (a soft break), and
    // so would the END:VCARD after it: a value kept as it came loses such a final "=".
    if (line.contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive))
        while (value.endsWith(QLatin1Char('=')))
            value.chop(1);
    return line + QLatin1Char(':') + value;
}

// Which of the two address groups a typed property belongs to: work → Business, home →
// Personal, neither → the first of Personal, Business whose field is still free.
QString GroupFor(const SOrgVCardProperty& property, const COrgVarSet& vars, const QString& field) {
    // Example: an untyped TEL when "[Personal] Phone" already holds a number goes to Business; a
    // HOME or WORK type decides on its own whether the field is free or not.
    if (property.HasType(QStringLiteral("WORK")))
        return kBusiness;
    if (property.HasType(QStringLiteral("HOME")))
        return kPersonal;
    if (vars.GetString(kPersonal + field).isEmpty())
        return kPersonal;
    return kBusiness;
}

// Sets a field that is still empty; false when it already holds something else (the caller keeps
// the property as text then).
bool SetFree(COrgVarSet& vars, const QString& name, const QString& value) {
    // An empty value and a value equal to the current one both count as success, so a repeated
    // property is neither stored twice nor kept.
    if (value.isEmpty())
        return true;
    const QString current = vars.GetString(name);
    if (current == value)
        return true;
    if (!current.isEmpty())
        return false;
    vars.SetString(name, value);
    return true;
}

// Matched by substring, so "image/png", "PNG" and "png" all give png; an empty or unknown type
// falls back to jpg.
QString PhotoExtension(const QString& type) {
    const QString t = type.toLower();
    if (t.contains(QLatin1String("png")))
        return QStringLiteral("png");
    if (t.contains(QLatin1String("gif")))
        return QStringLiteral("gif");
    if (t.contains(QLatin1String("bmp")))
        return QStringLiteral("bmp");
    if (t.contains(QLatin1String("tif")))
        return QStringLiteral("tif");
    return QStringLiteral("jpg");
}

// Reads a PHOTO into the contact: embedded bytes, or a local file named by URI. False when it is
// neither (a web address: nothing is fetched), so the caller keeps it.
bool ReadPhoto(const SOrgVCardProperty& property, SOrgVCardContact& contact) {
    const QString value = property.value.trimmed();
    const QStringList encoding = property.Param(QStringLiteral("ENCODING"));
    const QString encodingWord = encoding.value(0).toUpper();
    // The 3.0 form ("b") and the older "BASE64" are both embedded bytes; spaces in the value are
    // removed before decoding. A decode that yields nothing returns false so the property is kept.
    if (encodingWord == QLatin1String("B") || encodingWord == QLatin1String("BASE64")) {
        QString data = value;
        data.remove(QLatin1Char(' '));
        contact.photo = QByteArray::fromBase64(data.toLatin1());
        contact.photoType = PhotoExtension(property.Param(QStringLiteral("TYPE")).value(0));
        return !contact.photo.isEmpty();
    }
    // A data URI such as "data:image/png;base64,..." gives the head "image/png;base64" and so png;
    // a data URI without ";base64" or without a comma returns false.
    if (value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        const QString head = value.mid(5, comma - 5);
        if (comma < 0 || !head.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return false;
        contact.photo = QByteArray::fromBase64(value.mid(comma + 1).toLatin1());
        contact.photoType = PhotoExtension(head);
        return !contact.photo.isEmpty();
    }
    // A file URI naming an existing regular file only stores its path; its bytes are not read
    // here.
    const QUrl url(value);
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
        contact.item.Vars().SetString(kImageFile, url.toLocalFile());
        return true;
    }
    return false;
}

// ADR components by the vCard standard: 0 post office box, 1 extended address, 2 street, 3
// locality, 4 region, 5 postal code, 6 country. The three street parts go in as lines in the order
// street, extended, box, joined by CRLF.
void ReadAddress(const SOrgVCardProperty& property, COrgVarSet& vars, bool& keep) {
    const QStringList c = property.Components();
    QStringList streetLines;
    for (int i : {2, 1, 0})
        if (!c.value(i).isEmpty())
            streetLines << c.value(i);
    const QString group = GroupFor(property, vars, kStreet);
    const QString fields[] = {kStreet, kCity, kState, kZip, kCountry};
    const QString values[] = {streetLines.join(QLatin1String("\r\n")), c.value(3), c.value(4), c.value(5),
                              c.value(6)};
    // A second address of a group does not mix with the first: it is kept whole.
    for (int i = 0; i < 5; ++i) {
        // Every field is checked before any is written, so a clashing address leaves the group
        // untouched instead of half filled: with City "Oslo" already set, an ADR with City
        // "Bergen" is kept whole.
        const QString current = vars.GetString(group + fields[i]);
        if (!current.isEmpty() && !values[i].isEmpty() && current != values[i]) {
            keep = true;
            return;
        }
    }
    for (int i = 0; i < 5; ++i)
        SetFree(vars, group + fields[i], values[i]);
}

void ReadPhone(const SOrgVCardProperty& property, COrgVarSet& vars, bool& keep) {
    // A 4.0 "tel:" URI loses its scheme; FAX wins over CELL, and anything else goes to the plain
    // Phone field.
    QString number = property.Text().trimmed();
    if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        number = number.mid(4);
    const QString field = property.HasType(QStringLiteral("FAX"))    ? kFax
                          : property.HasType(QStringLiteral("CELL")) ? kMobile
                                                                     : kPhone;
    // Example: an untyped number when both Personal and Business Phone hold other numbers fails in
    // Business, is tried in Personal, fails again and is kept.
    QString group = GroupFor(property, vars, field);
    if (!SetFree(vars, group + field, number)) {
        // An untyped number goes to the other group when the first is taken.
        const bool typed =
            property.HasType(QStringLiteral("WORK")) || property.HasType(QStringLiteral("HOME"));
        // A HOME or WORK number never moves to the other group; it is kept instead.
        group = group == kPersonal ? kBusiness : kPersonal;
        if (typed || !SetFree(vars, group + field, number))
            keep = true;
    }
}

// Unlike GroupFor, only WORK chooses Business; everything else goes to Personal. With "a@x"
// stored, a second address "b@y" gives "a@x, b@y", and "a@x" again is skipped.
void ReadEmail(const SOrgVCardProperty& property, COrgVarSet& vars) {
    const QString address = property.Text().trimmed();
    if (address.isEmpty())
        return;
    // The field holds several addresses: every one of a group goes in.
    const QString name = (property.HasType(QStringLiteral("WORK")) ? kBusiness : kPersonal) + kEmails;
    const QString current = vars.GetString(name);
    if (current.isEmpty())
        vars.SetString(name, address);
    else if (!current.split(QLatin1String(", ")).contains(address))
        vars.SetString(name, current + QLatin1String(", ") + address);
}

// True when the id was stored; an untyped id whose Personal field is taken gets a second chance in
// Business, and false tells the caller to keep the property.
bool ReadMessenger(const QString& field, const SOrgVCardProperty& property, const QString& id,
                   COrgVarSet& vars) {
    const QString group = property.HasType(QStringLiteral("WORK")) ? kBusiness : kPersonal;
    if (SetFree(vars, group + field, id))
        return true;
    return !property.HasType(QStringLiteral("WORK")) && !property.HasType(QStringLiteral("HOME")) &&
           SetFree(vars, kBusiness + field, id);
}

// The key is "content:" followed by the 40 hex digits of a SHA-1 over the kept form of each
// non-meta property in card order, so the same properties in another order give another key.
QString ContentKey(const SOrgVCard& card) {
    // Cards without a UID (older phones) are known by what they say, so the same file imported
    // twice finds its contacts again.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const SOrgVCardProperty& property : card.properties)
        if (!IsMeta(property.name))
            hash.addData(KeptLine(property).toUtf8() + '\n');
    return QStringLiteral("content:") + QString::fromLatin1(hash.result().toHex());
}

// Fallback order: first the display name from the name fields and company, then the first of
// Personal, Business E-mails, then Phone, then Mobile, taking only the text before the first ", ".
QString Title(const COrgItem& contact) {
    const COrgVarSet& vars = contact.Vars();
    QString title = OrgCsvContactDisplayName(vars.GetString(kFirst), vars.GetString(kMiddle),
                                             vars.GetString(kLast), vars.GetString(kCompany));
    // The editors want a title; a card with no name at all is named by how to reach it.
    for (const QString& field : {kEmails, kPhone, kMobile})
        for (const QString& group : {kPersonal, kBusiness})
            if (title.isEmpty())
                title = vars.GetString(group + field).section(QLatin1String(", "), 0, 0);
    return title.isEmpty() ? QStringLiteral("(no name)") : title;
}
} // namespace

SOrgVCardContact OrgContactFromVCard(const SOrgVCard& card, const COrgItem* blank) {
    // The blank is copied, so every card starts with its folder and type while the caller's blank
    // stays unchanged.
    SOrgVCardContact contact{blank ? *blank : COrgItem()};
    COrgItem& item = contact.item;
    if (item.GetType() != OrgItemContact)
        item.SetType(OrgItemContact);
    COrgVarSet& vars = item.Vars();
    QString title;
    QStringList notes;
    QStringList keywords;
    QStringList kept;
    for (const SOrgVCardProperty& property : card.properties) {
        const QString& name = property.name;
        bool keep = false;
        if (IsMeta(name)) {
            continue;
        } else if (name == QLatin1String("FN")) {
            if (title.isEmpty())
                title = property.Text().trimmed();
        } else if (name == QLatin1String("N")) {
            // N components by the vCard standard: family name, given name, additional names,
            // prefix, suffix.
            const QStringList c = property.Components();
            SetFree(vars, kLast, c.value(0).trimmed());
            SetFree(vars, kFirst, c.value(1).trimmed());
            // Additional names are a list ("Mary,Ann"); an escaped comma is part of a name.
            const QString additional = OrgVCardSplit(property.value, QLatin1Char(';'), false).value(2);
            SetFree(vars, kMiddle,
                    OrgVCardSplit(additional, QLatin1Char(',')).join(QLatin1Char(' ')).trimmed());
            // The honorific prefix is stored as the Personal title; the writer puts "[Personal]
            // Title" back into the same N component.
            SetFree(vars, kPersonal + kTitle, c.value(3).trimmed());
            if (!c.value(4).trimmed().isEmpty()) {
                // The suffix is stored escaped as an X-NAME-SUFFIX line; the writer takes it out
                // of the kept lines and back into N.
                kept << kSuffixProperty + QLatin1Char(':') + OrgVCardEscape(c.value(4).trimmed());
                contact.kept << QStringLiteral("name suffix");
            }
        } else if (name == QLatin1String("NICKNAME")) {
            // Nicknames are joined with ", "; the property is kept when the field already holds a
            // different list.
            keep = !SetFree(vars, kNick, property.List().join(QLatin1String(", ")));
        } else if (name == QLatin1String("ORG")) {
            // Empty organisation units are dropped and the rest joined with "; ", the same
            // separator the writer splits on.
            QStringList parts = property.Components();
            parts.removeAll(QString());
            keep = !SetFree(vars, kCompany, parts.join(QLatin1String("; ")));
        } else if (name == QLatin1String("TITLE")) {
            keep = !SetFree(vars, kBusiness + kTitle, property.Text().trimmed());
        } else if (name == QLatin1String("ADR")) {
            ReadAddress(property, vars, keep);
        } else if (name == QLatin1String("TEL")) {
            ReadPhone(property, vars, keep);
        } else if (name == QLatin1String("EMAIL")) {
            ReadEmail(property, vars);
        } else if (name == QLatin1String("URL")) {
            // Same rule as ReadMessenger: an untyped URL whose chosen group is taken tries
            // Business, while a typed one is kept at once.
            const QString url = property.Text().trimmed();
            const QString group = GroupFor(property, vars, kWeb);
            keep = !SetFree(vars, group + kWeb, url) &&
                   (property.HasType(QStringLiteral("WORK")) || property.HasType(QStringLiteral("HOME")) ||
                    !SetFree(vars, kBusiness + kWeb, url));
        } else if (name == QLatin1String("IMPP")) {
            const QString value = property.Text().trimmed();
            const qsizetype colon = value.indexOf(QLatin1Char(':'));
            const QString field = colon > 0 ? MessengerFieldOfScheme(value.left(colon)) : QString();
            keep = field.isEmpty() || !ReadMessenger(field, property, value.mid(colon + 1), vars);
        } else if (!MessengerFieldOfProperty(name).isEmpty()) {
            keep = !ReadMessenger(MessengerFieldOfProperty(name), property, property.Text().trimmed(), vars);
        } else if (name == QLatin1String("NOTE")) {
            // Notes are collected and joined after the loop, with a blank line between them.
            notes << property.Text();
        } else if (name == QLatin1String("CATEGORIES")) {
            // Keywords are trimmed and duplicates dropped, keeping first-seen order.
            for (const QString& keyword : property.List())
                if (!keyword.trimmed().isEmpty() && !keywords.contains(keyword.trimmed()))
                    keywords << keyword.trimmed();
        } else if (name == QLatin1String("PHOTO")) {
            // Only the first picture is read: once a photo or image file is set, every later PHOTO
            // is kept.
            keep = !contact.photo.isEmpty() || !vars.GetString(kImageFile).isEmpty() ||
                   !ReadPhoto(property, contact);
        } else if (name == QLatin1String("UID")) {
            // Each UID overwrites the previous one, so the last one in the card counts.
            contact.uid = property.Text().trimmed();
        } else if (name == QLatin1String("KIND")) {
            // KIND individual adds nothing and is dropped; any other kind is kept.
            keep = property.Text().trimmed().compare(QLatin1String("individual"), Qt::CaseInsensitive) != 0;
        } else if (name == kSuffixProperty) {
            // A card that already carries the suffix property keeps it as a line without listing
            // it among the kept kinds.
            kept << KeptLine(property);
        } else {
            keep = true;
        }
        // Each kept property adds one line and its name to contact.kept, which the import reports.
        if (keep) {
            kept << KeptLine(property);
            contact.kept << name;
        }
    }
    // FN wins; without it the title is derived from the fields just filled.
    item.SetTitle(title.isEmpty() ? Title(item) : title);
    if (!notes.isEmpty())
        item.SetBody(OrgPlainTextToBody(notes.join(QLatin1String("\r\n\r\n"))));
    if (!keywords.isEmpty())
        item.SetKeywords(keywords);
    if (!kept.isEmpty())
        vars.SetString(kOrgVarVCardKept, kept.join(QLatin1Char('\n')));
    // Without a UID the card is known by its content key, which the import then matches on.
    if (contact.uid.isEmpty())
        contact.uid = ContentKey(card);
    vars.SetString(kOrgVarVCardUid, contact.uid);
    return contact;
}

void OrgWriteContactVCard(const COrgItem& contact, COrgVCardWriter& writer) {
    const COrgVarSet& vars = contact.Vars();
    const bool v4 = writer.Version() == QLatin1String("4.0");
    // Some forty fields are read: looked up in a table made once, not by a walk over the variables
    // each time. The first variable of a name counts, as it does for GetString.
    QHash<QString, QString> values;
    // Names are lower-cased here and in get, so lookups ignore case.
    values.reserve(vars.GetCount());
    for (int i = 0; i < vars.GetCount(); ++i) {
        const QString name = vars.GetNameAt(i).toLower();
        if (!values.contains(name))
            values.insert(name, vars.GetAt(i).GetString());
    }
    const auto get = [&values](const QString& name) { return values.value(name.toLower()); };
    using Params = QList<std::pair<QString, QString>>;
    // The type words stay as given for 3.0 and are lower-cased for 4.0, e.g. "HOME,VOICE" becomes
    // "home,voice".
    const auto type = [v4](const char* words) {
        return Params{
            {QStringLiteral("TYPE"), v4 ? QString::fromLatin1(words).toLower() : QString::fromLatin1(words)}};
    };

    QStringList keptLines = get(kOrgVarVCardKept).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString suffix;
    // A suffix line is removed and i stepped back, so the line that moves into its place is
    // checked too; its unescaped value goes into N.
    for (qsizetype i = 0; i < keptLines.size(); ++i) {
        if (keptLines[i].startsWith(kSuffixProperty + QLatin1Char(':'), Qt::CaseInsensitive)) {
            suffix = OrgVCardUnescape(QStringView(keptLines[i]).mid(kSuffixProperty.size() + 1));
            keptLines.removeAt(i--);
        }
    }

    writer.Begin();
    writer.Text(QStringLiteral("PRODID"), {}, QStringLiteral("-//Divaveviv//Divaveviv//EN"));
    const QString uid = get(kOrgVarVCardUid);
    // A content key named a card that had no UID; from now on the contact has its own.
    writer.Text(QStringLiteral("UID"), {},
                uid.isEmpty() || uid.startsWith(QLatin1String("content:")) ? contact.GetGuid() : uid);
    writer.Text(QStringLiteral("FN"), {}, contact.GetTitle());
    // N is required by 3.0, and every reader expects it.
    writer.Raw(QStringLiteral("N"), {},
               QStringList{OrgVCardEscape(get(kLast)), OrgVCardEscape(get(kFirst)),
                           OrgVCardEscape(get(kMiddle)), OrgVCardEscape(get(kPersonal + kTitle)),
                           OrgVCardEscape(suffix)}
                   .join(QLatin1Char(';')));
    writer.Text(QStringLiteral("NICKNAME"), {}, get(kNick));
    if (!get(kCompany).isEmpty()) {
        QStringList parts;
        for (const QString& part : get(kCompany).split(QLatin1String("; ")))
            parts << OrgVCardEscape(part);
        writer.Raw(QStringLiteral("ORG"), {}, parts.join(QLatin1Char(';')));
    }
    writer.Text(QStringLiteral("TITLE"), {}, get(kBusiness + kTitle));
    // The three street parts were merged into one field on reading, so all of them go back as the
    // street component and the box and extended parts stay empty.
    for (const auto& [group, word] : {std::pair{kPersonal, "HOME"}, std::pair{kBusiness, "WORK"}}) {
        writer.Structured(QStringLiteral("ADR"), type(word),
                          {QString(), QString(), get(group + kStreet), get(group + kCity),
                           get(group + kState), get(group + kZip), get(group + kCountry)});
    }
    // Each group writes up to three numbers: VOICE for Phone, CELL for Mobile and FAX for Fax, the
    // types reading uses to choose the field.
    for (const auto& [group, word] : {std::pair{kPersonal, "HOME"}, std::pair{kBusiness, "WORK"}}) {
        const QString w = QString::fromLatin1(word);
        writer.Text(QStringLiteral("TEL"), type((w + QStringLiteral(",VOICE")).toLatin1().constData()),
                    get(group + kPhone));
        writer.Text(QStringLiteral("TEL"), type((w + QStringLiteral(",CELL")).toLatin1().constData()),
                    get(group + kMobile));
        writer.Text(QStringLiteral("TEL"), type((w + QStringLiteral(",FAX")).toLatin1().constData()),
                    get(group + kFax));
    }
    // Built once; "a@x, b@y;c@z" splits into three EMAIL lines.
    static const QRegularExpression kAddressSeparator(QStringLiteral("[,;]\\s*"));
    for (const auto& [group, word] : {std::pair{kPersonal, "HOME"}, std::pair{kBusiness, "WORK"}}) {
        const QString addresses = get(group + kEmails);
        if (addresses.isEmpty())
            continue;
        for (const QString& address : addresses.split(kAddressSeparator, Qt::SkipEmptyParts))
            writer.Text(QStringLiteral("EMAIL"), type(word), address.trimmed());
    }
    for (const auto& [group, word] : {std::pair{kPersonal, "HOME"}, std::pair{kBusiness, "WORK"}}) {
        writer.Text(QStringLiteral("URL"), type(word), get(group + kWeb));
        for (const SMessenger& m : kMessengers) {
            const QString id = get(group + QLatin1String(m.field));
            if (id.isEmpty())
                continue;
            // The program's own messenger has no URI scheme other programs know.
            if (QLatin1String(m.field) == QLatin1String("Mivvix"))
                writer.Text(QLatin1String(m.property), type(word), id);
            else
                writer.Raw(QStringLiteral("IMPP"), type(word),
                           QLatin1String(m.scheme) + QLatin1Char(':') + id);
        }
    }
    writer.Text(QStringLiteral("NOTE"), {}, OrgBodyToPlainText(contact.GetBody().ToByteArray()));
    // Each keyword is escaped, so a comma inside one is not read as a separator.
    if (!contact.GetKeywords().isEmpty()) {
        QStringList keywords;
        for (const QString& keyword : contact.GetKeywords())
            keywords << OrgVCardEscape(keyword);
        writer.Raw(QStringLiteral("CATEGORIES"), {}, keywords.join(QLatin1Char(',')));
    }
    const QString picture = get(kImageFile);
    if (!picture.isEmpty()) {
        const QFileInfo info(picture);
        QFile file(picture);
        const QString extension = info.suffix().toLower();
        // "jpg" becomes "image/jpeg"; any other extension is used as it is, e.g. "image/png".
        const QString mediaType = QStringLiteral("image/") +
                                  (extension == QLatin1String("jpg") ? QStringLiteral("jpeg") : extension);
        // Only an existing file no larger than kOrgVCardMaxEmbeddedPhoto that opens is embedded:
        // 4.0 as a data URI, 3.0 with ENCODING=b and the type after "image/", e.g. "JPEG".
        if (info.isFile() && info.size() <= kOrgVCardMaxEmbeddedPhoto && file.open(QIODevice::ReadOnly)) {
            const QString data = QString::fromLatin1(file.readAll().toBase64());
            if (v4)
                writer.Raw(QStringLiteral("PHOTO"), {},
                           QStringLiteral("data:") + mediaType + QStringLiteral(";base64,") + data);
            else
                writer.Raw(QStringLiteral("PHOTO"),
                           {{QStringLiteral("ENCODING"), QStringLiteral("b")},
                            {QStringLiteral("TYPE"), mediaType.mid(6).toUpper()}},
                           data);
        } else {
            // A missing, larger or unreadable picture is written as a file URI instead.
            writer.Raw(QStringLiteral("PHOTO"), {{QStringLiteral("VALUE"), QStringLiteral("uri")}},
                       QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded));
        }
    }
    // Kept lines go last, just before END, as they were read.
    for (const QString& line : keptLines)
        writer.Content(line);
    writer.End();
}

namespace {
// Stores an embedded picture beside the database; the file name is the contact's GUID, so a
// second import of the same card writes the same file.
bool StorePhoto(const SOrgVCardContact& contact, const QString& folder, const QString& guid, QString& path) {
    // False when there is no folder, no GUID or the folder cannot be made; the caller then keeps
    // the photo as base64 in the kept lines.
    if (folder.isEmpty() || guid.isEmpty() || !QDir().mkpath(folder))
        return false;
    QString name = guid;
    // The braces of the GUID are dropped, so "{X}" gives "X.png".
    name.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    path = QDir(folder).filePath(name + QLatin1Char('.') + contact.photoType);
    QFile existing(path);
    // A file that already holds the same bytes is not written again.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contact.photo)
        return true;
    return OrgWriteFileSafely(path, contact.photo);
}

// The fields an import writes; everything else of a contact (user fields) is left alone.
const QStringList& ImportedVariables() {
    // Built once, on the first call.
    static const QStringList names = [] {
        QStringList list = OrgContactFieldNames();
        list << kImageFile << kOrgVarVCardKept << kOrgVarVCardUid;
        return list;
    }();
    return names;
}

// Copies what the card says into a contact; true when anything changed. A field the card leaves
// empty keeps what the contact holds: an import never takes away what a user typed.
bool Apply(const COrgItem& from, COrgItem& to) {
    bool changed = false;
    // The title is always copied when it differs; the card's title is never empty because Title
    // falls back to "(no name)".
    if (to.GetTitle() != from.GetTitle()) {
        to.SetTitle(from.GetTitle());
        changed = true;
    }
    // Keywords are replaced as a whole, and only when the card has some.
    if (!from.GetKeywords().isEmpty() && to.GetKeywords() != from.GetKeywords()) {
        to.SetKeywords(from.GetKeywords());
        changed = true;
    }
    // Bodies are compared as plain text, so two bodies that read the same are left alone.
    if (from.GetBody().GetSize() != 0 &&
        OrgBodyToPlainText(to.GetBody().ToByteArray()) != OrgBodyToPlainText(from.GetBody().ToByteArray())) {
        to.SetBody(from.GetBody().ToByteArray());
        changed = true;
    }
    for (const QString& name : ImportedVariables()) {
        const QString value = from.Vars().GetString(name);
        if (value.isEmpty() || to.Vars().GetString(name) == value)
            continue;
        to.Vars().SetString(name, value);
        changed = true;
    }
    return changed;
}
} // namespace

SOrgImportReport OrgImportVCards(const SOrgVCardReadResult& cards, const SOrgVCardImportOptions& options,
                                 COrgDocument* doc) {
    SOrgImportReport report;
    // Problems found while reading the cards are carried into the report.
    report.problems = cards.problems;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return report;
    // An empty folder option means the root folder.
    const QString folder = OrgNormalizeFolderPath(options.folder.isEmpty() ? kOrgRootPath : options.folder);
    QStringList changedGuids;
    {
        // The lock covers matching and adding; the change notice is published only after it is
        // released.
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        if (!OrgMakeFolderPathExist(folder, doc)) {
            report.problems << QStringLiteral("the folder %1 cannot be made").arg(folder);
            return report;
        }
        // The contacts a card may update, by UID (and by GUID, for cards this program wrote).
        QHash<QString, QString> byUid;
        // A contact whose UID was a content key is found again by that key, since a card without
        // UID produces the same key.
        for (int i = 0; i < doc->GetItemCount(); ++i) {
            const COrgItem& item = doc->GetItemAt(i);
            if (item.GetType() != OrgItemContact)
                continue;
            const QString uid = item.Vars().GetString(kOrgVarVCardUid);
            if (!uid.isEmpty())
                byUid.insert(uid, item.GetGuid());
        }
        const COrgDateTime now = COrgDateTime::Now();
        COrgItem blank;
        blank.SetType(OrgItemContact);
        blank.SetFolders({folder});
        for (const SOrgVCard& card : cards.cards) {
            SOrgVCardContact contact = OrgContactFromVCard(card, &blank);
            // Each kind counts once per card, however often it appeared.
            QStringList kinds = contact.kept;
            kinds.removeDuplicates();
            for (const QString& what : kinds)
                report.Keep(what);
            COrgItem* existing = nullptr;
            // A UID match comes first; otherwise a UID in braces is tried as a GUID, for cards
            // whose UID this program wrote from a GUID.
            if (byUid.contains(contact.uid))
                existing = doc->FindItemByGuid(byUid.value(contact.uid));
            else if (contact.uid.startsWith(QLatin1Char('{')))
                existing = doc->FindItemByGuid(contact.uid);
            // An item of another type with that GUID is not updated.
            if (existing && existing->GetType() != OrgItemContact)
                existing = nullptr;

            COrgItem& item = contact.item;
            const QString guid = existing ? existing->GetGuid() : QString();
            // A 38-character UID in braces that no item uses yet becomes the new contact's GUID;
            // anything else gets a fresh GUID.
            if (existing) {
                item.SetGuid(guid);
            } else if (contact.uid.startsWith(QLatin1Char('{')) && contact.uid.size() == 38 &&
                       !doc->FindItemByGuid(contact.uid)) {
                // A card this program wrote: the contact comes back under its own GUID.
                item.SetGuid(contact.uid);
            } else {
                item.CreateGuid();
            }
            if (!contact.photo.isEmpty()) {
                QString path;
                // The picture is named after the final GUID, so it is stored only once that GUID
                // is chosen.
                if (StorePhoto(contact, options.pictureFolder, item.GetGuid(), path)) {
                    item.Vars().SetString(kImageFile, path);
                } else {
                    // Without a stored file the photo is appended to the kept lines, so it is
                    // still written on export.
                    report.Keep(QStringLiteral("PHOTO (no folder to store the picture in)"));
                    const QString kept = item.Vars().GetString(kOrgVarVCardKept);
                    item.Vars().SetString(kOrgVarVCardKept,
                                          (kept.isEmpty() ? QString() : kept + QLatin1Char('\n')) +
                                              QStringLiteral("PHOTO;ENCODING=b;TYPE=") +
                                              contact.photoType.toUpper() + QLatin1Char(':') +
                                              QString::fromLatin1(contact.photo.toBase64()));
                }
            }
            if (existing) {
                // Only the card's fields are merged into the existing contact; the new item itself
                // is discarded.
                if (Apply(item, *existing)) {
                    existing->SetModified(now);
                    changedGuids << guid;
                    ++report.updated;
                } else {
                    ++report.unchanged;
                }
                continue;
            }
            item.SetCreated(now);
            item.SetModified(now);
            const COrgItem& stored = doc->AddItem(item);
            // Recorded at once, so a later card in the same data with the same UID updates this
            // contact instead of adding another.
            byUid.insert(contact.uid, stored.GetGuid());
            changedGuids << stored.GetGuid();
            ++report.added;
        }
    }
    // New contacts, and perhaps the folder made for them.
    if (!changedGuids.isEmpty())
        OrgPublishChange(SOrgChange::Tree(), doc);
    return report;
}

std::optional<SOrgImportReport> OrgImportVCardFile(const QString& path, const SOrgVCardImportOptions& options,
                                                   COrgDocument* doc, QString* error) {
    const QFileInfo info(path);
    QFile file(path);
    // Only a regular file: a pipe or a device would block or never end.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Could not load the file");
        return std::nullopt;
    }
    if (info.size() > kOrgVCardMaxFileSize) {
        if (error)
            *error = QStringLiteral("The file is larger than any address book (%1 MB at most)")
                         .arg(kOrgVCardMaxFileSize / (1024 * 1024));
        return std::nullopt;
    }
    // One byte more than the limit is read, so a file that grew after the size check is still
    // caught.
    const QByteArray bytes = file.read(kOrgVCardMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kOrgVCardMaxFileSize) {
        if (error)
            *error = QStringLiteral("Could not load the file");
        return std::nullopt;
    }
    const SOrgVCardReadResult cards = OrgReadVCards(bytes);
    // Data with no card at all is an error, not an empty report.
    if (cards.cards.empty()) {
        if (error)
            *error = kOrgVCardNoCards;
        return std::nullopt;
    }
    return OrgImportVCards(cards, options, doc);
}

QByteArray OrgContactsVCardBytes(const QString& folderPath, const QString& version, COrgDocument* doc,
                                 int* count) {
    doc = OrgDocOrCurrent(doc);
    // Any version other than "4.0" is written as 3.0.
    COrgVCardWriter writer(version == QLatin1String("4.0") ? QStringLiteral("4.0") : QStringLiteral("3.0"));
    int written = 0;
    if (doc) {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const QString folder = OrgNormalizeFolderPath(folderPath.isEmpty() ? kOrgRootPath : folderPath);
        // Every contact collected from the folder adds one card, and the count tells the caller
        // whether anything was written.
        for (const COrgItem* item : OrgListCollectItems(doc, folder, OrgItemContact)) {
            OrgWriteContactVCard(*item, writer);
            ++written;
        }
    }
    if (count)
        *count = written;
    return writer.Bytes();
}

void OrgRunVCardImport(const SOrgVCardImportOptions& options, COrgDocument* doc) {
    const std::optional<QString> path =
        OrgDesktop().ChooseOpenFile(kOrgVCardImportTitle, kOrgVCardFileFilter);
    if (!path || path->isEmpty())
        return;
    QString error;
    const std::optional<SOrgImportReport> report = OrgImportVCardFile(*path, options, doc, &error);
    if (!report) {
        // The error text is followed by the chosen path.
        OrgDesktop().MessageBox(error + QStringLiteral(": ") + *path);
        return;
    }
    OrgDesktop().MessageBox(
        report->Text(QStringLiteral("contacts"), QStringLiteral("the variable ") + kOrgVarVCardKept));
}

bool OrgRunVCardExport(const QString& folderPath, COrgDocument* doc) {
    int count = 0;
    // Export always writes 3.0; the bytes are built before the save dialog, so an empty folder is
    // reported without asking for a file.
    const QByteArray bytes = OrgContactsVCardBytes(folderPath, QStringLiteral("3.0"), doc, &count);
    if (count == 0) {
        OrgDesktop().MessageBox(kOrgCsvNothingToExport);
        return false;
    }
    const std::optional<QString> path =
        OrgDesktop().ChooseSaveFile(kOrgVCardExportTitle, kOrgVCardFileFilter);
    if (!path || path->isEmpty())
        return false;
    const bool written = OrgWriteFileSafely(*path, bytes);
    OrgDesktop().MessageBox(written ? kOrgCsvExportSucceeded : kOrgCsvExportFailed);
    return written;
}

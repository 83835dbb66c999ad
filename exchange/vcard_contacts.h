#pragma once
// Contacts in and out of vCard files (.vcf): what each vCard property means for a contact's
// fields, the import of a file into a folder and the export of a folder's contacts.
//
// A property the contact has no field for (a birthday, a second home address, a messenger the
// program does not list) is kept as its vCard line in the variable org_vcard_s_kept, written
// back on export and named in the import's report. A card's UID is kept too, so importing the
// same file again updates its contacts instead of adding them twice; a card without one is known
// by its content.

#include "exchange/import_report.h"
#include "exchange/vcard_format.h"
#include "store/item.h"

#include <QString>
#include <optional>
#include <vector>

class COrgDocument;

inline const QString kOrgVarVCardUid = QStringLiteral("org_vcard_s_uid");
inline const QString kOrgVarVCardKept = QStringLiteral("org_vcard_s_kept");

inline const QString kOrgVCardFileFilter = QStringLiteral("vCard files|*.vcf;*.vcard|All Files|*.*||");
inline const QString kOrgVCardImportTitle = QStringLiteral("Import contacts from a vCard file");
inline const QString kOrgVCardExportTitle = QStringLiteral("Export contacts to a vCard file");
inline const QString kOrgVCardNoCards = QStringLiteral("The file holds no vCard.");

// A card as a contact: its fields, what it kept, and its picture (bytes to store, or a path).
struct SOrgVCardContact {
    explicit SOrgVCardContact(const COrgItem& from) : item(from) {}
    COrgItem item;     // a contact with its fields set; no GUID, folder or times yet
    QString uid;       // the card's UID, or a key made from its content when it has none
    QStringList kept;  // the kinds of property kept as text, for the report
    QByteArray photo;  // an embedded picture
    QString photoType; // its file extension ("jpg", "png"...)
};
// blank: the new contact to start from, made once for a whole file (every new item reads the
// clock, which costs more than the card); none: a contact made here.
SOrgVCardContact OrgContactFromVCard(const SOrgVCard& card, const COrgItem* blank = nullptr);

// A contact as a card, version "3.0" or "4.0". The picture is embedded when its file (picture
// path as stored in org_image_file) is at most kOrgVCardMaxEmbeddedPhoto bytes, named by URI
// otherwise.
inline constexpr qint64 kOrgVCardMaxEmbeddedPhoto = 1024 * 1024;
void OrgWriteContactVCard(const COrgItem& contact, COrgVCardWriter& writer);

struct SOrgVCardImportOptions {
    QString folder;        // where new contacts are filed (made when missing); empty: the root
    QString pictureFolder; // where embedded pictures are stored; empty: they are kept as text
};

// Imports cards into the database: a card whose UID (or content key) a contact already has
// updates that contact's fields where they changed; any other becomes a new contact. Publishes
// the change. The report says what happened.
SOrgImportReport OrgImportVCards(const SOrgVCardReadResult& cards, const SOrgVCardImportOptions& options,
                                 COrgDocument* doc = nullptr);
// Reads a file and imports it; nothing (and the reason in error) when the file cannot be read or
// is too large.
std::optional<SOrgImportReport> OrgImportVCardFile(const QString& path, const SOrgVCardImportOptions& options,
                                                   COrgDocument* doc = nullptr, QString* error = nullptr);

// The contacts of a folder and its subfolders, in store order, as a vCard file's bytes.
QByteArray OrgContactsVCardBytes(const QString& folderPath, const QString& version,
                                 COrgDocument* doc = nullptr, int* count = nullptr);

// The menu commands, with the user: the file chooser, the import or export, and the message
// (the report, or "No information to export.", "Export succeeded", "Saving a file failed").
void OrgRunVCardImport(const SOrgVCardImportOptions& options, COrgDocument* doc = nullptr);
bool OrgRunVCardExport(const QString& folderPath, COrgDocument* doc = nullptr);

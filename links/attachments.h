#pragma once
// The attachments of a database: files copied into its "files" folder and named by relations
// of kind 2 with the stored file name. A copy never overwrites a file that is already there.

#include <QString>

class COrgDocument;

inline const QString kOrgAttachmentsFolderName = QStringLiteral("files");
// The highest counter tried when a name is taken ("report1.txt" ... "report50000.txt").
constexpr int kOrgAttachmentCounterLimit = 50000;

// The "files" folder beside a main data file; empty when there is no main file.
QString OrgAttachmentsFolderOf(const QString& mainFile);
// The attachments folder of doc (null: the current database).
QString OrgAttachmentsFolder(COrgDocument* doc = nullptr);

// The full path of an attachment named name in folder; empty when name is not a plain file name
// (a path, "." or ".."), so a stored name can never reach outside the folder.
QString OrgAttachmentPath(const QString& folder, const QString& name);
// True when target names a file that exists inside folder.
bool OrgIsAttachment(const QString& folder, const QString& target);

// The name tried for a counter: the counter goes before the extension ("report.txt", 3 ->
// "report3.txt"); a name without an extension just gets it at the end.
QString OrgAttachmentCandidateName(const QString& fileName, int counter);

enum EOrgAttachResult {
    OrgAttachOk = 0,
    OrgAttachIsFolder = 1,   // a folder was offered
    OrgAttachMissing = 2,    // the source is not a readable file
    OrgAttachNoFolder = 3,   // the attachments folder is not known or cannot be made
    OrgAttachNoFreeName = 4, // every name up to the counter limit is taken
    OrgAttachCopyFailed = 5,
};

// Stores a file in folder (made when missing): a file already inside it is used as it is,
// another is copied under its own name or, when that is taken, under the first free counter
// name. outName receives the stored file name. Returns an EOrgAttachResult.
int OrgStoreAttachment(const QString& sourcePath, const QString& folder, QString* outName);

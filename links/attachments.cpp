/*
 * Finds the attachments folder beside a database's main file and turns stored names into paths
 * only when they are plain file names. It also copies files in without overwriting.
 * OrgStoreAttachment is the writing path: it checks the source, makes the folder, then tries the
 * original name and counter names from OrgAttachmentCandidateName until one copy succeeds.
 * OrgAttachmentPath and OrgIsAttachment are the reading side and share the same plain-name rule.
 */
#include "links/attachments.h"

#include "base/paths.h"
#include "base/trace.h"
#include "store/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString OrgAttachmentsFolderOf(const QString& mainFile) {
    if (mainFile.isEmpty())
        return QString();
    return OrgPathJoin(QFileInfo(mainFile).absolutePath(), kOrgAttachmentsFolderName);
}

QString OrgAttachmentsFolder(COrgDocument* doc) {
    return OrgAttachmentsFolderOf(OrgDocOrCurrent(doc)->GetMainFilePath());
}

QString OrgAttachmentPath(const QString& folder, const QString& name) {
    // Both separators are refused on every platform, so a name holding a backslash is rejected
    // even where it is not a separator.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    return OrgPathJoin(folder, name);
}

bool OrgIsAttachment(const QString& folder, const QString& target) {
    const QString path = OrgAttachmentPath(folder, target);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString OrgAttachmentCandidateName(const QString& fileName, int counter) {
    // A leading dot starts a hidden name, not an extension.
    const int dot = static_cast<int>(fileName.lastIndexOf(QLatin1Char('.')));
    // lastIndexOf picks the final dot: "a.tar.gz" with 2 gives "a.tar2.gz". A dot at 0 or no dot
    // appends the counter: ".profile" with 2 gives ".profile2".
    if (dot <= 0)
        return fileName + QString::number(counter);
    return fileName.left(dot) + QString::number(counter) + fileName.mid(dot);
}

int OrgStoreAttachment(const QString& sourcePath, const QString& folder, QString* outName) {
    // Cleared first, so every failure return leaves outName empty.
    if (outName)
        outName->clear();
    const QFileInfo source(sourcePath);
    if (source.isDir())
        return OrgAttachIsFolder;
    if (!source.isFile() || !source.isReadable())
        return OrgAttachMissing;
    // mkpath also succeeds when the folder already exists; the isDir check catches a file standing
    // at that path.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return OrgAttachNoFolder;

    const QString name = source.fileName();
    // A source whose own directory resolves to the folder is already stored, so its name is
    // returned without a copy.
    if (QFileInfo(source.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath()) {
        if (outName)
            *outName = name;
        return OrgAttachOk;
    }
    // Counter 0 is the plain name, so up to kOrgAttachmentCounterLimit plus one names are tried.
    for (int counter = 0; counter <= kOrgAttachmentCounterLimit; ++counter) {
        const QString candidate = counter == 0 ? name : OrgAttachmentCandidateName(name, counter);
        const QString target = OrgPathJoin(folder, candidate);
        // exists follows links and is false for a dangling link, so isSymLink keeps such a link
        // from being taken as a free name.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // QFile::copy refuses an existing target, so a file that appeared meanwhile is never replaced.
        if (QFile::copy(sourcePath, target)) {
            if (outName)
                *outName = candidate;
            return OrgAttachOk;
        }
        // A target that exists after a failed copy was taken by another writer, so the next name
        // is tried. Any other failure is traced and returned.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        OrgTrace(QStringLiteral("OrgStoreAttachment: cannot copy ") + sourcePath + QStringLiteral(" to ") +
                 target);
        return OrgAttachCopyFailed;
    }
    return OrgAttachNoFreeName;
}

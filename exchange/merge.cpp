#include "exchange/merge.h"

#include "base/trace.h"
#include "platform/desktop.h"
#include "store/document.h"

#include <mutex>

namespace {
// An invalid or null time is never later; a valid time is later than one that is not valid.
bool IsLater(const COrgDateTime& source, const COrgDateTime& destination) {
    if (!source.IsValid())
        return false;
    return !destination.IsValid() || source.GetDouble() > destination.GetDouble();
}

// Filing a merged item is not an edit of it: its modified time must stay the one it travelled
// with, or the next merge would take the copy for newer than the original.
void SetFoldersKeepingModified(COrgItem& item, const QStringList& folders) {
    const COrgDateTime modified = item.GetModified();
    item.SetFolders(folders);
    item.SetModified(modified);
}
} // namespace

QString OrgMergeReport(const COrgMergeCounts& counts) {
    const QString eol = QStringLiteral("\r\n");
    return QStringLiteral("Report") + eol + QStringLiteral("Processed:") + QString::number(counts.processed) +
           eol + QStringLiteral("Added:") + QString::number(counts.added) + eol +
           QStringLiteral("Existing and updated:") + QString::number(counts.updated) + eol +
           QStringLiteral("Existing and unchanged:") + QString::number(counts.unchanged) + eol;
}

bool OrgMergeDocuments(COrgDocument& source, const QStringList* selection, COrgDocument& destination,
                       const QString& destFolderPath, int flags, QString* outReport,
                       COrgMergeCounts* outCounts) {
    if (outReport)
        outReport->clear();
    if ((flags & OrgMergeUpdate) && (flags & OrgMergeDuplicate)) {
        OrgDesktop().MessageBox(kOrgMergeBothModesError);
        return false;
    }

    // Source first, then destination, held to the end: no timer-driven save can interleave.
    std::lock_guard sourceGuard(source.Lock());
    std::lock_guard destinationGuard(destination.Lock());

    COrgMergeCounts counts;
    auto finish = [&](bool ok) {
        if (outCounts)
            *outCounts = counts;
        if (ok && outReport)
            *outReport = OrgMergeReport(counts);
        return ok;
    };

    // Counted once: merging a document into itself must not visit the copies it appends.
    const int total = selection ? static_cast<int>(selection->size()) : source.GetItemCount();
    for (int n = 0; n < total; ++n) {
        int index = n;
        if (selection && !source.FindItemByGuid(selection->at(n), &index)) {
            OrgTrace(QStringLiteral("OrgMergeDocuments: selected item not found: ") + selection->at(n));
            return finish(false);
        }
        ++counts.processed;

        COrgItem& sourceItem = source.GetItemAt(index);
        if (sourceItem.GetGuid().isEmpty() && sourceItem.CreateGuid())
            source.GuidsChanged();
        const QString guid = sourceItem.GetGuid();
        const QStringList sourceFolders = sourceItem.GetFolders();

        // A subscribed item takes part like any other: only a newer copy replaces it (and, being
        // this database's own from then on, is saved with it).
        COrgItem* target = destination.FindItemByGuid(guid);
        if (!target) {
            COrgItem copy = sourceItem;
            copy.SetSubscribed(false);
            target = &destination.AddItem(copy);
            ++counts.added;
        } else if (flags & OrgMergeUpdate) {
            if (!IsLater(sourceItem.GetModified(), target->GetModified())) {
                ++counts.unchanged;
                continue;
            }
            COrgItem copy = sourceItem;
            copy.SetSubscribed(false);
            const int at = target->GetIndex();
            *target = std::move(copy);
            target->SetIndex(at);
            ++counts.updated;
        } else if (flags & OrgMergeDuplicate) {
            COrgItem copy = sourceItem;
            copy.SetSubscribed(false);
            copy.CreateGuid();
            target = &destination.AddItem(copy);
            ++counts.added;
        }

        if (flags & OrgMergeSubscribed)
            target->SetSubscribed(true);
        if (flags & OrgMergeIntoFolder) {
            // The items merged before this one stay merged and counted.
            if (destFolderPath.isEmpty()) {
                OrgDesktop().MessageBox(kOrgMergeNoFolderError);
                return finish(false);
            }
            SetFoldersKeepingModified(*target, {destFolderPath});
        } else if (flags & OrgMergeKeepFolders) {
            for (const QString& path : sourceFolders)
                if (!destination.Tree().FindOrCreatePath(path))
                    OrgTrace(QStringLiteral("OrgMergeDocuments: folder cannot be created: ") + path);
        }
    }
    return finish(true);
}

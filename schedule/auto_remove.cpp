#include "schedule/auto_remove.h"

#include "base/date_math.h"
#include "base/trace.h"
#include "store/document.h"
#include "store/item_operations.h"

QStringList OrgSelectExpiredTemporaryTasks(const COrgDocument& doc, const COrgDateTime& now) {
    QStringList guids;
    const qint64 nowSeconds = OrgLinearSeconds(now);
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const COrgItem& item = doc.GetItemAt(i);
        // A subscribed task is its own database's to clean up.
        if (item.GetType() != OrgItemTask || !item.HasFlag(kOrgFlagTemporaryTask) || item.IsSubscribed())
            continue;
        // A task without a usable end has nothing to expire from.
        if (!item.GetTaskEnd().IsValid())
            continue;
        if (nowSeconds > OrgLinearSeconds(item.GetTaskEnd()) + kOrgAutoRemoveGraceSeconds)
            guids << item.GetGuid();
    }
    return guids;
}

int OrgRemoveExpiredTemporaryTasks(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    const COrgDateTime now = OrgNowWholeSeconds();
    std::lock_guard guard(doc->Lock());
    // Housekeeping asks nobody: a read-only database is simply left as it is.
    if (doc->IsReadOnly())
        return 0;
    const QStringList guids = OrgSelectExpiredTemporaryTasks(*doc, now);
    if (guids.isEmpty())
        return 0;
    for (const QString& guid : guids) {
        if (const COrgItem* item = doc->FindItemByGuid(guid))
            OrgTrace(QStringLiteral("cleaing, will be removed:") + item->GetTitle());
    }
    const int before = doc->GetItemCount();
    OrgOperationItems(guids, OrgOpDelete, QString(), QString(), 0, doc);
    return before - doc->GetItemCount();
}

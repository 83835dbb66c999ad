#include "links/subscriptions.h"

#include "base/trace.h"
#include "exchange/merge.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/document_loader.h"

#include <QHash>
#include <mutex>
#include <utility>
#include <vector>

bool COrgSubscriptions::Load(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const QString text = doc->Vars().GetString(kOrgSubscriptionsVar);
    m_table = OrgDecodeSubscriptions(text);
    return !text.isEmpty();
}

void COrgSubscriptions::Store(COrgDocument* docArg) const {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    if (m_table.isEmpty() && !doc->Vars().Find(kOrgSubscriptionsVar))
        return;
    doc->Vars().SetString(kOrgSubscriptionsVar, OrgEncodeSubscriptions(m_table));
}

void COrgSubscriptions::Reset() {
    m_table.clear();
    m_previousCount.reset();
    m_passwords.clear();
}

bool COrgSubscriptions::Refresh(COrgDocument* docArg, bool mayPrompt) {
    // A password prompt runs a nested event loop in which the timer keeps ticking; a second
    // refresh inside the first would merge the same sources twice.
    if (m_refreshing)
        return false;
    m_refreshing = true;
    struct CReset {
        bool& flag;
        ~CReset() { flag = false; }
    } reset{m_refreshing};

    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());

    std::vector<int> subscribed;
    // A reminder dismissed for today lives on the item in memory only; the fresh copies of the
    // same items keep it, or it would come back with every refresh.
    QHash<QString, COrgDateTime> dismissed; // by upper-case GUID
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        if (!item.IsSubscribed())
            continue;
        subscribed.push_back(i);
        if (item.GetReminderDismissed() != 0)
            dismissed.insert(item.GetGuid().toUpper(), item.GetReminderDismissedAt());
    }
    if (!subscribed.empty())
        doc->RemoveItemsAt(std::move(subscribed));

    const qsizetype count = m_table.size();
    const qsizetype previous = m_previousCount.value_or(count);
    m_previousCount = count;
    if (count == 0 && previous == 0)
        return false;

    const QString ownFile = doc->GetMainFilePath();
    for (qsizetype i = 0; i < m_table.size(); ++i) {
        COrgSubscription& row = m_table[i];
        if (row.sourcePath.isEmpty() ||
            (!ownFile.isEmpty() && OrgSubscriptionPathsEqual(row.sourcePath, ownFile)))
            continue;
        if (row.destFolder.isEmpty())
            row.destFolder = QStringLiteral("\\");
        if (!row.IsActive())
            continue;

        COrgDocument source;
        source.SetMainFilePath(row.sourcePath);
        // A source that cannot be read is skipped without a word (the refresh runs every minute);
        // a password comes from memory or, when allowed, from the user.
        SOrgLoadAsking asking;
        if (const auto remembered = m_passwords.constFind(row.sourcePath);
            remembered != m_passwords.constEnd())
            asking.password = *remembered;
        asking.mayPrompt = mayPrompt;
        asking.quiet = true;
        if (!OrgLoadDocument(source, row.sourcePath, asking)) {
            // A remembered password that no longer opens the file is asked for again next time.
            m_passwords.remove(row.sourcePath);
            OrgTrace(QStringLiteral("subscription skipped: ") + row.sourcePath + QStringLiteral(": ") +
                     source.LastError());
            continue;
        }
        if (!source.GetPassword().isEmpty())
            m_passwords.insert(row.sourcePath, source.GetPassword());
        OrgMergeDocuments(source, nullptr, *doc, row.destFolder, kOrgMergeFlagsSubscription);
    }
    if (!dismissed.isEmpty()) {
        for (int i = 0; i < doc->GetItemCount(); ++i) {
            COrgItem& item = doc->GetItemAt(i);
            if (!item.IsSubscribed())
                continue;
            if (const auto at = dismissed.constFind(item.GetGuid().toUpper()); at != dismissed.constEnd())
                item.SetReminderDismissal(1, *at);
        }
    }
    return true;
}

COrgSubscriptions& OrgSubscriptions() {
    static COrgSubscriptions subscriptions;
    return subscriptions;
}

bool OrgLoadSubscriptions(COrgDocument* doc) {
    return OrgSubscriptions().Load(doc);
}

void OrgStoreSubscriptions(COrgDocument* doc) {
    OrgSubscriptions().Store(doc);
}

bool OrgRefreshSubscriptions(COrgDocument* doc, bool mayPrompt) {
    return OrgSubscriptions().Refresh(doc, mayPrompt);
}

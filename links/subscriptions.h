#pragma once
// The open database's subscriptions at run time: the current table (loaded from the database,
// stored back before it is saved) and the refresh that replaces every subscribed item by fresh
// copies of the active subscriptions' items.

#include "links/subscription.h"

#include <QHash>
#include <optional>

class COrgDocument;

class COrgSubscriptions {
public:
    const COrgSubscriptionTable& Table() const { return m_table; }
    void SetTable(const COrgSubscriptionTable& table) { m_table = table; }

    // Reads org_subscriptions of doc (null: the current database) into the table. False when
    // the variable is empty (the table is then empty).
    bool Load(COrgDocument* doc = nullptr);
    // Writes the table into org_subscriptions. A database that never had subscriptions is not
    // given the variable just to hold an empty table, so its file stays as it was.
    void Store(COrgDocument* doc = nullptr) const;

    // Removes every subscribed item of doc, then merges the items of each active subscription
    // (flags 22) into its destination folder. A source that cannot be loaded is skipped without a
    // word, as is one that is doc's own file. mayPrompt false (the periodic refresh) never asks
    // for a password: an encrypted source whose password was not given earlier in this run is
    // skipped. False when there was nothing to do (no rows now and none at the previous refresh)
    // and when called again while a refresh is running. Holds doc's lock throughout; the caller
    // refreshes the views.
    bool Refresh(COrgDocument* doc = nullptr, bool mayPrompt = true);

    // Forgets the table, the row count of the previous refresh and the passwords given.
    void Reset();

private:
    COrgSubscriptionTable m_table;
    std::optional<qsizetype> m_previousCount;
    bool m_refreshing = false;
    // Passwords of encrypted sources given in this run, by source path; memory only.
    QHash<QString, QString> m_passwords;
};

// The process's current subscriptions (user-interface thread).
COrgSubscriptions& OrgSubscriptions();

// The same on the current subscriptions, for the lifecycle and the main window's timer.
bool OrgLoadSubscriptions(COrgDocument* doc = nullptr);
void OrgStoreSubscriptions(COrgDocument* doc = nullptr);
bool OrgRefreshSubscriptions(COrgDocument* doc = nullptr, bool mayPrompt = true);

#pragma once
// A subscription: another database whose items the open database shows, read-only, under one
// of its folders. The open database keeps its subscriptions in the string variable
// org_subscriptions, one row of ten fields per subscription.

#include <QList>
#include <QString>

inline const QString kOrgSubscriptionsVar = QStringLiteral("org_subscriptions");
inline const QString kOrgSubscriptionDefaultFlags = QStringLiteral("atonc");
// Rows shorter than this are dropped on reading; every row is written this long.
constexpr int kOrgSubscriptionFieldCount = 10;

struct COrgSubscription {
    QString title;
    QString sourcePath;                           // the other database's main data file
    QString reserved;                             // kept as read, never set here
    QString flags = kOrgSubscriptionDefaultFlags; // "a" means active; other letters are kept
    QString destFolder = QStringLiteral("\\");    // folder of the open database

    bool IsActive() const { return flags.contains(QLatin1Char('a')); }
    // Ticking appends an "a" when there is none; clearing deletes the "a" (every one there is).
    void SetActive(bool active);

    bool operator==(const COrgSubscription&) const = default;
};

using COrgSubscriptionTable = QList<COrgSubscription>;

// Ten fields per row: the five record fields and five empty ones. An empty table is the empty text.
QString OrgEncodeSubscriptions(const COrgSubscriptionTable& table);
// The empty text is the empty table; rows with fewer than ten fields are skipped, and of longer
// rows the first five fields are used.
COrgSubscriptionTable OrgDecodeSubscriptions(const QString& text);

// Whether two paths name the same database file, as the refresh decides that a subscription
// points to the open database itself: separators unified, one trailing and one leading separator
// ignored, letter case ignored; and, for paths that exist, the same file after links and a
// database folder resolved.
bool OrgSubscriptionPathsEqual(const QString& a, const QString& b);

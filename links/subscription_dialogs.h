#pragma once
// The subscriptions manager and the edit-subscription dialog without their windows: the list
// they show, the records they build, and what OK does.

#include "links/subscription.h"

#include <QList>
#include <QStringList>

class COrgDocument;
class COrgSubscriptions;

inline const QString kOrgSubscriptionsCaption = QStringLiteral("Subscriptions");
inline const QString kOrgSubscriptionsDescription = QStringLiteral(
    "Subscription - external source of notes, tasks etc. Add another Zumbrel's document to see its items.");
inline const QString kOrgSubscriptionsMenuText = QStringLiteral("S&ubscriptions manager...");
inline const QString kOrgSubscriptionsButtonText = QStringLiteral("Subscriptions manager");
inline const QString kOrgSubscriptionsHelpTopic =
    QStringLiteral("organizer.chm::/advanced/subscriptions.htm");
inline const QString kOrgSubscriptionsNewButton = QStringLiteral("&New");
inline const QString kOrgSubscriptionsEditButton = QStringLiteral("&Edit");
inline const QString kOrgSubscriptionsDeleteButton = QStringLiteral("&Delete");
inline const QString kOrgSubscriptionsHelpButton = QStringLiteral("Help");

inline const QString kOrgEditSubscriptionCaption = QStringLiteral("Edit subscription");
inline const QString kOrgEditSubscriptionTitleLabel = QStringLiteral("Title:");
inline const QString kOrgEditSubscriptionSourceLabel = QStringLiteral("Source path:");
inline const QString kOrgEditSubscriptionFolderLabel =
    QStringLiteral("Destination folder (in current document):");
inline const QString kOrgEditSubscriptionActiveLabel = QStringLiteral("Subscription is active (enabled)");

struct COrgListColumn {
    QString title;
    int width = 0;
};
// "Title" (100), "Source file" (300), "Destination folder" (50).
const QList<COrgListColumn>& OrgSubscriptionsColumns();

// The manager works on a copy of the current table; OK puts the copy back.
class COrgSubscriptionsDialogModel {
public:
    // current: the table the dialog edits a copy of (the process's one by default).
    explicit COrgSubscriptionsDialogModel(COrgSubscriptions* current = nullptr);

    const COrgSubscriptionTable& Table() const { return m_table; }
    int GetRowCount() const { return static_cast<int>(m_table.size()); }
    // The cells of a row: title, source path, destination folder.
    QStringList RowTexts(int row) const;

    // New: a record with the defaults, for the edit dialog; Append on its OK.
    static COrgSubscription NewRecord() { return COrgSubscription(); }
    void Append(const COrgSubscription& record);
    // Edit's OK. False for a row that is not there (no selection).
    bool Replace(int row, const COrgSubscription& record);
    // Delete: asks "Are you sure you want to remove <title>?"; true when the row went.
    bool Delete(int row);

    // OK: the copy becomes the current table and the subscribed items are refreshed (doc null:
    // the current database); the main window's views are refreshed. Cancel needs nothing.
    bool Accept(COrgDocument* doc = nullptr);

private:
    COrgSubscriptions& m_current;
    COrgSubscriptionTable m_table;
};

// The edit dialog for one record.
class COrgSubscriptionEditModel {
public:
    // Fills the fields from record and the folder choices from doc's tree (null: the current
    // database), selecting the record's destination folder.
    explicit COrgSubscriptionEditModel(const COrgSubscription& record, COrgDocument* doc = nullptr);

    QString m_title;
    QString m_sourcePath;
    int m_folderIndex = -1; // into FolderPaths(); -1: nothing selected
    bool m_active = false;

    // Every folder path of the database, the root first, parents before children.
    const QStringList& FolderPaths() const { return m_folderPaths; }
    // The record after OK: the fields above, "\" without a folder, and the "a" flag set or cleared.
    COrgSubscription Apply() const;

private:
    COrgSubscription m_record;
    QStringList m_folderPaths;
};

#pragma once
// The one merge of items from one document into another, matched by GUID, that document
// export, document import and subscriptions all go through, each with its own flags; and the
// report it gives the user.

#include <QString>
#include <QStringList>

class COrgDocument;

// Bits of the merge flags.
enum EOrgMergeFlag {
    OrgMergeUpdate = 1,      // an existing item is overwritten when the source copy is newer
    OrgMergeDuplicate = 2,   // an existing item is added again under a new GUID
    OrgMergeIntoFolder = 4,  // every merged item is filed into the destination folder only
    OrgMergeKeepFolders = 8, // the source folder paths are created in the destination tree
    OrgMergeSubscribed = 16, // every merged item is marked subscribed
};

// Export, and import into the folders of the source.
constexpr int kOrgMergeFlagsKeepFolders = OrgMergeUpdate | OrgMergeKeepFolders; // 9
// Import into the currently selected folder.
constexpr int kOrgMergeFlagsIntoFolder = OrgMergeUpdate | OrgMergeIntoFolder; // 5
// A subscription's items, refreshed into the open database.
constexpr int kOrgMergeFlagsSubscription = OrgMergeDuplicate | OrgMergeIntoFolder | OrgMergeSubscribed; // 22

inline const QString kOrgMergeBothModesError = QStringLiteral("internal error: #34adf8.");
inline const QString kOrgMergeNoFolderError = QStringLiteral("internal error:#d2jf7, sDestFolder empty");

struct COrgMergeCounts {
    int processed = 0; // source items visited
    int added = 0;     // items appended to the destination
    int updated = 0;   // destination items overwritten by a newer source copy
    int unchanged = 0; // destination items kept because their copy was as new or newer

    bool operator==(const COrgMergeCounts&) const = default;
};

// "Report", then one line per count, each ended by CR LF.
QString OrgMergeReport(const COrgMergeCounts& counts);

// Merges the selected source items (GUIDs of items of source, in that order; null: every item)
// into destination. Holds the source's lock, then the destination's, for the whole run. False,
// without a report, when the flags ask for update and duplicate at once, when a selected GUID
// is not in the source, or when a single destination folder is asked for but none given; the
// items merged before such a stop stay merged. outCounts is filled whenever something was
// visited, outReport only on success.
bool OrgMergeDocuments(COrgDocument& source, const QStringList* selection, COrgDocument& destination,
                       const QString& destFolderPath, int flags, QString* outReport = nullptr,
                       COrgMergeCounts* outCounts = nullptr);

#pragma once
// The commands of divaveviv-cli. Each returns the process exit code: 0 done, 1 failed (the reason
// is on standard error).

#include <QStringList>

struct COrgCliOptions {
    bool passwordStdin = false;
    QStringList args; // the command's own arguments
};

int OrgCliDump(const COrgCliOptions& options);
int OrgCliCheck(const COrgCliOptions& options);
int OrgCliResave(const COrgCliOptions& options);
int OrgCliEncrypt(const COrgCliOptions& options);
int OrgCliDecrypt(const COrgCliOptions& options);
int OrgCliPaths(const COrgCliOptions& options);

// "12 items: 3 tasks, 4 to-dos, 2 notes, 3 contacts; 5 folders" (the root is not counted).
class COrgDocument;
QString OrgCliSummary(const COrgDocument& doc);

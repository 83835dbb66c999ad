#pragma once
// The commands of divaveviv-cli. Each returns the process exit code: 0 done, 1 failed (the reason
// is on standard error).

#include <QStringList>

#include <QList>
#include <utility>

struct COrgCliOptions {
    bool passwordStdin = false;
    QStringList args; // the command's own arguments
    // The command's own options in the order given: "--map" with "1=org_title", "--header" with
    // an empty value...
    QList<std::pair<QString, QString>> named;

    // The value of the last occurrence of an option; empty when it was not given.
    QString Value(const QString& name) const;
    QStringList Values(const QString& name) const;
    bool Has(const QString& name) const;
};

int OrgCliDump(const COrgCliOptions& options);
int OrgCliCheck(const COrgCliOptions& options);
int OrgCliResave(const COrgCliOptions& options);
int OrgCliEncrypt(const COrgCliOptions& options);
int OrgCliDecrypt(const COrgCliOptions& options);
int OrgCliPaths(const COrgCliOptions& options);
int OrgCliExportCsv(const COrgCliOptions& options);
int OrgCliImportCsv(const COrgCliOptions& options);
int OrgCliExportHtml(const COrgCliOptions& options);
int OrgCliExportDoc(const COrgCliOptions& options);
int OrgCliImportDoc(const COrgCliOptions& options);
int OrgCliSearch(const COrgCliOptions& options);
int OrgCliExportVcf(const COrgCliOptions& options);
int OrgCliImportVcf(const COrgCliOptions& options);
int OrgCliExportIcs(const COrgCliOptions& options);
int OrgCliImportIcs(const COrgCliOptions& options);
int OrgCliAgenda(const COrgCliOptions& options);

// "12 items: 3 tasks, 4 to-dos, 2 notes, 3 contacts; 5 folders" (the root is not counted).
class COrgDocument;
QString OrgCliSummary(const COrgDocument& doc);

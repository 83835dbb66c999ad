// The commands that move contacts, pages and documents in and out of a database, and search it.
#include "base/date_math.h"
#include "cli/cli_io.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/document_exchange.h"
#include "exchange/html_export.h"
#include "exchange/ical_items.h"
#include "exchange/merge.h"
#include "exchange/vcard_contacts.h"
#include "finding/search_criteria.h"
#include "finding/search_tool.h"
#include "links/attachments.h"
#include "platform/console_desktop.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/folder_tree.h"
#include "store/item_types.h"
#include "views/agenda_document.h"
#include "views/list_rows.h"

#include <QFileInfo>
#include <mutex>

namespace {

// Collects what the core would show in message boxes, for the command to print where it belongs.
class CQuietUi {
public:
    // m_ui is declared before m_guard, so it is built before the guard receives its address and
    // destroyed after the guard; swapping the two declarations would hand the guard an object not
    // yet built. Echo is off so messages are only collected.
    CQuietUi() : m_guard(&m_ui) { m_ui.SetEcho(false); }
    const QStringList& Messages() const { return m_ui.Messages(); }
    void PrintTo(std::FILE* out) const {
        for (const QString& message : Messages())
            OrgCliPrintLine(out, OrgCliTerminalText(message));
    }

private:
    COrgConsoleDesktop m_ui;
    COrgDesktopGuard m_guard;
};

// A folder as the user typed it ("Work/Projects", "\\Work\\Projects\\") as the tree names it.
QString FolderPath(const QString& given) {
    if (given.isEmpty())
        return kOrgRootPath;
    QString folder = OrgNormalizeFolderPath(given);
    // Whatever the normalizer returns gets a leading backslash if it lacks one, so the path
    // matches how the tree names folders.
    if (!folder.startsWith(QLatin1Char('\\')))
        folder.prepend(QLatin1Char('\\'));
    return folder;
}

QString FolderArgument(const COrgCliOptions& options, int index) {
    // A missing positional argument also means the root.
    return FolderPath(index < options.args.size() ? options.args.at(index) : QString());
}

// A folder a reading command looks into must be there: an empty result would hide a typo.
bool FolderExists(const COrgDocument& doc, const QString& folder) {
    // The root is accepted without a lookup.
    if (folder == kOrgRootPath || doc.Tree().FindByPath(folder))
        return true;
    OrgCliPrintLine(stderr, QStringLiteral("no folder ") + folder + QStringLiteral(" in the database"));
    return false;
}

QStringList GuidsOf(const std::vector<const COrgItem*>& items) {
    QStringList guids;
    // Reserves once for all items, since every item contributes one GUID.
    guids.reserve(static_cast<qsizetype>(items.size()));
    for (const COrgItem* item : items)
        guids << item->GetGuid();
    return guids;
}

// One field of a tab-separated line: tabs and line ends in a title would break the columns.
QString OneLine(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

// --map COL=VARIABLE: COL a column number from 1 or a header field, VARIABLE a field's variable
// name or caption. False, with the reason printed, when either names nothing.
bool ApplyMapping(COrgCsvImport& csv, const std::vector<SOrgCsvColumnChoice>& choices,
                  const QString& mapping) {
    const qsizetype equals = mapping.indexOf(QLatin1Char('='));
    // indexOf gives -1 without '=' and 0 for "=x"; the second test rejects "1=", so both sides
    // must be non-empty.
    if (equals <= 0 || equals == mapping.size() - 1) {
        OrgCliPrintLine(stderr,
                        QStringLiteral("--map ") + mapping + QStringLiteral(": expected COL=VARIABLE"));
        return false;
    }
    const QString columnText = mapping.left(equals).trimmed();
    const QString variableText = mapping.mid(equals + 1).trimmed();

    bool isNumber = false;
    // Numbers count from 1: "3=org_title" selects column index 2; "0" or a negative number gives a
    // negative index and is rejected below.
    int column = columnText.toInt(&isNumber) - 1;
    if (!isNumber) {
        column = -1;
        // A header name is tried only when the text is not a number; without a header the column
        // stays -1 and the mapping fails.
        const QStringList header = csv.HasHeader() ? csv.HeaderRecord() : QStringList();
        // Names compare trimmed and case-insensitively, and the loop stops at the first match, so
        // with duplicate header names the leftmost wins.
        for (qsizetype i = 0; i < header.size() && column < 0; ++i)
            if (header[i].trimmed().compare(columnText, Qt::CaseInsensitive) == 0)
                column = static_cast<int>(i);
    }
    // Also catches numbers beyond the file's width, e.g. "9=..." in a 5-column file.
    if (column < 0 || column >= csv.ColumnCount()) {
        OrgCliPrintLine(stderr, QStringLiteral("--map ") + mapping +
                                    QStringLiteral(": the file has no column ") + columnText +
                                    QStringLiteral(" (it has %1)").arg(csv.ColumnCount()));
        return false;
    }
    for (const SOrgCsvColumnChoice& choice : choices) {
        // A field may be named by its variable or its caption, either case-insensitively; the
        // first choice that matches wins.
        if (choice.variable.compare(variableText, Qt::CaseInsensitive) == 0 ||
            choice.caption.compare(variableText, Qt::CaseInsensitive) == 0) {
            // The choice's own variable name is assigned, not the text the user typed.
            csv.AssignVariable(column, choice.variable);
            return true;
        }
    }
    OrgCliPrintLine(stderr, QStringLiteral("--map ") + mapping + QStringLiteral(": no contact field ") +
                                variableText + QStringLiteral(" (run without --map to list them)"));
    return false;
}

// What a user needs to write the --map options: the file's columns with their first values, and
// the fields a column can go to.
void PrintColumns(const COrgCsvImport& csv, const std::vector<SOrgCsvColumnChoice>& choices) {
    const QStringList header = csv.HasHeader() ? csv.HeaderRecord() : QStringList();
    // A tab is shown as the word "tab", since a raw tab inside the quotes would not be visible.
    const QString delimiter =
        csv.Delimiter() == QLatin1Char('\t') ? QStringLiteral("tab") : csv.DelimiterText();
    OrgCliPrintLine(stdout, QStringLiteral("%1 records, %2 columns, delimiter '%3'%4")
                                .arg(csv.RowCount())
                                .arg(csv.ColumnCount())
                                .arg(delimiter, csv.HasHeader() ? QStringLiteral(", first line is a header")
                                                                : QString()));
    OrgCliPrintLine(stdout, QStringLiteral("Encoding: ") + OrgTextEncodingName(csv.UsedEncoding()) +
                                (csv.Encoding().kind == SOrgTextEncoding::Auto ? QStringLiteral(" (guessed)")
                                                                               : QString()));
    OrgCliPrintLine(stdout, QStringLiteral("Columns:"));
    for (int column = 0; column < csv.ColumnCount(); ++column) {
        // Column numbers are shown from 1, right-aligned in three places, matching what --map
        // expects.
        QString line = QStringLiteral("  %1").arg(column + 1, 3);
        if (column < header.size())
            line += QStringLiteral("  ") + OneLine(header[column]);
        // A sample value is shown only when there is a first record and that record has the cell.
        if (csv.RowCount() > 0 && !csv.IsCellMissing(0, column))
            line += QStringLiteral("  (first record: ") + OneLine(csv.Cell(0, column)) + QLatin1Char(')');
        OrgCliPrintLine(stdout, line);
    }
    OrgCliPrintLine(stdout, QStringLiteral("Contact fields (--map COL=VARIABLE):"));
    for (const SOrgCsvColumnChoice& choice : choices)
        OrgCliPrintLine(stdout,
                        QStringLiteral("  ") + choice.variable + QStringLiteral("  ") + choice.caption);
}

} // namespace

int OrgCliExportCsv(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    const QString folder = FolderArgument(options, 1);
    if (!FolderExists(doc, folder))
        return 1;
    int count = 0;
    const QString text = OrgContactsCsvText(folder, &doc, &count);
    // An export with no contacts is an error even when the text is not empty, e.g. holds only a
    // header.
    if (count == 0) {
        OrgCliPrintLine(stderr, kOrgCsvNothingToExport);
        return 1;
    }
    // The bytes the program writes to its file, so redirecting gives the same file.
    if (!OrgCliWriteText(stdout, text)) {
        OrgCliPrintLine(stderr, kOrgCsvExportFailed);
        return 1;
    }
    return 0;
}

int OrgCliImportCsv(const COrgCliOptions& options) {
    // The default ExistingDatabase target refuses a missing database, since the import loads it
    // and saves it back.
    COrgCliWriteGuard guard(options.args.at(0));
    COrgDocument& doc = OrgCliDocument();
    if (!guard.Load(doc, options))
        return 1;
    const QString file = options.args.at(1);
    const QString folder = FolderArgument(options, 2);

    SOrgTextEncoding encoding;
    // Has is checked first, so an absent --encoding keeps the default and is not parsed.
    if (options.Has(QStringLiteral("--encoding")) &&
        !OrgParseTextEncoding(options.Value(QStringLiteral("--encoding")), encoding)) {
        OrgCliPrintLine(stderr, QStringLiteral("--encoding ") + options.Value(QStringLiteral("--encoding")) +
                                    QStringLiteral(": not an encoding this program reads (utf-8, utf-16, "
                                                   "windows-1250...)"));
        // Exit 2 marks a bad argument, told apart from 1 for a failed import.
        return 2;
    }
    COrgCsvImport csv;
    {
        // The quiet UI collects what loading says, e.g. about a delimiter it could not guess.
        CQuietUi ui;
        if (!csv.LoadFile(file, encoding)) {
            OrgCliPrintLine(stderr, kOrgCsvCouldNotLoad + QStringLiteral(": ") + file);
            return 1;
        }
        // A delimiter given on the command line settles what the guess could not.
        if (!options.Has(QStringLiteral("--delimiter")))
            ui.PrintTo(stderr);
    }
    if (options.Has(QStringLiteral("--delimiter"))) {
        QString delimiter = options.Value(QStringLiteral("--delimiter"));
        // Both "\t" as typed and the word "tab" mean a tab character, since a literal tab is
        // awkward on a command line.
        if (delimiter == QLatin1String("\\t") || delimiter == QLatin1String("tab"))
            delimiter = QStringLiteral("\t");
        CQuietUi ui;
        // A delimiter the loader rejects prints its collected messages and fails.
        if (!csv.SetDelimiterText(delimiter)) {
            ui.PrintTo(stderr);
            return 1;
        }
    }
    if (options.Has(QStringLiteral("--header")))
        csv.SetHeader(true);
    // --no-header is applied after --header, so when both are given there is no header.
    if (options.Has(QStringLiteral("--no-header")))
        csv.SetHeader(false);

    const std::vector<SOrgCsvColumnChoice> choices = OrgCsvColumnChoices(folder, &doc);
    const QStringList mappings = options.Values(QStringLiteral("--map"));
    // Without any --map nothing is imported: the columns and fields are listed and the exit code
    // is 2.
    if (mappings.isEmpty()) {
        PrintColumns(csv, choices);
        OrgCliPrintLine(stderr,
                        QStringLiteral("nothing imported: say with --map which column goes to which field"));
        return 2;
    }
    // Mappings are applied in the order given; the first one that fails stops the command before
    // anything is imported.
    for (const QString& mapping : mappings)
        if (!ApplyMapping(csv, choices, mapping))
            return 1;
    if (csv.RowCount() == 0) {
        OrgCliPrintLine(stderr, QStringLiteral("no records to import in ") + file);
        return 1;
    }

    int count = 0;
    QStringList said;
    {
        CQuietUi ui;
        count = csv.Import(folder, &doc);
        // The import's messages are kept and printed only after the save, so their stream can
        // follow the save's outcome.
        said = ui.Messages();
    }
    // The count of imported records is only true once they are on disk.
    const bool done = count > 0 && OrgCliSaveDatabase(doc);
    for (const QString& message : said)
        OrgCliPrintLine(done ? stdout : stderr, OrgCliTerminalText(message));
    return done ? 0 : 1;
}

int OrgCliExportHtml(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    const QString folder = FolderArgument(options, 1);
    if (!FolderExists(doc, folder))
        return 1;
    SOrgHtmlExportRequest request;
    request.templatePath = options.Value(QStringLiteral("--template"));
    std::optional<QString> page;
    {
        // The lock is held for as long as the collected item pointers are used to build the page.
        std::lock_guard<std::recursive_mutex> lock(doc.Lock());
        const std::vector<const COrgItem*> items = OrgListCollectItems(&doc, folder, 0);
        if (items.empty()) {
            OrgCliPrintLine(stderr, kOrgHtmlNothingToExport);
            return 1;
        }
        CQuietUi ui;
        page = OrgHtmlGenerate(request, items);
        ui.PrintTo(stderr);
    }
    // A page that could not be built has already had its reasons printed by the quiet UI.
    if (!page)
        return 1;
    if (!OrgCliWriteText(stdout, *page)) {
        OrgCliPrintLine(stderr, QStringLiteral("cannot write the page to standard output"));
        return 1;
    }
    return 0;
}

int OrgCliExportDoc(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    const QString out = options.args.at(1);
    // The export makes a new document; writing it over a file would lose what that file held
    // (the source database's own main file among them).
    if (QFileInfo::exists(out)) {
        OrgCliPrintLine(stderr, out + QStringLiteral(" already exists; the export writes a new file"));
        return 1;
    }
    const QString folder = FolderArgument(options, 2);
    // Checked after the existence test of the output, so an existing output is refused before the
    // folder is looked up.
    if (!FolderExists(doc, folder))
        return 1;
    QStringList guids;
    {
        std::lock_guard<std::recursive_mutex> lock(doc.Lock());
        // Only GUIDs leave the locked block, so nothing here keeps pointers into the document
        // after the lock is released.
        guids = GuidsOf(OrgListCollectItems(&doc, folder, 0));
    }
    if (guids.isEmpty()) {
        OrgCliPrintLine(stderr, kOrgExportNothing);
        return 1;
    }
    QString report;
    // The quiet UI covers only the export call, and its messages are printed whether or not the
    // export succeeds.
    CQuietUi ui;
    const bool exported = OrgExportDocument(doc, &guids, out, &report);
    ui.PrintTo(stderr);
    if (!exported) {
        // The export's report is appended to the failure text when it holds one.
        OrgCliPrintLine(stderr, report.isEmpty() ? kOrgExchangeFailed
                                                 : kOrgExchangeFailed + QStringLiteral(": ") + report);
        return 1;
    }
    OrgCliPrintLine(stdout, OrgCliTerminalText(report));
    return 0;
}

int OrgCliImportDoc(const COrgCliOptions& options) {
    // The target database (first argument) is taken and loaded first; the second argument is the
    // one merged into it.
    COrgCliWriteGuard guard(options.args.at(0));
    COrgDocument doc;
    if (!guard.Load(doc, options))
        return 1;
    COrgDocument imported;
    // A separate load, so it takes a password of its own: with --password-stdin the next line of
    // standard input.
    if (!OrgCliLoadDatabase(imported, options.args.at(1), options))
        return 1;
    const bool into = options.Has(QStringLiteral("--into"));
    // With --into every merged item goes to that folder; without it, imported folders are kept.
    const QString folder = into ? FolderPath(options.Value(QStringLiteral("--into"))) : QString();
    QString report;
    COrgMergeCounts counts;
    {
        CQuietUi ui;
        const bool merged =
            OrgMergeDocuments(imported, nullptr, doc, folder,
                              into ? kOrgMergeFlagsIntoFolder : kOrgMergeFlagsKeepFolders, &report, &counts);
        ui.PrintTo(stderr);
        // Merge failure returns while the quiet UI still exists; its messages were printed just
        // before.
        if (!merged) {
            // Nothing is saved: the items merged before the stop stay only in memory.
            OrgCliPrintLine(stderr, kOrgExchangeFailed);
            return 1;
        }
    }
    // The report only holds once the merged items are on disk.
    const bool done = (counts.added == 0 && counts.updated == 0) || OrgCliSaveDatabase(doc);
    OrgCliPrintLine(done ? stdout : stderr, OrgCliTerminalText(report));
    return done ? 0 : 1;
}

int OrgCliSearch(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    COrgSearchTool search(&doc);
    // The search always starts at the root with criterion 0 matching any part against the second
    // argument.
    search.Open(kOrgRootPath, 0);
    search.SetCriterion(0, kOrgFieldAnyPart, options.args.at(1));
    const int found = search.Find();
    {
        std::lock_guard<std::recursive_mutex> lock(doc.Lock());
        // The lock is held while the result item pointers are read.
        for (const COrgItem* item : search.ResultItems())
            OrgCliPrintLine(stdout, item->GetGuid() + QLatin1Char('\t') +
                                        OrgItemTypeShortName(item->GetType()) + QLatin1Char('\t') +
                                        OneLine(item->GetTitle()) + QLatin1Char('\t') +
                                        OneLine(item->GetFolders().join(QStringLiteral("; "))));
    }
    // The status text goes to standard error, so standard output holds only result lines.
    OrgCliPrintLine(stderr, search.StatusText());
    // Like grep, no match gives exit 1.
    return found > 0 ? 0 : 1;
}

namespace {
// Writes an export to standard output: nothing to export, or a write that fails, is an error.
int PrintExport(const QByteArray& bytes, int count) {
    // A count of zero is an error even if the bytes are not empty.
    if (count == 0) {
        OrgCliPrintLine(stderr, kOrgCsvNothingToExport);
        return 1;
    }
    if (!OrgCliWriteBytes(stdout, bytes)) {
        OrgCliPrintLine(stderr, kOrgCsvExportFailed);
        return 1;
    }
    return 0;
}

// Saves what an import of file brought and prints its report, which only holds once the items are
// on disk; what: the kind of entries, kept: the variable holding what had no field.
int FinishImport(COrgDocument& doc, const std::optional<SOrgImportReport>& report, const QString& error,
                 const QString& file, const QString& what, const QString& kept) {
    if (!report) {
        // No report means the import failed; the error is shown with the file's name.
        OrgCliPrintLine(stderr, OrgCliTerminalText(error) + QStringLiteral(": ") + file);
        return 1;
    }
    // Saving is skipped when nothing was added or updated; otherwise the report counts as true
    // only once the save succeeds.
    const bool done = (report->added == 0 && report->updated == 0) || OrgCliSaveDatabase(doc);
    OrgCliPrintLine(done ? stdout : stderr,
                    OrgCliTerminalText(report->Text(what, QStringLiteral("the variable ") + kept)));
    return done ? 0 : 1;
}
} // namespace

int OrgCliExportVcf(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    const QString folder = FolderArgument(options, 1);
    if (!FolderExists(doc, folder))
        return 1;
    // "3.0" when the option is absent; only the exact strings "3.0" and "4.0" are accepted, so "4"
    // is rejected with exit 2.
    const QString version = options.Has(QStringLiteral("--vcard-version"))
                                ? options.Value(QStringLiteral("--vcard-version"))
                                : QStringLiteral("3.0");
    if (version != QLatin1String("3.0") && version != QLatin1String("4.0")) {
        OrgCliPrintLine(stderr,
                        QStringLiteral("--vcard-version ") + version + QStringLiteral(": 3.0 or 4.0"));
        return 2;
    }
    int count = 0;
    // The version is checked before the export, so a wrong one produces no output at all.
    const QByteArray bytes = OrgContactsVCardBytes(folder, version, &doc, &count);
    return PrintExport(bytes, count);
}

int OrgCliImportVcf(const COrgCliOptions& options) {
    COrgCliWriteGuard guard(options.args.at(0));
    COrgDocument doc;
    if (!guard.Load(doc, options))
        return 1;
    const QString file = options.args.at(1);
    SOrgVCardImportOptions import;
    import.folder = FolderArgument(options, 2);
    // Pictures go where the program keeps a database's files.
    import.pictureFolder = OrgAttachmentsFolderOf(guard.MainFile());
    QString error;
    const std::optional<SOrgImportReport> report = OrgImportVCardFile(file, import, &doc, &error);
    return FinishImport(doc, report, error, file, QStringLiteral("contacts"), kOrgVarVCardKept);
}

int OrgCliExportIcs(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    const QString folder = FolderArgument(options, 1);
    if (!FolderExists(doc, folder))
        return 1;
    int count = 0;
    QStringList notes;
    // An empty brace list passes the second parameter's default value.
    const QByteArray bytes = OrgItemsIcalBytes(folder, {}, &doc, &count, &notes);
    // Notes are printed only when something was exported; otherwise PrintExport reports nothing to
    // export.
    if (count > 0)
        for (const QString& note : notes)
            OrgCliPrintLine(stderr, note);
    return PrintExport(bytes, count);
}

int OrgCliImportIcs(const COrgCliOptions& options) {
    COrgCliWriteGuard guard(options.args.at(0));
    COrgDocument doc;
    if (!guard.Load(doc, options))
        return 1;
    const QString file = options.args.at(1);
    SOrgIcalImportOptions import;
    import.folder = FolderArgument(options, 2);
    QString error;
    const std::optional<SOrgImportReport> report = OrgImportIcalFile(file, import, &doc, &error);
    return FinishImport(doc, report, error, file, QStringLiteral("events and to-dos"), kOrgVarIcalKept);
}

int OrgCliAgenda(const COrgCliOptions& options) {
    SOrgAgendaRequest request;
    // The default first day is today, taken from the current time in whole seconds.
    request.firstDay = OrgDayAt([] {
        qint64 today = 0;
        OrgDayNumber(OrgNowWholeSeconds(), today);
        return today;
    }());
    if (options.Has(QStringLiteral("--from"))) {
        const QDate date = QDate::fromString(options.Value(QStringLiteral("--from")), Qt::ISODate);
        // An unparsable --from becomes an invalid date, so a bad string and fields FromFields
        // rejects lead to the same error below.
        const COrgDateTime day = date.isValid()
                                     ? COrgDateTime::FromFields(date.year(), date.month(), date.day())
                                     : COrgDateTime(0.0, COrgDateTime::Invalid);
        if (!day.IsValid()) {
            OrgCliPrintLine(stderr, QStringLiteral("--from ") + options.Value(QStringLiteral("--from")) +
                                        QStringLiteral(": expected a date as YYYY-MM-DD"));
            return 2;
        }
        request.firstDay = day;
    }
    // Seven days unless --days says otherwise.
    request.days = 7;
    if (options.Has(QStringLiteral("--days"))) {
        bool ok = false;
        request.days = options.Value(QStringLiteral("--days")).toInt(&ok);
        // Ten years of days is more than any status bar shows; the bound keeps a typo cheap.
        if (!ok || request.days < 1 || request.days > 3660) {
            OrgCliPrintLine(stderr, QStringLiteral("--days ") + options.Value(QStringLiteral("--days")) +
                                        QStringLiteral(": expected a number of days from 1 to 3660"));
            return 2;
        }
    }
    // Every option is checked before the database is loaded, so a wrong option is reported without
    // asking for a password.
    const QString format = options.Has(QStringLiteral("--format")) ? options.Value(QStringLiteral("--format"))
                                                                   : QStringLiteral("text");
    if (format != QLatin1String("text") && format != QLatin1String("json")) {
        OrgCliPrintLine(stderr, QStringLiteral("--format ") + format + QStringLiteral(": text or json"));
        return 2;
    }
    COrgDocument doc;
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    // An absent --folder gives an empty value, which FolderPath turns into the root.
    request.folder = FolderPath(options.Value(QStringLiteral("--folder")));
    if (!FolderExists(doc, request.folder))
        return 1;

    // The lock is held to the end of the function, because each occurrence's task pointer is read
    // while printing.
    std::lock_guard<std::recursive_mutex> lock(doc.Lock());
    const std::vector<std::vector<SOrgAgendaOccurrence>> days = OrgAgendaOccurrences(request, &doc);
    if (format == QLatin1String("json")) {
        COrgJsonWriter json(stdout);
        json.BeginObject();
        json.Key("from");
        // left(10) keeps only the YYYY-MM-DD part of the ISO text.
        json.String(OrgCliIsoDateTime(request.firstDay).left(10));
        json.Key("days");
        json.Int(request.days);
        json.Key("folder");
        json.String(request.folder);
        json.Key("occurrences");
        json.BeginArray();
        for (const auto& day : days) {
            for (const SOrgAgendaOccurrence& occurrence : day) {
                const COrgItem& task = *occurrence.task;
                json.BeginObject();
                json.Key("date");
                json.String(OrgCliIsoDateTime(occurrence.day).left(10));
                json.Key("start");
                json.String(OrgCliIsoDateTime(occurrence.start));
                json.Key("end");
                json.String(OrgCliIsoDateTime(occurrence.end));
                json.Key("title");
                json.String(task.GetTitle());
                json.Key("guid");
                json.String(task.GetGuid());
                json.Key("priority");
                json.Int(task.GetPriority());
                json.Key("completion");
                json.Int(task.GetCompletion());
                json.Key("repeating");
                // Tells JSON readers whether the task repeats; the text format carries no such
                // column.
                json.Bool(OrgIsRepeating(task));
                json.EndObject();
            }
        }
        json.EndArray();
        json.EndObject();
        // Flush's result decides the exit code, so a failed write to standard output exits 1.
        return json.Flush() ? 0 : 1;
    }
    // One line per occurrence: its day, its times (the end's day too when it ends on another),
    // a tab and the title, for scripts to cut.
    for (const auto& day : days) {
        for (const SOrgAgendaOccurrence& occurrence : day) {
            const QString start = OrgCliIsoDateTime(occurrence.start);
            const QString end = OrgCliIsoDateTime(occurrence.end);
            // From "YYYY-MM-DDThh:mm:ss", left(10) is the date and mid(11, 5) is "hh:mm".
            QString line = start.left(10) + QLatin1Char(' ') + start.mid(11, 5) + QStringLiteral(" - ");
            // The end's date is repeated only when it differs: 09:30 to 10:15 gives "D 09:30 -
            // 10:15", while 23:00 to 01:00 the next day gives "D1 23:00 - D2 01:00".
            if (end.left(10) != start.left(10))
                line += end.left(10) + QLatin1Char(' ');
            line += end.mid(11, 5) + QLatin1Char('\t') + OneLine(occurrence.task->GetTitle());
            OrgCliPrintLine(stdout, line);
        }
    }
    // An agenda with no occurrences still succeeds.
    return 0;
}

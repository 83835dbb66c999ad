// divaveviv-cli: the command-line companion. Looks into, checks, re-saves, encrypts and decrypts
// database files without the desktop program, moves contacts, pages and documents in and out of
// them, searches them, and tells where the program keeps its files.
#include "base/trace.h"
#include "cli/commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The usage text goes to standard output for -h, --help and a missing command, and to standard
// error after every usage error.
constexpr char kUsage[] =
    "Usage: divaveviv-cli [--password-stdin] [--trace] COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  dump PATH            the whole database as JSON on standard output\n"
    "  check PATH           load the database and print what it holds; exit 1 when it cannot be loaded\n"
    "  resave PATH OUT      load the database and save it to OUT as the program saves it\n"
    "                       (a password-protected database stays encrypted with its password)\n"
    "  encrypt FILE [OUT]   wrap FILE in the password container (no OUT: in place)\n"
    "  decrypt FILE [OUT]   take the database FILE out of the password container (no OUT: in\n"
    "                       place); a result that does not read as a database is taken for a\n"
    "                       wrong password, and nothing is written\n"
    "  paths                where the program keeps its data, options and logs, where it reads\n"
    "                       the files it ships, and whether they are there\n"
    "\n"
    "  export-csv PATH [FOLDER]\n"
    "                       the contacts of FOLDER and its subfolders (default: all) as the program's\n"
    "                       CSV text on standard output: the columns of the folder's contact list\n"
    "  import-csv PATH FILE [FOLDER] --map COL=VARIABLE... [--delimiter C] [--header|--no-header]\n"
    "             [--encoding NAME]\n"
    "                       one new contact per record of FILE, filed in FOLDER (default: the root;\n"
    "                       made when missing). COL is a column number (from 1) or, with a header\n"
    "                       line, its field name; VARIABLE a contact field such as org_title.\n"
    "                       Without --map the file's columns and the fields are listed.\n"
    "                       NAME is auto (the default: a guess), utf-8, utf-16, utf-16be or a\n"
    "                       Windows code page such as windows-1250 or cp932\n"
    "  export-html PATH [--template DIR] [FOLDER]\n"
    "                       the items of FOLDER and its subfolders as an HTML page on standard output,\n"
    "                       laid out by the template in DIR (default: the built-in layout)\n"
    "  export-doc PATH OUT [FOLDER]\n"
    "                       the items of FOLDER and its subfolders into a new document file OUT\n"
    "  import-doc PATH FILE [--into FOLDER]\n"
    "                       merge every item of the document or database FILE into the database,\n"
    "                       in their own folders or all into FOLDER; prints the report\n"
    "  export-vcf PATH [FOLDER] [--vcard-version 3.0|4.0]\n"
    "                       the contacts of FOLDER and its subfolders (default: all) as a vCard file\n"
    "                       on standard output (version 3.0 unless told)\n"
    "  import-vcf PATH FILE [FOLDER]\n"
    "                       the contacts of the vCard file FILE (versions 2.1, 3.0, 4.0) into FOLDER\n"
    "                       (default: the root; made when missing); a card imported before updates\n"
    "                       its contact. Prints what was added, updated and kept as text\n"
    "  export-ics PATH [FOLDER]\n"
    "                       the tasks and to-dos of FOLDER and its subfolders (default: all) as an\n"
    "                       iCalendar file on standard output, times in the system's time zone\n"
    "  import-ics PATH FILE [FOLDER]\n"
    "                       the events and to-dos of the iCalendar file FILE into FOLDER (default:\n"
    "                       the root); an event imported before updates its task. Prints what was\n"
    "                       added, updated and kept as text\n"
    "  agenda PATH [--from DATE] [--days N] [--folder FOLDER] [--format text|json]\n"
    "                       the occurrences of tasks from DATE (YYYY-MM-DD, default today) for N days\n"
    "                       (default 7), in time order, as the agenda shows them\n"
    "  search PATH TEXT     the items whose title, note, keywords or any field contain TEXT\n"
    "                       (letter case ignored): GUID, type, title and folders, tab-separated;\n"
    "                       exit 1 when nothing is found\n"
    "\n"
    "PATH is a database folder or its _main_data.organizer file. FOLDER is a folder path such as\n"
    "\\Work\\Projects or /Work/Projects. Commands that write a database (resave, encrypt,\n"
    "decrypt, import-csv, import-doc, import-vcf, import-ics) refuse one that the desktop program\n"
    "has open, whichever argument names it.\n"
    "\n"
    "Options:\n"
    "  --trace              write a trace of the run into the log folder (see \"paths\")\n"
    "  --password-stdin     read each password as one line from standard input (the database's\n"
    "                       first, then the imported file's)\n"
    "  -h, --help           show this text\n"
    "\n"
    "Passwords are never taken from the command line. Without --password-stdin the password is\n"
    "asked for on the terminal, and only when the file is encrypted.\n"
    "\n"
    "Exit status: 0 done, 1 failed (the reason is on standard error), 2 wrong usage.\n";

// One row per command. minArgs and maxArgs bound the positional arguments after the command name.
// options lists the named options the command accepts, and any other named option is rejected
// before the command runs.
struct CCommand {
    const char* name;
    int minArgs;
    int maxArgs;
    int (*run)(const COrgCliOptions&);
    std::initializer_list<const char*> options; // the command's own options
};

// Searched in order by exact name, and the first match runs. A command with an empty options list
// accepts no named options at all.
const CCommand kCommands[] = {
    {"dump", 1, 1, OrgCliDump, {}},
    {"check", 1, 1, OrgCliCheck, {}},
    {"resave", 2, 2, OrgCliResave, {}},
    {"encrypt", 1, 2, OrgCliEncrypt, {}},
    {"decrypt", 1, 2, OrgCliDecrypt, {}},
    {"paths", 0, 0, OrgCliPaths, {}},
    {"export-csv", 1, 2, OrgCliExportCsv, {}},
    {"import-csv", 2, 3, OrgCliImportCsv, {"--map", "--delimiter", "--header", "--no-header", "--encoding"}},
    {"export-html", 1, 2, OrgCliExportHtml, {"--template"}},
    {"export-doc", 2, 3, OrgCliExportDoc, {}},
    {"import-doc", 2, 2, OrgCliImportDoc, {"--into"}},
    {"search", 2, 2, OrgCliSearch, {}},
    {"export-vcf", 1, 2, OrgCliExportVcf, {"--vcard-version"}},
    {"import-vcf", 2, 3, OrgCliImportVcf, {}},
    {"export-ics", 1, 2, OrgCliExportIcs, {}},
    {"import-ics", 2, 3, OrgCliImportIcs, {}},
    {"agenda", 1, 1, OrgCliAgenda, {"--from", "--days", "--folder", "--format"}},
};

// Options that take a value, as "--name VALUE" or "--name=VALUE".
constexpr const char* kValueOptions[] = {"--map",      "--delimiter",    "--template", "--into",
                                         "--encoding", "--from",         "--days",     "--folder",
                                         "--format",   "--vcard-version"};
// Flags take no value. They are stored with an empty value, so a command finds them in the same
// list as valued options.
constexpr const char* kFlagOptions[] = {"--header", "--no-header"};

// Linear search by exact, case-sensitive comparison. It serves both the plain arrays and a
// command's initializer list.
template <typename Names>
bool IsOneOf(const QString& name, const Names& names) {
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

// Prints the reason and the full usage on standard error and returns 2, the usage exit status,
// which main returns unchanged.
int UsageError(const QString& why) {
    std::fprintf(stderr, "divaveviv-cli: %s\n\n%s", why.toLocal8Bit().constData(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // arguments() starts with the program name, which mid(1) drops.
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);

    COrgCliOptions options;
    QString command;
    bool optionsEnded = false;
    // Parsing makes one pass, and options may appear anywhere, before or after the command and its
    // arguments. The first non-option word is the command, and later words are its positional
    // arguments. A lone "-" is positional, because an option needs more than one character.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // For "--name=VALUE" the name is everything before the first '='; for example,
            // "--days=14" gives name "--days" and value "14".
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? argument : argument.left(equals);
            // After "--" every remaining word is positional, even one starting with '-', such as a
            // file named -x.
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (argument == QLatin1String("--password-stdin")) {
                options.passwordStdin = true;
            } else if (argument == QLatin1String("--trace")) {
                // Tracing is switched on during parsing, so it is already on before any command
                // runs.
                OrgSetTraceFileEnabled(true);
            } else if (IsOneOf(name, kValueOptions)) {
                if (equals >= 0) {
                    // Valued options may repeat. Each occurrence is appended in order, so several
                    // --map entries all reach the command.
                    options.named.append({name, argument.mid(equals + 1)});
                } else if (i + 1 < arguments.size()) {
                    // Without '=', the next argument is taken as the value even if it starts with
                    // '-'. For example, "--from --days" makes "--days" the value of --from.
                    options.named.append({name, arguments[++i]});
                } else {
                    return UsageError(name + QStringLiteral(" needs a value"));
                }
            } else if (IsOneOf(argument, kFlagOptions)) {
                options.named.append({argument, QString()});
            } else {
                return UsageError(QStringLiteral("unknown option ") + argument);
            }
        } else if (command.isEmpty()) {
            command = argument;
        } else {
            options.args << argument;
        }
    }
    // A run with options but no command prints the usage on standard output and exits 0, like
    // --help.
    if (command.isEmpty()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (const CCommand& candidate : kCommands) {
        if (command != QLatin1String(candidate.name))
            continue;
        // Named options are checked only once the command is known, because every command shares
        // the same option lists during parsing.
        for (const auto& [name, value] : options.named)
            if (!IsOneOf(name, candidate.options))
                return UsageError(name + QStringLiteral(" does not go with ") + command);
        // For example, resave needs exactly 2 positional arguments, while encrypt takes 1 or 2.
        if (options.args.size() < candidate.minArgs || options.args.size() > candidate.maxArgs)
            return UsageError(QStringLiteral("wrong number of arguments for ") + command);
        // The trace records the command and its positional arguments, but not its named options,
        // before the run, and the exit code after it.
        OrgTrace(QStringLiteral("divaveviv-cli ") + command + QLatin1Char(' ') +
                 options.args.join(QLatin1Char(' ')));
        // The command's return value becomes the process exit status unchanged.
        const int code = candidate.run(options);
        OrgTrace(QStringLiteral("divaveviv-cli ") + command + QStringLiteral(": exit code ") +
                 QString::number(code));
        return code;
    }
    // Reached only when no row of the table matches the command name.
    return UsageError(QStringLiteral("unknown command ") + command);
}

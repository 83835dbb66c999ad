// divaveviv-cli: the command-line companion. Looks into, checks, re-saves, encrypts and decrypts
// database files without the desktop program, and tells where the program keeps its files.
#include "cli/commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Usage: divaveviv-cli [--password-stdin] COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  dump PATH            the whole database as JSON on standard output\n"
    "  check PATH           load the database and print what it holds; exit 1 when it cannot be loaded\n"
    "  resave PATH OUT      load the database and save it to OUT as the program saves it\n"
    "                       (a password-protected database stays encrypted with its password)\n"
    "  encrypt FILE [OUT]   wrap FILE in the password container (no OUT: in place)\n"
    "  decrypt FILE [OUT]   take FILE out of the password container (no OUT: in place)\n"
    "  paths                where the program keeps its data, options and logs\n"
    "\n"
    "PATH is a database folder or its _main_data.organizer file.\n"
    "\n"
    "Options:\n"
    "  --password-stdin     read the password as one line from standard input\n"
    "  -h, --help           show this text\n"
    "\n"
    "Passwords are never taken from the command line. Without --password-stdin the password is\n"
    "asked for on the terminal, and only when the file is encrypted.\n"
    "\n"
    "Exit status: 0 done, 1 failed (the reason is on standard error), 2 wrong usage.\n";

struct CCommand {
    const char* name;
    int minArgs;
    int maxArgs;
    int (*run)(const COrgCliOptions&);
};

constexpr CCommand kCommands[] = {
    {"dump", 1, 1, OrgCliDump},       {"check", 1, 1, OrgCliCheck},     {"resave", 2, 2, OrgCliResave},
    {"encrypt", 1, 2, OrgCliEncrypt}, {"decrypt", 1, 2, OrgCliDecrypt}, {"paths", 0, 0, OrgCliPaths},
};

int UsageError(const QString& why) {
    std::fprintf(stderr, "divaveviv-cli: %s\n\n%s", why.toLocal8Bit().constData(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);

    COrgCliOptions options;
    QString command;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (argument == QLatin1String("--password-stdin")) {
                options.passwordStdin = true;
            } else {
                return UsageError(QStringLiteral("unknown option ") + argument);
            }
        } else if (command.isEmpty()) {
            command = argument;
        } else {
            options.args << argument;
        }
    }
    if (command.isEmpty()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (const CCommand& candidate : kCommands) {
        if (command != QLatin1String(candidate.name))
            continue;
        if (options.args.size() < candidate.minArgs || options.args.size() > candidate.maxArgs)
            return UsageError(QStringLiteral("wrong number of arguments for ") + command);
        return candidate.run(options);
    }
    return UsageError(QStringLiteral("unknown command ") + command);
}

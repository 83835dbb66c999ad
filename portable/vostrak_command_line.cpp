#include "vostrak_command_line.h"

SVostrakCommandLine VostrakParseCommandLine(const QStringList& arguments) {
    SVostrakCommandLine result;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'/') || argument.startsWith(u'-')) {
            const QString name = argument.mid(1);
            // The name is kept as typed, but a later value goes under the lower-cased name: so
            // "/PORTABLE_ON" is not the command, which only "portable_on" with "TRUE" is.
            result.lastSwitch = name.toLower();
            result.switches.insert(name, QStringLiteral("TRUE"));
        } else if (result.lastSwitch.isEmpty()) {
            result.plainParameters.append(argument);
        } else {
            result.switches.insert(result.lastSwitch, argument);
            result.lastSwitch.clear();
        }
    }
    return result;
}

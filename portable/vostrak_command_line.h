#pragma once
// The command line as vostrak reads it: Windows-style switches ("/name" or "-name"), each of
// which may take the next plain parameter as its value.

#include <QMap>
#include <QString>
#include <QStringList>

struct SVostrakCommandLine {
    // Switch name -> value. A switch alone is stored under its name as typed with the value "TRUE";
    // a value that follows it is stored under the lower-cased name.
    QMap<QString, QString> switches;
    // The most recent switch, lower-cased, while it still waits for a value; empty otherwise.
    QString lastSwitch;
    // Parameters that follow no switch, in order.
    QStringList plainParameters;
};

// arguments: the parameters after the program's own name.
SVostrakCommandLine VostrakParseCommandLine(const QStringList& arguments);

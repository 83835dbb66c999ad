#pragma once
// The words vostrak says and writes. They never change: people who know the utility recognise
// them, and the marker's bytes are what the main program has always read.

#include <QString>

// Title of every message box.
inline QString VostrakTitle() {
    return QStringLiteral("vostrak");
}

inline QString VostrakUsageText() {
    return QStringLiteral("This program is rather for internal use only (by 'Zumbrel' software).\r\n"
                          "\r\nSyntax: vostrak /command\r\nAvailable command line options:\r\n"
                          "portable_on : allows to convert this installation into portable application\r\n");
}

inline QString VostrakBadCommandText() {
    return QStringLiteral("No command or bad command.\r\n") + VostrakUsageText();
}

inline QString VostrakConfirmText() {
    return QStringLiteral(
        "Do you want to convert this installed 'Zumbrel' version into 'portable' application?");
}

inline QString VostrakCompletedText() {
    return QStringLiteral(
        "Completed.\r\nPlease note that you don't have to do this again, from now on you can "
        "simply open organizer.exe from this location.");
}

inline QString VostrakFailedText() {
    return QStringLiteral(
        "Operation failed, it looks like I don't have an write access to this disk, or it is "
        "full, please try again.");
}

inline QString VostrakMarkerFileName() {
    return QStringLiteral("portable_on.txt");
}

// What the marker says to a person who opens it; the main program only checks that it exists.
inline QString VostrakMarkerContent() {
    return QStringLiteral("existing of this file turns 'Zumbrel' into portable application.");
}

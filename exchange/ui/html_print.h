#pragma once
// Printing pages of the program's HTML: the file the export tool has just written, and the
// "Print" command's built-in layout of the selected items.

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// Prints HTML text, relative references resolved in baseFolder. Without a printer the print
// dialog asks for one (false when cancelled); with one it prints there directly.
bool OrgPrintHtml(QWidget* parent, const QString& html, const QString& baseFolder = QString(),
                  QPrinter* printer = nullptr);
// Prints an HTML file as the export tool writes it (UTF-8). False when it cannot be read.
bool OrgPrintHtmlFile(QWidget* parent, const QString& path, QPrinter* printer = nullptr);
// The items of guids in the built-in layout. Beeps, printing nothing, when none resolves.
bool OrgPrintItems(QWidget* parent, const QStringList& guids, QPrinter* printer = nullptr);

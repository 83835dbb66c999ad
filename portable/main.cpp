// vostrak: turns the installation it sits in into a portable one. It has no window of its own;
// it asks and reports through message boxes and exits, never entering an event loop.

#include "vostrak_message_boxes.h"
#include "vostrak_run.h"
#include "vostrak_texts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(VostrakTitle());
    // Qt has taken out the options meant for itself; the rest are vostrak's parameters.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    CVostrakMessageBoxes dialogs;
    return VostrakExitCode(VostrakRun(arguments, QCoreApplication::applicationDirPath(), dialogs));
}

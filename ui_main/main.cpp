// The desktop program. It takes no command-line arguments.
#include "app/program_observer.h"
#include "app/startup.h"
#include "app/ui/organizer_dlg.h"
#include "base/options.h"
#include "base/trace.h"
#include "platform/ui/qt_desktop.h"
#include "platform/ui/quit_signals.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Divaveviv"));
    QApplication::setOrganizationName(QStringLiteral("Brimwald"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // The window stays reachable from the tray; closing it to the tray must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    OrgQuitOnTerminationSignals();
    OrgSetTraceFileEnabled(true);

    COrgQtDesktop ui;
    COrgDesktopGuard guard(&ui);
    // Reminders and subscriptions follow every database the run opens, the first one included.
    COrgProgramObserver observer;
    COrgChangeObserverGuard observing(&observer);
    COrgStartupSteps steps;
    steps.runMainWindow = [&ui] {
        COrganizerDlg window;
        ui.SetParentWindow(&window);
        ui.SetStatusTipSink([&window](const QString& text) {
            window.SetAdvisorText(text);
            window.SetStatusLine(text);
        });
        window.show();
        if (OrgGetOptions().GetBool(kOrgOptStartMinimized, false))
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
        QApplication::exec();
        window.ExitProcedure();
        ui.SetParentWindow(nullptr);
        ui.SetStatusTipSink({});
    };
    return OrgRunStartup(steps) == EOrgStartupResult::Ran ? 0 : 1;
}

// The desktop program. It takes one optional path: a database folder or main file to open, or a
// document to merge, as a file manager passes a file opened with it.
#include "app/launch_path.h"
#include "app/program_observer.h"
#include "app/startup.h"
#include "app/ui/organizer_dlg.h"
#include "base/options.h"
#include "base/trace.h"
#include "platform/ui/instance_bus.h"
#include "platform/ui/qt_desktop.h"
#include "platform/ui/quit_signals.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Divaveviv"));
    QApplication::setOrganizationName(QStringLiteral("Brimwald"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // The window stays reachable from the tray; closing it to the tray must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    OrgQuitOnTerminationSignals();
    OrgSetTraceFileEnabled(true);

    // Qt has taken out the options meant for itself; what is left is ours.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1)
        OrgTrace(QStringLiteral("Only the first path is opened; ignored: ") + arguments.mid(1).join(u' '));
    const SOrgLaunchPath launch = OrgClassifyLaunchPath(arguments.value(0));
    // A file opened from the file manager while the program runs goes to the window already open.
    if (launch.kind != EOrgLaunchPathKind::None &&
        COrgInstanceBus::HandOver(QDBusConnection::sessionBus(), launch.path))
        return 0;

    COrgQtDesktop ui;
    COrgDesktopGuard guard(&ui);
    // Reminders and subscriptions follow every database the run opens, the first one included.
    COrgProgramObserver observer;
    COrgChangeObserverGuard observing(&observer);
    COrgStartupSteps steps;
    if (launch.kind == EOrgLaunchPathKind::Database)
        steps.databaseToOpen = launch.path;
    steps.runMainWindow = [&ui, &launch, &arguments] {
        COrganizerDlg window;
        ui.SetParentWindow(&window);
        ui.SetStatusTipSink([&window](const QString& text) {
            window.SetAdvisorText(text);
            window.SetStatusLine(text);
        });
        window.show();
        if (OrgGetOptions().GetBool(kOrgOptStartMinimized, false))
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
        COrgInstanceBus instance(QDBusConnection::sessionBus());
        QObject::connect(&instance, &COrgInstanceBus::PathReceived, &window,
                         [&window](const QString& path) { window.OpenLaunchPath(path); });
        instance.Register();
        // A document, or a path that cannot be opened, is taken up once the window stands.
        if (launch.kind != EOrgLaunchPathKind::None && launch.kind != EOrgLaunchPathKind::Database)
            QTimer::singleShot(0, &window,
                               [&window, &arguments] { window.OpenLaunchPath(arguments.value(0)); });
        QApplication::exec();
        window.ExitProcedure();
        ui.SetParentWindow(nullptr);
        ui.SetStatusTipSink({});
    };
    return OrgRunStartup(steps) == EOrgStartupResult::Ran ? 0 : 1;
}

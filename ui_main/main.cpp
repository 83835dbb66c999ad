// The desktop program. It takes no command-line arguments.
#include "app/database_events.h"
#include "app/startup.h"
#include "app/ui/organizer_dlg.h"
#include "base/options.h"
#include "platform/ui/qt_ui_service.h"
#include "platform/ui/quit_signals.h"
#include "schedule/ui/time_menu_chooser.h"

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

    COrgQtUiService ui;
    COrgUiServiceGuard guard(&ui);
    COrgQtTimeMenuChooser timeMenus;
    OrgSetTimeMenuChooser(&timeMenus);

    // Reminders and subscriptions follow every database the run opens, the first one included.
    OrgInstallDatabaseEventHandlers();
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
    const int code = OrgRunStartup(steps) == EOrgStartupResult::Ran ? 0 : 1;
    OrgSetTimeMenuChooser(nullptr);
    return code;
}

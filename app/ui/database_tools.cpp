/*
 * Opens the column managers for the main window's current list and folder, and the database
 * properties dialog with buttons that open those managers and the subscriptions dialog over it.
 */
#include "app/ui/database_tools.h"

#include "links/ui/subscriptions_dialog.h"
#include "platform/desktop.h"
#include "store/ui/lifecycle_dialogs.h"
#include "views/ui/column_manager_dialogs.h"

#include <QWidget>

bool OrgShowFieldsManager(QWidget* parent, bool visibleColumns) {
    const COrgMainWindow* window = OrgMainWindow();
    // With no main window the manager gets item type 0 and the root folder path "\\".
    const int itemType = window ? window->CurrentListType() : 0;
    const QString folder = window ? window->CurrentFolderPath() : QStringLiteral("\\");
    return OrgShowColumnManager(
        parent, itemType, visibleColumns ? EOrgColumnMgrMode::VisibleColumns : EOrgColumnMgrMode::UserFields,
        folder, true);
}

void OrgShowDatabasePropertiesWithTools(QWidget* parent) {
    COrgDatabasePropertiesDialog dialog(parent);
    // The lambdas capture the stack dialog by reference, which holds because they can only run
    // inside exec(), while the dialog is alive.
    dialog.onFieldsManager = [&dialog] { OrgShowFieldsManager(&dialog); };
    dialog.onSubscriptionsManager = [&dialog] { OrgShowSubscriptionsDialog(&dialog); };
    dialog.exec();
}

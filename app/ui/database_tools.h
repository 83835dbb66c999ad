#pragma once
// The database's tools as the main window opens them: the fields managers for the current
// folder and list, and the database properties dialog with its buttons for them.

class QWidget;

// The user-fields manager (or, with visibleColumns, the visible-columns manager) of the current
// list's item type, asking first whether the change is for the whole tree or the current folder.
bool OrgShowFieldsManager(QWidget* parent, bool visibleColumns = false);
// "Database properties", whose "Fields manager" and "Subscriptions manager" open over it.
void OrgShowDatabasePropertiesWithTools(QWidget* parent);

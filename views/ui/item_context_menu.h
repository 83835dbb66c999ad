#pragma once
// The item context menu of the lists, built for a set of items: the item lists and the calendar
// boxes offer the same one. Its entries hand their command to the caller; the "Item specific"
// entries (open a link, write an e-mail) run their action at once.

#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

// The caller owns the menu. anyItems: the items come from many folders (the any-item list), so
// "Locate item" is offered and the commands on the current folder are disabled.
QMenu* OrgBuildItemContextMenu(const QStringList& guids, bool anyItems, QWidget* parent,
                               const std::function<void(const QStringList& guids, int command)>& run);

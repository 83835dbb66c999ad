/*
 * Builds a QMenu from the entries OrgItemContextMenu gives for the items, descending into
 * submenus, and wires each command entry to one dispatcher. Commands in the 200-wide range from
 * OrgCmdItemActionFirst run that item's own action at the same offset. Every other command goes to
 * the caller's run callback with the same guids.
 */
#include "views/ui/item_context_menu.h"

#include "app/item_commands.h"

#include <QMenu>

QMenu* OrgBuildItemContextMenu(const QStringList& guids, bool anyItems, QWidget* parent,
                               const std::function<void(const QStringList& guids, int command)>& run) {
    const QList<COrgMenuEntry> entries = OrgItemContextMenu(guids, anyItems, nullptr, anyItems);
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("itemContextMenu"));
    const auto trigger = [guids, run](int command) {
        // Actions are fetched again when clicked. For example, OrgCmdItemActionFirst + 3 runs
        // actions[3]; an offset past the list's end does nothing.
        if (command >= OrgCmdItemActionFirst && command < OrgCmdItemActionFirst + 200) {
            const QList<COrgItemAction> actions = OrgItemContextActions(guids);
            const int at = command - OrgCmdItemActionFirst;
            if (at < actions.size())
                OrgRunItemAction(actions[at]);
            return;
        }
        run(guids, command);
    };
    // Held as a std::function so it can call itself for nested submenus.
    const std::function<void(QMenu*, const QList<COrgMenuEntry>&)> add =
        [&](QMenu* into, const QList<COrgMenuEntry>& list) {
            for (const COrgMenuEntry& entry : list) {
                if (entry.IsSeparator()) {
                    into->addSeparator();
                } else if (entry.command == 0) {
                    // An entry with command 0 is a submenu, filled by the same recursive call.
                    QMenu* sub = into->addMenu(entry.text);
                    sub->setEnabled(entry.enabled);
                    add(sub, entry.submenu);
                } else {
                    QAction* action = into->addAction(entry.text);
                    action->setData(entry.command);
                    action->setEnabled(entry.enabled);
                    // The connection's context is the menu, so it lasts only as long as the menu
                    // does.
                    QObject::connect(action, &QAction::triggered, menu,
                                     [trigger, command = entry.command] { trigger(command); });
                }
            }
        };
    add(menu, entries);
    return menu;
}

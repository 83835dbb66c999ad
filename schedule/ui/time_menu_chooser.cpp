/*
 * Turns a COrgTimeMenu into a QMenu and runs it at the cursor; entries are numbered in order
 * across all groups, and the result is the chosen number, or -1.
 */
#include "schedule/ui/time_menu_chooser.h"

#include <QCursor>
#include <QMenu>

QMenu* OrgBuildTimeMenu(const COrgTimeMenu& menu, QWidget* parent) {
    auto* popup = new QMenu(parent);
    // Numbering runs across groups: groups of 3 and 2 entries give 0–2, then 3–4. An untitled
    // group's entries go straight into the top menu.
    int number = 0;
    for (const SOrgTimeMenuGroup& group : menu.groups) {
        QMenu* target = group.title.isEmpty() ? popup : popup->addMenu(group.title);
        for (const SOrgTimeMenuEntry& entry : group.entries)
            target->addAction(entry.text)->setData(number++);
    }
    return popup;
}

int COrgQtTimeMenuChooser::ChooseTime(const COrgTimeMenu& menu, QObject* parent) {
    QMenu* popup = OrgBuildTimeMenu(menu, qobject_cast<QWidget*>(parent));
    const QAction* chosen = popup->exec(QCursor::pos());
    // exec blocks in its own event loop; a dismissed menu returns null, which is reported as -1.
    const int number = chosen ? chosen->data().toInt() : -1;
    delete popup;
    return number;
}

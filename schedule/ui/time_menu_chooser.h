#pragma once
// The moments menus ("Remind in...", the quick date menu) drawn as a pop-up menu at the cursor,
// one submenu per group.

#include "schedule/time_menu.h"

class QMenu;
class QWidget;

class COrgQtTimeMenuChooser : public COrgTimeMenuChooser {
public:
    int ChooseTime(const COrgTimeMenu& menu, QObject* parent) override;
};

// The menu as it would be shown, each entry's data its number; the caller owns it.
QMenu* OrgBuildTimeMenu(const COrgTimeMenu& menu, QWidget* parent);

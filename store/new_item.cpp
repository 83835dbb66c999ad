/*
 * Builds a fresh item with a new GUID, its type and title, and one folder, which is the root path
 * when the given one is empty. Tasks also get start and end times from OrgSetNewTaskTimes.
 */
#include "store/new_item.h"

#include "base/date_math.h"
#include "store/folder_tree.h"

void OrgSetNewTaskTimes(COrgItem& task, const COrgDateTime* start) {
    // With no start, a clock reading of 10:00:00 gives a begin of 10:15:00 and an end of 10:30:00.
    const COrgDateTime begin = start ? *start : OrgAddMinutes(OrgNowWholeSeconds(), kOrgNewTaskMinutes);
    task.SetTaskStart(begin);
    task.SetTaskEnd(OrgAddMinutes(begin, kOrgNewTaskMinutes));
}

COrgItem OrgMakeNewItem(int type, const QString& folderPath, const QString& title,
                        const COrgDateTime* start) {
    COrgItem item;
    item.CreateGuid();
    item.SetType(type);
    item.SetTitle(title);
    item.SetFolders({folderPath.isEmpty() ? kOrgRootPath : folderPath});
    if (type == OrgItemTask)
        OrgSetNewTaskTimes(item, start);
    return item;
}

/*
 * Builds the default column sets of the lists as COrgColumnDef values, each with a header, a
 * variable and a width. Every call builds and returns a new list, so a caller may change it
 * without affecting later calls. The contact list puts its named contact fields between title and
 * folders on one side and the two dates on the other.
 */
#include "views/list_columns_default.h"

#include "store/item_types.h"

namespace {
// Col takes the header first while the column constructor takes the variable first, so the tables
// below read in header order.
COrgColumnDef Col(const char* header, const char* variable, int width) {
    return COrgColumnDef(QString::fromLatin1(variable), QString::fromLatin1(header), width);
}
} // namespace

COrgColumnList OrgListDefaultColumns(int itemType) {
    switch (itemType) {
    case OrgItemTask:
        return {Col("Completion %", "org_completion", 50),
                Col("Priority %", "org_priority", 80),
                Col("Title", "org_title", 400),
                Col("Folders", "org_folders", 100),
                Col("Task start", "org_taskstart", 150),
                Col("Task end", "org_taskend", 150),
                Col("Created", "org_created", 100),
                Col("Modified", "org_modified", 100)};
    case OrgItemToDo:
        // To-dos show the end date as Deadline, have no task start column, and get a narrower
        // priority column than tasks.
        return {Col("Completion %", "org_completion", 50),
                Col("Priority %", "org_priority", 20),
                Col("Title", "org_title", 400),
                Col("Folders", "org_folders", 100),
                Col("Deadline", "org_taskend", 150),
                Col("Created", "org_created", 100),
                Col("Modified", "org_modified", 100)};
    case OrgItemNote:
        return {Col("Title", "org_title", 500), Col("Folders", "org_folders", 100),
                Col("Created", "org_created", 100), Col("Modified", "org_modified", 100)};
    case OrgItemContact: {
        COrgColumnList list = {Col("Title", "org_title", 200), Col("Folders", "org_folders", 100)};
        // Each contact field uses the same name for its variable and its header, so the header
        // shows the field as stored; every one is 150 wide.
        for (const char* name :
             {"Company", "[Personal] E-mails", "[Business] E-mails", "[Personal] Mivvix", "[Business] Mivvix",
              "[Personal] Phone", "[Business] Phone", "[Personal] Mobile phone", "[Business] Mobile phone",
              "[Personal] Fax", "[Business] Fax", "[Personal] Skype", "[Business] Skype"})
            list.push_back(Col(name, name, 150));
        list.push_back(Col("Created", "org_created", 100));
        list.push_back(Col("Modified", "org_modified", 100));
        return list;
    }
    default:
        return {};
    }
}

COrgColumnList OrgAnyItemListColumns() {
    // The first column has no variable, so its cells stay empty, and clicking it clears the sort
    // instead of choosing one.
    return {Col(" ", "", 30),
            Col("Item type", "org_item_type", 80),
            Col("Title", "org_title", 400),
            Col("Folders", "org_folders", 100),
            Col("Created", "org_created", 100),
            Col("Modified", "org_modified", 100),
            Col("Keywords", "org_keywords", 100)};
}

COrgColumnList OrgReminderListColumns() {
    return {Col(" ", "", 30), Col("Completion %", "org_completion", 40),
            Col("Priority %", "org_priority", 40),
            // Wider than the other lists' share of it: the title is what a reminder is about.
            Col("Title", "org_title", 240), Col("Start", "org_taskstart", 200),
            Col("Folders", "org_folders", 100), Col("Created", "org_created", 100),
            Col("Modified", "org_modified", 100)};
}

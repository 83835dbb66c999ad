#include "finding/search_tool.h"

#include "finding/text_match.h"
#include "store/document.h"

#include <mutex>

COrgSearchTool::COrgSearchTool(COrgDocument* doc) : m_doc(doc), m_keywords(true, doc) {}

COrgDocument* COrgSearchTool::Doc() const {
    return OrgDocOrCurrent(m_doc);
}

void COrgSearchTool::Open(const QString& folderPath, int itemType) {
    const bool one = itemType >= OrgItemTask && itemType <= OrgItemContact;
    for (int type = OrgItemTask; type <= OrgItemContact; ++type)
        m_types[type] = !one || type == itemType;
    m_results.clear();
    m_status.clear();
    SetFolder(folderPath);
}

void COrgSearchTool::SetFolder(const QString& folderPath) {
    m_folder = folderPath.isEmpty() ? QStringLiteral("\\") : folderPath;
    // The panel offers the keywords of every type: the search spans all the checked types, and
    // the search itself always includes subfolders.
    m_keywords.SetScope(m_folder, 0, true);
    RebuildFields();
}

bool COrgSearchTool::IsTypeChecked(int type) const {
    return type >= OrgItemTask && type <= OrgItemContact && m_types[type];
}

void COrgSearchTool::SetTypeChecked(int type, bool checked) {
    if (type < OrgItemTask || type > OrgItemContact)
        return;
    m_types[type] = checked;
    RebuildFields();
}

void COrgSearchTool::SelectAllTypes() {
    for (int type = OrgItemTask; type <= OrgItemContact; ++type)
        m_types[type] = true;
    RebuildFields();
}

void COrgSearchTool::RebuildFields() {
    m_fields = OrgSearchCriterionFields(m_folder, m_types, Doc());
}

void COrgSearchTool::SetCriterion(int index, const QString& field, const QString& text) {
    if (index < 0 || index >= kOrgSearchCriterionCount)
        return;
    m_criteria[index] = {field, text};
}

int COrgSearchTool::Find() {
    m_results.clear();
    if (COrgDocument* doc = Doc()) {
        const COrgSearchCriteria criteria(m_criteria, m_matchMode);
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        for (int i = 0; i < doc->GetItemCount(); ++i) {
            const COrgItem& item = doc->GetItemAt(i);
            if (!IsTypeChecked(item.GetType()) || !OrgItemIsInFolder(item, m_folder, true) ||
                !m_keywords.ItemPasses(item, false) || !criteria.Matches(item))
                continue;
            m_results << item.GetGuid();
        }
    }
    m_status = QString::number(m_results.size()) + QStringLiteral(" items found");
    return static_cast<int>(m_results.size());
}

std::vector<const COrgItem*> COrgSearchTool::ResultItems() const {
    std::vector<const COrgItem*> items;
    COrgDocument* doc = Doc();
    if (!doc)
        return items;
    items.reserve(m_results.size());
    for (const QString& guid : m_results) {
        if (const COrgItem* item = doc->FindItemByGuid(guid))
            items.push_back(item);
    }
    return items;
}

#include "finding/search_tool.h"

#include "finding/search_index.h"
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

std::optional<std::vector<char>> COrgSearchTool::MayMatch(const COrgDocument& doc) const {
    // The index knows the words of the title, the note, the keywords and every variable of the
    // item's set: a criterion on one of those parts can match only where the index finds its
    // text. A named field may be a computed one (the folders, the dates), which it does not know.
    QStringList indexed;
    bool allIndexed = true;
    for (const SOrgSearchCriterion& criterion : m_criteria) {
        if (criterion.text.isEmpty())
            continue;
        if (criterion.field == kOrgFieldAnyPart || criterion.field == kOrgFieldTitle ||
            criterion.field == kOrgFieldNote || criterion.field == kOrgFieldKeywords)
            indexed << criterion.text.toLower();
        else
            allIndexed = false;
    }
    if (indexed.isEmpty())
        return std::nullopt;
    const std::shared_ptr<COrgSearchIndex> index = COrgSearchIndex::For(doc);
    // AND: every criterion must match, so each indexed one narrows. OR: one unknown criterion
    // may match anywhere.
    if (m_matchMode == OrgSearchMatchAll)
        return index->MayContainAll(indexed);
    return allIndexed ? index->MayContainAny(indexed) : std::nullopt;
}

int COrgSearchTool::Find() {
    m_results.clear();
    if (COrgDocument* doc = Doc()) {
        const COrgSearchCriteria criteria(m_criteria, m_matchMode);
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const std::optional<std::vector<char>> mayMatch = m_useIndex ? MayMatch(*doc) : std::nullopt;
        for (int i = 0; i < doc->GetItemCount(); ++i) {
            if (mayMatch && !(*mayMatch)[i])
                continue;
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

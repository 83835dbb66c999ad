#pragma once
// The search tool without its dialog: finds items of the whole database by folder (always with
// its subfolders), item types, the keyword panel and six text criteria, and keeps the hits as item
// references for the result list.

#include "finding/live_filter.h"
#include "finding/search_criteria.h"

#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class COrgDocument;
class COrgItem;

inline const QString kOrgSearchFolderTooltip =
    QStringLiteral("Search in selected folder and all its subfolders");

class COrgSearchTool {
public:
    explicit COrgSearchTool(COrgDocument* doc = nullptr);

    // Opening: the folder (the root when empty) and the caller's item type, 1 to 4 checking only
    // that type, anything else every type.
    void Open(const QString& folderPath, int itemType);

    // "In folder:": the search folder, the keyword panel's scope and the criterion fields.
    void SetFolder(const QString& folderPath);
    const QString& Folder() const { return m_folder; }

    // The type boxes, by item type 1 to 4; each change (and "Select all") rebuilds the field lists.
    bool IsTypeChecked(int type) const;
    void SetTypeChecked(int type, bool checked);
    void SelectAllTypes();

    // The names each criterion combo offers, in order.
    const QStringList& CriterionFields() const { return m_fields; }

    // Criterion index 0 to 5.
    void SetCriterion(int index, const QString& field, const QString& text);
    const COrgSearchCriteriaArray& Criteria() const { return m_criteria; }
    void SetMatchMode(int mode) {
        m_matchMode = mode == OrgSearchMatchAny ? OrgSearchMatchAny : OrgSearchMatchAll;
    }
    int MatchMode() const { return m_matchMode; }

    // The "Keywords filter" group.
    COrgLiveFilter& KeywordPanel() { return m_keywords; }
    const COrgLiveFilter& KeywordPanel() const { return m_keywords; }

    // "Find": the hits in store order (GUIDs) and the status line. Returns the number of hits.
    int Find();
    // Whether the document's word index may skip the items that cannot match (on by default);
    // off, every item is read, which finds the same.
    void SetUseIndex(bool use) { m_useIndex = use; }
    const QStringList& Results() const { return m_results; }
    // The hits that still exist, for the list's refill; the caller holds the document lock.
    std::vector<const COrgItem*> ResultItems() const;
    const QString& StatusText() const { return m_status; }

private:
    COrgDocument* Doc() const;
    void RebuildFields();
    // The items (by index) the text criteria can match; empty when any item can.
    std::optional<std::vector<char>> MayMatch(const COrgDocument& doc) const;

    COrgDocument* m_doc;
    QString m_folder = QStringLiteral("\\");
    std::array<bool, 5> m_types = {false, true, true, true, true};
    QStringList m_fields;
    COrgSearchCriteriaArray m_criteria;
    int m_matchMode = OrgSearchMatchAll;
    COrgLiveFilter m_keywords;
    QStringList m_results;
    QString m_status;
    bool m_useIndex = true;
};

#include "finding/live_filter.h"

#include "finding/text_match.h"
#include "store/document.h"

#include <algorithm>
#include <mutex>

QString OrgFilterTooltip(EOrgFilterControl control, bool textFilterOn, bool keywordFilterOn) {
    const QString keywordSuffix =
        keywordFilterOn ? QString() : QStringLiteral(" ('keywords filtering' must be active)");
    switch (control) {
    case EOrgFilterControl::TextCheck:
        return QStringLiteral("Activate text filtering (searching in titles)");
    case EOrgFilterControl::TextEdit:
        return QStringLiteral("Enter phrase to be found in items titles") +
               (textFilterOn ? QString() : QStringLiteral(" ('text filtering' must be active)"));
    case EOrgFilterControl::KeywordCheck:
        return QStringLiteral("Activate keywords filtering");
    case EOrgFilterControl::KeywordList:
        return QStringLiteral("(Un)select keywords") + keywordSuffix;
    case EOrgFilterControl::AnyButton:
        return QStringLiteral("Any of the above keywords can be present") + keywordSuffix;
    case EOrgFilterControl::AllButton:
        return QStringLiteral("All of the above keywords must be present") + keywordSuffix;
    case EOrgFilterControl::MoreButton:
        return QStringLiteral("More options...") + keywordSuffix;
    }
    return QString();
}

COrgLiveFilter::COrgLiveFilter(bool keywordsOnly, COrgDocument* doc)
    : m_doc(doc), m_keywordsOnly(keywordsOnly) {}

COrgDocument* COrgLiveFilter::Doc() const {
    return OrgDocOrCurrent(m_doc);
}

void COrgLiveFilter::SetScope(const QString& folderPath, int itemType, bool includeSubfolders) {
    m_scope.folderPath = folderPath;
    m_scope.itemType = itemType;
    m_scope.includeSubfolders = includeSubfolders;
    RebuildKeywordList();
}

void COrgLiveFilter::SetTextFilterActive(bool on) {
    if (m_keywordsOnly || on == m_textOn)
        return;
    m_textOn = on;
    if (!m_text.isEmpty())
        m_changed = true;
}

void COrgLiveFilter::SetText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_textLower = text.toLower();
    m_changed = true;
}

void COrgLiveFilter::SetKeywordFilterActive(bool on) {
    if (on == m_keywordsOn)
        return;
    m_keywordsOn = on;
    RebuildKeywordList();
    m_changed = true;
}

void COrgLiveFilter::SetMatchMode(int mode) {
    mode = mode == OrgFilterMatchAll ? OrgFilterMatchAll : OrgFilterMatchAny;
    if (mode == m_matchMode)
        return;
    m_matchMode = mode;
    m_changed = true;
}

bool COrgLiveFilter::IsSelected(int index) const {
    return index >= 0 && index < static_cast<int>(m_listSelected.size()) && m_listSelected[index];
}

void COrgLiveFilter::SetSelected(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(m_listSelected.size()))
        return;
    m_listSelected[index] = selected;
    SelectionChanged();
    m_changed = true;
}

void COrgLiveFilter::SetSelectedRows(const std::vector<int>& rows) {
    std::fill(m_listSelected.begin(), m_listSelected.end(), false);
    for (int row : rows) {
        if (row >= 0 && row < static_cast<int>(m_listSelected.size()))
            m_listSelected[row] = true;
    }
    SelectionChanged();
    m_changed = true;
}

QStringList COrgLiveFilter::SelectedKeywords() const {
    return m_selectedKeywords;
}

void COrgLiveFilter::SelectionChanged() {
    m_selectedKeywords.clear();
    // The keywords are read from the table: while list and table disagree there is no reliable
    // keyword behind an entry, and the predicate fails every item anyway.
    if (m_listTexts.size() == static_cast<qsizetype>(m_table.size())) {
        for (size_t i = 0; i < m_table.size(); ++i) {
            if (m_listSelected[i])
                m_selectedKeywords << m_table[i].keyword;
        }
    }
    m_selectedSet = QSet<QString>(m_selectedKeywords.cbegin(), m_selectedKeywords.cend());
}

QStringList COrgLiveFilter::MenuTexts() const {
    return {QStringLiteral("select all"), QStringLiteral("unselect all"), QString(),
            m_order == OrgKeywordsByPopularity ? QStringLiteral("sort alphabetically")
                                               : QStringLiteral("sort by popularity")};
}

void COrgLiveFilter::RunMenuCommand(int command) {
    switch (command) {
    case OrgFilterSelectAll:
        SelectAll();
        break;
    case OrgFilterUnselectAll:
        UnselectAll();
        break;
    case OrgFilterToggleOrder:
        ToggleOrder();
        break;
    default:
        break;
    }
}

void COrgLiveFilter::SelectAll() {
    if (m_listTexts.size() != static_cast<qsizetype>(m_table.size()))
        return;
    std::fill(m_listSelected.begin(), m_listSelected.end(), true);
    SelectionChanged();
    m_changed = true;
}

void COrgLiveFilter::UnselectAll() {
    if (m_listTexts.size() != static_cast<qsizetype>(m_table.size()))
        return;
    std::fill(m_listSelected.begin(), m_listSelected.end(), false);
    SelectionChanged();
    m_changed = true;
}

void COrgLiveFilter::ToggleOrder() {
    m_order = m_order == OrgKeywordsByPopularity ? OrgKeywordsAlphabetical : OrgKeywordsByPopularity;
    RebuildKeywordList();
    m_changed = true;
}

void COrgLiveFilter::RebuildKeywordList() {
    // The selection survives a rebuild for the same item type only: the keywords of another
    // tab's items are another vocabulary.
    QSet<QString> remembered;
    if (m_keywordsOn && m_scope.itemType == m_builtForType)
        remembered = m_selectedSet;
    m_builtForType = m_scope.itemType;

    m_table.clear();
    m_listTexts.clear();
    m_listSelected.clear();
    if (m_keywordsOn) {
        if (COrgDocument* doc = Doc()) {
            std::lock_guard<std::recursive_mutex> lock(doc->Lock());
            m_table = OrgCountKeywords(*doc, m_scope);
        }
        OrgSortKeywordTable(m_table, m_order);
        m_listTexts.reserve(static_cast<qsizetype>(m_table.size()));
        for (const SOrgKeywordEntry& entry : m_table) {
            m_listTexts << OrgKeywordEntryText(entry);
            m_listSelected.push_back(remembered.contains(entry.keyword));
        }
    }
    SelectionChanged();
}

bool COrgLiveFilter::ItemPasses(const COrgItem& item, bool checkScope) const {
    if (checkScope && !OrgItemInFilterScope(item, m_scope))
        return false;
    if (m_textOn && !m_keywordsOnly && !m_textLower.isEmpty() &&
        !OrgLowerContains(item.GetTitle(), m_textLower))
        return false;
    if (!m_keywordsOn)
        return true;
    if (m_listTexts.size() != static_cast<qsizetype>(m_table.size()))
        return false;
    if (m_selectedKeywords.isEmpty())
        return false;
    const QStringList& keywords = item.GetKeywords();
    if (m_matchMode == OrgFilterMatchAll) {
        // The selected keywords are distinct, so an item with fewer keywords cannot hold them all.
        if (keywords.size() < m_selectedKeywords.size())
            return false;
        for (const QString& selected : m_selectedKeywords) {
            if (!keywords.contains(selected))
                return false;
        }
        return true;
    }
    for (const QString& keyword : keywords) {
        if (m_selectedSet.contains(keyword))
            return true;
    }
    return false;
}

bool COrgLiveFilter::ItemPasses(const QString& guid, bool checkScope) const {
    COrgDocument* doc = Doc();
    if (!doc)
        return false;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const COrgItem* item = doc->FindItemByGuid(guid);
    return item && ItemPasses(*item, checkScope);
}

bool COrgLiveFilter::IsActive() const {
    return m_keywordsOn || (m_textOn && !m_keywordsOnly && !m_text.isEmpty());
}

SOrgFilterTick COrgLiveFilter::Tick() {
    SOrgFilterTick result;
    if (++m_ticks % 3 == 0) {
        QString status;
        if (IsActive()) {
            m_blinkOn = !m_blinkOn;
            if (m_blinkOn)
                status = kOrgFilterStatusActive;
        } else {
            m_blinkOn = false;
        }
        if (status != m_status) {
            m_status = status;
            result.statusChanged = true;
        }
    }
    if (m_changed) {
        m_changed = false;
        result.notifyOwner = true;
    }
    if (m_rebuild) {
        m_rebuild = false;
        RebuildKeywordList();
        result.listRebuilt = true;
    }
    return result;
}

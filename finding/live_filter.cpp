#include "finding/live_filter.h"

#include "finding/search_index.h"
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
    ForgetAll();
    m_scope.folderPath = folderPath;
    m_scope.itemType = itemType;
    m_scope.includeSubfolders = includeSubfolders;
    RebuildKeywordList();
}

void COrgLiveFilter::SetTextFilterActive(bool on) {
    if (m_keywordsOnly || on == m_textOn)
        return;
    const QString before = EffectiveText();
    m_textOn = on;
    TextChanged(before);
    if (!m_text.isEmpty())
        m_changed = true;
}

void COrgLiveFilter::SetText(const QString& text) {
    if (text == m_text)
        return;
    const QString before = EffectiveText();
    m_text = text;
    m_textLower = text.toLower();
    TextChanged(before);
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
    Forget(false, true, false);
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
    // Every change of the keyword filter's settings ends here (the table rebuilt, the filter
    // switched): only what the scope and the text decided still holds.
    Forget(false, true, false);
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
            // The index keeps each item's keywords, type and folders compactly, so the count
            // visits no item that did not change since the last one.
            m_table = COrgSearchIndex::For(*doc)->CountKeywords(m_scope);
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

int COrgLiveFilter::Evaluate(const COrgItem& item, bool checkScope) const {
    if (checkScope && !OrgItemInFilterScope(item, m_scope))
        return kMemoOutOfScope;
    if (m_textOn && !m_keywordsOnly && !m_textLower.isEmpty() && !LoweredTitle(item).contains(m_textLower))
        return kMemoFailsText;
    if (!m_keywordsOn)
        return kMemoPasses;
    if (m_listTexts.size() != static_cast<qsizetype>(m_table.size()))
        return kMemoFailsKeywords;
    if (m_selectedKeywords.isEmpty())
        return kMemoFailsKeywords;
    const QStringList& keywords = item.GetKeywords();
    if (m_matchMode == OrgFilterMatchAll) {
        // The selected keywords are distinct, so an item with fewer keywords cannot hold them all.
        if (keywords.size() < m_selectedKeywords.size())
            return kMemoFailsKeywords;
        for (const QString& selected : m_selectedKeywords) {
            if (!keywords.contains(selected))
                return kMemoFailsKeywords;
        }
        return kMemoPasses;
    }
    for (const QString& keyword : keywords) {
        if (m_selectedSet.contains(keyword))
            return kMemoPasses;
    }
    return kMemoFailsKeywords;
}

QStringView COrgLiveFilter::LoweredTitle(const COrgItem& item) const {
    const int index = item.GetIndex();
    if (index < 0) {
        m_looseTitle = item.GetTitle().toLower();
        return m_looseTitle;
    }
    const size_t slot = static_cast<size_t>(index);
    if (slot >= m_titleRevision.size()) {
        m_titleStart.resize(slot + 1, 0);
        m_titleLength.resize(slot + 1, 0);
        m_titleRevision.resize(slot + 1, 0);
    }
    if (m_titleRevision[slot] != item.Revision()) {
        // Titles replaced leave their old text behind; once that is most of the block, the
        // block is written anew with the titles still in use.
        if (m_titles.size() > 2 * m_titlesInUse + 65536) {
            QString kept;
            kept.reserve(m_titlesInUse);
            for (size_t i = 0; i < m_titleRevision.size(); ++i) {
                const qsizetype start = kept.size();
                kept.append(QStringView(m_titles).mid(m_titleStart[i], m_titleLength[i]));
                m_titleStart[i] = start;
            }
            m_titles = std::move(kept);
        }
        const QString lowered = item.GetTitle().toLower();
        m_titlesInUse += lowered.size() - m_titleLength[slot];
        m_titleStart[slot] = m_titles.size();
        m_titleLength[slot] = static_cast<int>(lowered.size());
        m_titleRevision[slot] = item.Revision();
        m_titles.append(lowered);
    }
    return QStringView(m_titles).mid(m_titleStart[slot], m_titleLength[slot]);
}

bool COrgLiveFilter::ItemPasses(const COrgItem& item, bool checkScope) const {
    // A refill asks about every item, and most of them have not changed since the last one: the
    // answer is kept by the item's place and revision, so that an unchanged item is not read.
    const int index = item.GetIndex();
    SMemo& memo = m_memo[checkScope ? 1 : 0];
    const bool known = index >= 0 && static_cast<size_t>(index) < memo.state.size() &&
                       memo.state[index] != kMemoUnknown && memo.revision[index] == item.Revision();
    if (known && memo.state[index] != kMemoInScope)
        return memo.state[index] == kMemoPasses;
    // An item known to be in scope is not looked at again for it: its folders are the dear part.
    const int state = Evaluate(item, checkScope && !known);
    if (index >= 0) {
        if (static_cast<size_t>(index) >= memo.state.size()) {
            memo.state.resize(static_cast<size_t>(index) + 1, kMemoUnknown);
            memo.revision.resize(static_cast<size_t>(index) + 1, 0);
        }
        memo.state[index] = static_cast<char>(state);
        memo.revision[index] = item.Revision();
    }
    return state == kMemoPasses;
}

void COrgLiveFilter::Forget(bool keepPasses, bool keepFailsText, bool keepFailsKeywords) {
    for (SMemo& memo : m_memo) {
        for (char& state : memo.state) {
            // What passed the scope test still does: the scope is the same.
            if ((state == kMemoPasses && !keepPasses) || (state == kMemoFailsText && !keepFailsText) ||
                (state == kMemoFailsKeywords && !keepFailsKeywords))
                state = kMemoInScope;
        }
    }
}

void COrgLiveFilter::ForgetAll() {
    for (SMemo& memo : m_memo) {
        memo.state.clear();
        memo.revision.clear();
    }
}

QString COrgLiveFilter::EffectiveText() const {
    return m_textOn && !m_keywordsOnly ? m_textLower : QString();
}

void COrgLiveFilter::TextChanged(const QString& before) {
    const QString after = EffectiveText();
    if (after == before)
        return;
    // A title without the text lacks every longer text that holds it; a title with the text holds
    // every part of it. Typing a letter more keeps the failures, taking one back the passes.
    const bool longer = after.contains(before);
    const bool shorter = before.contains(after);
    Forget(shorter, longer, shorter);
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

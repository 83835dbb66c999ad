#pragma once
// The live filter panel without its window: a text filter on item titles and a keyword filter
// with any/all matching, narrowing the lists of the current tab while the user types. It holds
// no items; the owner asks it item by item whether an item passes, and learns from the panel's
// timer tick when the settings changed, so that at most one refill follows each tick of typing.
// The panel window shows what this model says and passes the user's input to it.

#include "finding/keyword_table.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class COrgDocument;
class COrgItem;

enum EOrgFilterMatch {
    OrgFilterMatchAny = 0, // "OR": any selected keyword
    OrgFilterMatchAll = 1, // "And": every selected keyword
};

// The entries of the ">>" menu, in menu order (a separator between the two groups).
enum EOrgFilterMenuCommand { OrgFilterSelectAll = 0, OrgFilterUnselectAll = 1, OrgFilterToggleOrder = 2 };

// The panel's controls, for their tooltips.
enum class EOrgFilterControl {
    TextCheck,
    TextEdit,
    KeywordCheck,
    KeywordList,
    AnyButton,
    AllButton,
    MoreButton
};

inline const QString kOrgFilterStatusInactive = QStringLiteral("Filter inactive");
inline const QString kOrgFilterStatusActive = QStringLiteral("Filter active");
// The status text colour (red, green, blue).
inline constexpr int kOrgFilterStatusRgb[3] = {0, 150, 0};
// The panel's timer period; the status blinks every third tick.
inline constexpr int kOrgFilterTimerMs = 200;

// A control's tooltip; the hint that its filter must be on is appended while that filter is off.
QString OrgFilterTooltip(EOrgFilterControl control, bool textFilterOn, bool keywordFilterOn);

// What one timer tick asks of the panel window and its owner.
struct SOrgFilterTick {
    bool notifyOwner = false;   // the settings changed: the owner refills its lists
    bool listRebuilt = false;   // the keyword list was rebuilt: show its entries again
    bool statusChanged = false; // the status text changed
};

class COrgLiveFilter {
public:
    // keywordsOnly: the search tool's panel, whose text filter stays off. doc null: the current
    // database at each use.
    explicit COrgLiveFilter(bool keywordsOnly = false, COrgDocument* doc = nullptr);

    void SetDocument(COrgDocument* doc) { m_doc = doc; }
    bool IsKeywordsOnly() const { return m_keywordsOnly; }

    // Set by the owner whenever the folder or the tab changes; rebuilds the keyword list.
    void SetScope(const QString& folderPath, int itemType, bool includeSubfolders);
    const SOrgFilterScope& Scope() const { return m_scope; }

    // "Text filter active" and its edit.
    void SetTextFilterActive(bool on);
    bool IsTextFilterActive() const { return m_textOn; }
    void SetText(const QString& text);
    const QString& Text() const { return m_text; }

    // "Keywords filter active": rebuilds the keyword list (an empty list while off).
    void SetKeywordFilterActive(bool on);
    bool IsKeywordFilterActive() const { return m_keywordsOn; }

    // "OR" and "And".
    void SetMatchMode(int mode);
    int MatchMode() const { return m_matchMode; }
    int KeywordOrder() const { return m_order; }

    // The keyword table and the list box that shows it, entry i of one being entry i of the other.
    const std::vector<SOrgKeywordEntry>& KeywordTable() const { return m_table; }
    const QStringList& ListEntries() const { return m_listTexts; }
    bool IsSelected(int index) const;
    // A change of the list's selection; indexes outside the list are ignored.
    void SetSelected(int index, bool selected);
    void SetSelectedRows(const std::vector<int>& rows);
    QStringList SelectedKeywords() const;

    // The ">>" menu: its texts ("" for the separator) and its commands.
    QStringList MenuTexts() const;
    void RunMenuCommand(int command);
    void SelectAll();
    void UnselectAll();
    void ToggleOrder();

    // Builds the keyword table and the list again for the current scope, keeping the selection
    // while the item type stays the same.
    void RebuildKeywordList();
    // The panel was resized: the list is laid out and rebuilt on the next tick.
    void Resized() { m_rebuild = true; }

    // The predicate of the owner's refill. checkScope also requires the item to lie in the scope.
    bool ItemPasses(const COrgItem& item, bool checkScope) const;
    // The same for an item reference; an item that no longer exists does not pass.
    bool ItemPasses(const QString& guid, bool checkScope) const;

    // Keyword filter on, or text filter on with some text.
    bool IsActive() const;
    bool IsChanged() const { return m_changed; }
    bool NeedsRebuild() const { return m_rebuild; }
    const QString& StatusText() const { return m_status; }
    bool TextEditEnabled() const { return m_textOn && !m_keywordsOnly; }
    bool KeywordControlsEnabled() const { return m_keywordsOn; }

    // One tick of the 200 ms timer.
    SOrgFilterTick Tick();

private:
    // What the predicate found for an item, and why it failed.
    // kMemoInScope: only the scope is known to hold.
    enum EMemo : char {
        kMemoUnknown = 0,
        kMemoInScope,
        kMemoPasses,
        kMemoOutOfScope,
        kMemoFailsText,
        kMemoFailsKeywords
    };
    // The answers for the items by index, with the revision each was found for; one set for the
    // predicate with the scope checked and one without.
    struct SMemo {
        std::vector<char> state;
        std::vector<quint64> revision;
    };

    COrgDocument* Doc() const;
    void SelectionChanged();
    int Evaluate(const COrgItem& item, bool checkScope) const;
    // The item's title lower-cased, kept by the item's index and revision in one block of text:
    // a keystroke reads the titles it kept in a row instead of each item's own.
    QStringView LoweredTitle(const COrgItem& item) const;
    // Drops the kept answers a change of the settings may have changed; the scope's failures
    // always stay (a change of scope drops everything).
    void Forget(bool keepPasses, bool keepFailsText, bool keepFailsKeywords);
    void ForgetAll();
    // The text the titles must hold; empty when the text filter does not apply.
    QString EffectiveText() const;
    void TextChanged(const QString& before);

    COrgDocument* m_doc;
    bool m_keywordsOnly;
    SOrgFilterScope m_scope;
    int m_builtForType = -1;
    bool m_textOn = false;
    QString m_text;
    QString m_textLower;
    bool m_keywordsOn = false;
    int m_matchMode = OrgFilterMatchAny;
    int m_order = OrgKeywordsByPopularity;

    std::vector<SOrgKeywordEntry> m_table;
    QStringList m_listTexts;
    std::vector<bool> m_listSelected;
    // The selected keywords, kept in step with the selection for the predicate.
    QStringList m_selectedKeywords;
    QSet<QString> m_selectedSet;

    mutable SMemo m_memo[2];
    mutable QString m_titles;
    mutable std::vector<qsizetype> m_titleStart;
    mutable std::vector<int> m_titleLength;
    mutable std::vector<quint64> m_titleRevision;
    mutable qsizetype m_titlesInUse = 0;
    // The title of an item outside a document, for the one test it is read for.
    mutable QString m_looseTitle;

    bool m_changed = false;
    bool m_rebuild = false;
    bool m_blinkOn = false;
    int m_ticks = 0;
    QString m_status = kOrgFilterStatusInactive;
};

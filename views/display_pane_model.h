#pragma once
// The rules of the item display pane beside the lists, kept apart from its widgets: which of its
// three views may be shown, what the advice line shows on each tick, which rows the values list
// has, what the overview lists, and how the pane's edits are written back into the database.

#include "views/column_def.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class COrgDocument;
class COrgItem;

enum EOrgPaneMode { OrgPaneModeNote = 1, OrgPaneModeEditValues = 2, OrgPaneModeShowValues = 3 };

inline const QString kOrgPaneNoItemCaption = QStringLiteral("no item selected.");
inline const QString kOrgPaneUnavailableShortAdvice = QStringLiteral("Tab unavailable in this view");
inline const QString kOrgPaneUpdateTrace = QStringLiteral("COrgDisplayingItemDlg::UpdateCurItemInMainTable");

// Advice timing: the line blinks for the first second, then stays until three seconds have passed.
constexpr qint64 kOrgPaneAdviceBlinkMs = 1000;
constexpr qint64 kOrgPaneAdviceShowMs = 3000;

// "Note", "Edit values", "Show values"; empty for other modes.
QString OrgPaneTabName(int mode);
// The tooltip of a tab; for "Edit values" it depends on whether a contact is shown.
QString OrgPaneTabToolTip(int mode, bool contactShown);
// The advice given when a tab cannot be shown.
QString OrgPaneUnavailableAdvice(int requestedMode);

// The modified test: the first reason found ("modified because:...") or "not modified".
QString OrgPaneModifiedTrace(bool ownFlag, bool noteModified, bool listModified);

class COrgDisplayPaneModel {
public:
    // What the shown item allows: nothing without an item; the values list for contacts always,
    // for the other types only when their folder defines user fields.
    void SetItemShown(bool shown, bool contact, bool hasUserFields);
    bool IsItemShown() const { return m_itemShown; }
    bool IsContactShown() const { return m_contactShown; }
    bool IsModeAvailable(int mode) const;

    // The values list and the overview are rebuilt lazily, when their view is next shown.
    void MarkContentsChanged() {
        m_valuesNeedRefill = true;
        m_overviewNeedsRebuild = true;
    }

    struct SModeChange {
        int mode = OrgPaneModeNote;
        bool fellBack = false;
        QString advice;      // the full advice when the request fell back, else empty
        QString shortAdvice; // the advice line's text when the request fell back, else empty
        bool refillValues = false;
        bool rebuildOverview = false;
    };
    // Applies a requested mode: the advice is cleared, and an unavailable value tab falls back to
    // the note with the short advice set at nowMs. The refill and rebuild marks are consumed when
    // their view is chosen.
    SModeChange SetMode(int requested, qint64 nowMs);
    int GetMode() const { return m_mode; }
    // The frame's caption: the mode's tab name, or "no item selected." while no item is shown.
    QString Caption() const;

    // The advice line. Setting a text shows it at once; each tick of the pane's timer then says
    // what the line shows.
    void SetAdvice(const QString& text, qint64 nowMs);
    void ClearAdvice();
    bool IsAdvicePending() const { return !m_advice.isEmpty(); }
    const QString& GetAdvice() const { return m_advice; }
    // One tick: the text the line shows now (blinking, steady, or cleared after three seconds).
    QString Tick(qint64 nowMs);
    const QString& ShownAdvice() const { return m_shownAdvice; }

private:
    int m_mode = OrgPaneModeNote;
    bool m_itemShown = false;
    bool m_contactShown = false;
    bool m_mode2Unavailable = true;
    bool m_mode3Unavailable = true;
    bool m_valuesNeedRefill = true;
    bool m_overviewNeedsRebuild = true;
    QString m_advice;
    QString m_shownAdvice;
    qint64 m_adviceSetMs = 0;
    quint64 m_tickCount = 0;
};

// One row of the values list: a contact field or a user field of the item's folder and type.
struct SOrgPaneValueRow {
    QString variable;
    QString caption;
    QString value;
    bool editable = true; // byte blocks and lists are shown, never edited as text
};
// Contacts: their fields, then the user fields; other items: the user fields. A user field named
// like a contact field is listed once.
std::vector<SOrgPaneValueRow> OrgPaneValueRows(const COrgItem& item, const COrgColumnList& userFields);
// Stores an edited value: an existing number or boolean stays one, anything else is text. An
// empty text for a variable the item does not have adds nothing.
void OrgPaneApplyValue(COrgItem& item, const QString& variable, const QString& text);

// The read-only overview: every column available for the item's type in that folder, then the
// item's other variables, then the note's text; only rows with something to show.
std::vector<std::pair<QString, QString>> OrgPaneOverview(const COrgItem& item,
                                                         const COrgColumnList& available);

// What the pane changed: the new body when the note was edited, and the edited values.
struct SOrgPaneEdits {
    std::optional<QByteArray> body;
    std::vector<std::pair<QString, QString>> values; // variable, text
};
void OrgPaneApplyEdits(COrgItem& item, const SOrgPaneEdits& edits);

enum class EOrgPaneUpdate { NotModified, InvalidItem, NotFound, Written };

struct SOrgPaneModified {
    bool ownFlag = false;
    bool note = false;
    bool list = false;
    bool Any() const { return ownFlag || note || list; }
};

// The write-back. Traces kOrgPaneUpdateTrace and the modified test; when modified, collects the
// edits, applies them to the pane's copy and to the item of the same GUID in doc (null: the open
// database), whose modified time is set. Only what the pane edited is written into the stored
// item, so a change made meanwhile elsewhere (a reminder's state, another window) survives. No
// activity-log entry is recorded. Traces " invalid item" without a copy and "item not found!"
// when no item of that GUID is left.
EOrgPaneUpdate OrgPaneUpdateItem(COrgItem* copy, const SOrgPaneModified& modified,
                                 const std::function<SOrgPaneEdits()>& collectEdits,
                                 COrgDocument* doc = nullptr);

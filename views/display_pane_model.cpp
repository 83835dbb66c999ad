/*
 * Keeps the state of a three-tab item pane and builds the data its tabs show. SetItemShown decides
 * which value tabs are available; SetMode falls back to the note tab when asked for an unavailable
 * one and starts a short advice text, which Tick, called repeatedly with the current time, first
 * blinks, then shows steadily, then clears. The free functions build the rows of the edit-values
 * and overview tabs and turn edited texts back into typed item variables. OrgPaneUpdateItem
 * applies one set of collected edits first to the pane's copy, then under the document lock to the
 * stored item with the same GUID.
 */
#include "views/display_pane_model.h"

#include "base/trace.h"
#include "store/document.h"
#include "store/item.h"
#include "views/list_cells.h"

#include <mutex>

QString OrgPaneTabName(int mode) {
    switch (mode) {
    case OrgPaneModeNote:
        return QStringLiteral("Note");
    case OrgPaneModeEditValues:
        return QStringLiteral("Edit values");
    case OrgPaneModeShowValues:
        return QStringLiteral("Show values");
    default:
        return QString();
    }
}

QString OrgPaneTabToolTip(int mode, bool contactShown) {
    switch (mode) {
    case OrgPaneModeNote:
        return QStringLiteral("edit item note");
    case OrgPaneModeEditValues:
        // The parenthesis stays open: that is the text users know.
        return contactShown ? QStringLiteral("edit item values")
                            : QStringLiteral("edit item values (only if user-fields are available");
    case OrgPaneModeShowValues:
        return QStringLiteral("show all item's values");
    default:
        return QString();
    }
}

QString OrgPaneUnavailableAdvice(int requestedMode) {
    return QStringLiteral("Tab '") + OrgPaneTabName(requestedMode) +
           QStringLiteral("' is not available in this view or nothing is selected. Some tabs are only "
                          "available in 'Contacts' view.");
}

// Only the first reason is reported, checked in this order: own flag, note, list.
QString OrgPaneModifiedTrace(bool ownFlag, bool noteModified, bool listModified) {
    if (ownFlag)
        return QStringLiteral("modified because:m_bModified");
    if (noteModified)
        return QStringLiteral("modified because:m_cRichEditContents.GetModify()");
    if (listModified)
        return QStringLiteral("modified because:m_cListProperties.IsModified()");
    return QStringLiteral("not modified");
}

// --- the pane's state ---

void COrgDisplayPaneModel::SetItemShown(bool shown, bool contact, bool hasUserFields) {
    // The contact flag counts only while an item is shown. Show-values needs just a shown item;
    // edit-values also needs a contact or some user field. The note tab is never marked
    // unavailable.
    m_itemShown = shown;
    m_contactShown = shown && contact;
    m_mode3Unavailable = !shown;
    m_mode2Unavailable = !shown || (!contact && !hasUserFields);
    MarkContentsChanged();
}

bool COrgDisplayPaneModel::IsModeAvailable(int mode) const {
    switch (mode) {
    case OrgPaneModeNote:
        return true;
    case OrgPaneModeEditValues:
        return !m_mode2Unavailable;
    case OrgPaneModeShowValues:
        return !m_mode3Unavailable;
    default:
        return false;
    }
}

// Returns the mode actually taken. Asking for edit-values with no item shown, for example, gives
// mode Note, fellBack true and both advice texts, and starts the short advice at nowMs. The refill
// and rebuild flags are reported once and cleared, so the caller must act on them in this same
// change.
COrgDisplayPaneModel::SModeChange COrgDisplayPaneModel::SetMode(int requested, qint64 nowMs) {
    SModeChange change;
    // Cleared first, so a switch that succeeds also removes advice left by an earlier fallback.
    ClearAdvice();
    change.mode = requested;
    if (!IsModeAvailable(requested)) {
        change.mode = OrgPaneModeNote;
        // Only the two value tabs can be unavailable; anything else asked for is simply the note.
        if (requested == OrgPaneModeEditValues || requested == OrgPaneModeShowValues) {
            change.fellBack = true;
            change.advice = OrgPaneUnavailableAdvice(requested);
            change.shortAdvice = kOrgPaneUnavailableShortAdvice;
            SetAdvice(change.shortAdvice, nowMs);
        }
    }
    m_mode = change.mode;
    if (m_mode == OrgPaneModeEditValues && m_valuesNeedRefill) {
        change.refillValues = true;
        m_valuesNeedRefill = false;
    }
    // Without a shown item the rebuild flag stays set and is reported on a later switch.
    if (m_mode == OrgPaneModeShowValues && m_overviewNeedsRebuild && m_itemShown) {
        change.rebuildOverview = true;
        m_overviewNeedsRebuild = false;
    }
    return change;
}

QString COrgDisplayPaneModel::Caption() const {
    return m_itemShown ? OrgPaneTabName(m_mode) : kOrgPaneNoItemCaption;
}

void COrgDisplayPaneModel::SetAdvice(const QString& text, qint64 nowMs) {
    m_advice = text;
    m_shownAdvice = text;
    m_adviceSetMs = nowMs;
}

void COrgDisplayPaneModel::ClearAdvice() {
    m_advice.clear();
    m_shownAdvice.clear();
}

// Every call advances the tick counter. Once more than kOrgPaneAdviceShowMs have passed, the
// advice is cleared; before kOrgPaneAdviceBlinkMs it appears on even ticks and is blank on odd
// ones, so it blinks; in between it stays shown. With no advice the empty shown text is returned.
QString COrgDisplayPaneModel::Tick(qint64 nowMs) {
    ++m_tickCount;
    if (m_advice.isEmpty())
        return m_shownAdvice;
    const qint64 elapsed = nowMs - m_adviceSetMs;
    if (elapsed > kOrgPaneAdviceShowMs)
        ClearAdvice();
    else if (elapsed < kOrgPaneAdviceBlinkMs)
        m_shownAdvice = m_tickCount % 2 == 0 ? m_advice : QString();
    else
        m_shownAdvice = m_advice;
    return m_shownAdvice;
}

// --- values and overview ---

namespace {
bool ContainsName(const std::vector<SOrgPaneValueRow>& rows, const QString& name) {
    for (const SOrgPaneValueRow& row : rows) {
        if (row.variable.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Byte-memory and list values get false as the last field, marking them as not editable as text;
// every other type is editable.
SOrgPaneValueRow MakeRow(const COrgItem& item, const QString& variable, const QString& caption) {
    const COrgVar value = item.GetVariable(variable);
    const bool structured = value.GetType() == OrgVarByteMem || value.GetType() == OrgVarList;
    return SOrgPaneValueRow{variable, caption, value.ToText(), !structured};
}

// " Yes ", "TRUE" and "2" count as true; "0", "no" and text whose integer conversion is 0 count as
// false.
bool TextMeansTrue(const QString& text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || OrgTextToInt64(t) != 0;
}
} // namespace

// Contact fields come first, captioned by their own names; a user field with an empty variable, or
// one already listed (case ignored), is skipped, so a user field named like a contact field
// appears once.
std::vector<SOrgPaneValueRow> OrgPaneValueRows(const COrgItem& item, const COrgColumnList& userFields) {
    std::vector<SOrgPaneValueRow> rows;
    if (item.GetType() == OrgItemContact) {
        for (const QString& field : OrgContactFieldNames())
            rows.push_back(MakeRow(item, field, field));
    }
    for (const COrgColumnDef& field : userFields) {
        if (field.variable.isEmpty() || ContainsName(rows, field.variable))
            continue;
        rows.push_back(MakeRow(item, field.variable, field.Caption()));
    }
    return rows;
}

// A variable the item lacks is created as a string, and only for non-empty text, so clearing a
// never-set field adds nothing. An existing variable keeps its type and the text is converted to
// it.
void OrgPaneApplyValue(COrgItem& item, const QString& variable, const QString& text) {
    COrgVar* var = item.Vars().Find(variable);
    if (!var) {
        if (!text.isEmpty())
            item.Vars().SetString(variable, text);
        return;
    }
    switch (var->GetType()) {
    case OrgVarDouble:
        var->SetDouble(OrgTextToDouble(text));
        break;
    case OrgVarInt64:
        var->SetInt64(OrgTextToInt64(text));
        break;
    case OrgVarBool:
        var->SetBool(TextMeansTrue(text));
        break;
    case OrgVarByteMem:
    case OrgVarList:
        break; // never offered for editing as text
    default:
        var->SetString(text);
        break;
    }
}

// Rows come in three groups: the available columns in their order, then the item's remaining
// variables (matched on lower-cased names), then the plain-text note as "Note". Any row whose text
// is empty is left out.
std::vector<std::pair<QString, QString>> OrgPaneOverview(const COrgItem& item,
                                                         const COrgColumnList& available) {
    std::vector<std::pair<QString, QString>> rows;
    SOrgListCellOptions options;
    options.priorityAsPercents = true; // a number says more than a missing icon here
    QStringList shown;
    for (const COrgColumnDef& column : available) {
        if (column.variable.isEmpty())
            continue;
        shown << column.variable.toLower();
        const QString text = OrgListCell(item, column.variable, options).text;
        if (!text.isEmpty())
            rows.emplace_back(column.Caption(), text);
    }
    const COrgVarSet& vars = item.Vars();
    for (int i = 0; i < vars.GetCount(); ++i) {
        const QString& name = vars.GetNameAt(i);
        if (shown.contains(name.toLower()))
            continue;
        const QString text = vars.GetAt(i).ToText();
        if (!text.isEmpty())
            rows.emplace_back(name, text);
    }
    const QString note = item.GetPlainText();
    if (!note.isEmpty())
        rows.emplace_back(QStringLiteral("Note"), note);
    return rows;
}

// --- write-back ---

void OrgPaneApplyEdits(COrgItem& item, const SOrgPaneEdits& edits) {
    // The body is replaced only when the edits carry one; an empty value list still reaches Touch.
    if (edits.body)
        item.SetBody(*edits.body);
    for (const auto& [variable, text] : edits.values)
        OrgPaneApplyValue(item, variable, text);
    item.Touch();
}

// Stops early with NotModified when no modified flag is set, and with InvalidItem for a null copy
// or an empty GUID. The edits are collected once and applied to the copy before the lock, so on
// NotFound the copy is already changed. On success the copy takes the stored item's modified
// stamp.
EOrgPaneUpdate OrgPaneUpdateItem(COrgItem* copy, const SOrgPaneModified& modified,
                                 const std::function<SOrgPaneEdits()>& collectEdits, COrgDocument* doc) {
    OrgTrace(kOrgPaneUpdateTrace);
    OrgTrace(OrgPaneModifiedTrace(modified.ownFlag, modified.note, modified.list));
    if (!modified.Any())
        return EOrgPaneUpdate::NotModified;
    if (!copy || copy->GetGuid().isEmpty()) {
        OrgTrace(QStringLiteral(" invalid item"));
        return EOrgPaneUpdate::InvalidItem;
    }
    // An empty callback yields empty edits, which still touch both items.
    const SOrgPaneEdits edits = collectEdits ? collectEdits() : SOrgPaneEdits{};
    OrgPaneApplyEdits(*copy, edits);

    doc = OrgDocOrCurrent(doc);
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    COrgItem* stored = doc->FindItemByGuid(copy->GetGuid());
    if (!stored) {
        OrgTrace(QStringLiteral("item not found!"));
        return EOrgPaneUpdate::NotFound;
    }
    OrgPaneApplyEdits(*stored, edits);
    copy->SetModified(stored->GetModified());
    return EOrgPaneUpdate::Written;
}

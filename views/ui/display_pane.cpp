/*
 * Builds and drives the display pane: a tab bar picks among the note editor, the values table and
 * the read-only overview, while COrgDisplayPaneModel decides which mode is really shown, whether
 * the list or overview must be refilled, and what the advice line says. Each shown item is a
 * private copy in m_item. Edits stay on screen until UpdateCurItemInMainTable hands them to
 * OrgPaneUpdateItem. That happens when focus leaves the note or the list, and through
 * WriteBackBeforeShowing before another item replaces the copy. The flags m_filling,
 * m_selectingTab, m_updating and m_inDisplay keep the pane's own changes from re-entering its
 * handlers or signalling twice.
 */
#include "views/ui/display_pane.h"

#include "platform/desktop.h"
#include "richtext/ui/rich_text_document.h"
#include "store/document.h"
#include "views/columns.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <mutex>

namespace {

// The name cell keeps the row's variable. The value cell keeps the text last loaded or written
// back, so a value counts as edited only while its text differs from that.
constexpr int kVariableRole = Qt::UserRole;
constexpr int kOriginalRole = Qt::UserRole + 1;

// Counts the container itself and anything below it; a null widget on either side gives false.
bool IsInside(const QWidget* widget, const QWidget* container) {
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

COrgDisplayingItemDlg::COrgDisplayingItemDlg(QWidget* parent) : QWidget(parent) {
    // The timer is shared into the lambda so the default clock lives as long as m_clock holds it;
    // SetClock may replace it.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_clock = [clock] { return clock->elapsed(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QGroupBox(this);
    outer->addWidget(m_frame);
    auto* layout = new QVBoxLayout(m_frame);

    m_tabs = new QTabBar(m_frame);
    // Tabs are added in mode order, so tab index i shows mode i + 1, which OnTabChanged and
    // SetMode rely on.
    for (int mode : {OrgPaneModeNote, OrgPaneModeEditValues, OrgPaneModeShowValues})
        m_tabs->addTab(OrgPaneTabName(mode));
    m_tabs->setExpanding(false);
    layout->addWidget(m_tabs);

    m_note = new QTextEdit(m_frame);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setAcceptRichText(true);
    m_toolbar = new COrgRichFormatBar(m_note, m_frame);
    // The bar acts on the note only while a changeable item's note is shown.
    m_toolbar->SetEditablePredicate(
        [this] { return m_model.GetMode() == OrgPaneModeNote && m_item && !IsReadOnly(); });
    layout->addWidget(m_toolbar);
    layout->addWidget(m_note, 1);

    m_values = new QTableWidget(0, 2, m_frame);
    m_values->setObjectName(QStringLiteral("values"));
    m_values->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    m_values->horizontalHeader()->setStretchLastSection(true);
    m_values->verticalHeader()->hide();
    m_values->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_values->setSelectionMode(QAbstractItemView::SingleSelection);
    // ApplyReadOnly swaps these triggers for none on a read-only item and restores this same set
    // otherwise.
    m_values->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    layout->addWidget(m_values, 1);

    m_overview = new QTextEdit(m_frame);
    m_overview->setObjectName(QStringLiteral("overview"));
    m_overview->setReadOnly(true);
    layout->addWidget(m_overview, 1);

    m_advice = new QLabel(m_frame);
    m_advice->setObjectName(QStringLiteral("advice"));
    layout->addWidget(m_advice);

    // Runs only while advice is pending or after a fallback; AdviceTick stops it.
    m_timer = new QTimer(this);
    m_timer->setInterval(kOrgPaneTimerMs);
    connect(m_timer, &QTimer::timeout, this, &COrgDisplayingItemDlg::AdviceTick);

    // Not a toolbar command: a key of the note only.
    auto* find = new QAction(QStringLiteral("Find..."), this);
    find->setObjectName(QStringLiteral("findInNote"));
    find->setShortcut(QKeySequence::Find);
    // Ctrl+F fires only while the focus is in the note or a child of it.
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_note->addAction(find);
    connect(find, &QAction::triggered, this, &COrgDisplayingItemDlg::FindInNote);

    connect(m_tabs, &QTabBar::currentChanged, this, &COrgDisplayingItemDlg::OnTabChanged);
    connect(m_values, &QTableWidget::itemChanged, this, &COrgDisplayingItemDlg::OnValueChanged);
    // The destructor cuts this connection before the child widgets go.
    connect(qApp, &QApplication::focusChanged, this, &COrgDisplayingItemDlg::OnFocusChanged);

    // Starting with no item at the root folder sets the model, tooltips, visibility and caption
    // before any real item arrives.
    ShowItem(nullptr, QStringLiteral("\\"));
}

COrgDisplayingItemDlg::~COrgDisplayingItemDlg() {
    // Deleting the focused note moves the focus: that must not reach a half-destroyed pane.
    disconnect(qApp, nullptr, this, nullptr);
}

void COrgDisplayingItemDlg::FindInNote() {
    emit FindRequested(m_note);
}

QAction* COrgDisplayingItemDlg::Command(int id) const {
    return m_toolbar->Command(id);
}

void COrgDisplayingItemDlg::SetColorChooser(std::function<std::optional<QColor>(const QColor&)> chooser) {
    m_toolbar->SetColorChooser(std::move(chooser));
}

void COrgDisplayingItemDlg::OnTabChanged(int index) {
    // Set while SetMode selects the tab itself, so that change is not taken as a user's choice.
    if (m_selectingTab)
        return;
    // The tab bar follows the mode actually shown, which may be the note after a refusal.
    SetMode(index + 1, true);
}

void COrgDisplayingItemDlg::OnFocusChanged(QWidget* old, QWidget* now) {
    // The loop returns after the first write-back, so moving from the note straight into the list
    // writes back once.
    for (QWidget* editor : {static_cast<QWidget*>(m_note), static_cast<QWidget*>(m_values)}) {
        // Moving into the list's own cell editor is no loss of focus; leaving that editor is, and
        // by then the edited value has been committed.
        if (IsInside(old, editor) && !IsInside(now, editor)) {
            UpdateCurItemInMainTable();
            return;
        }
    }
}

void COrgDisplayingItemDlg::OnValueChanged(QTableWidgetItem* cell) {
    // Only the value column counts, and changes made while the pane fills the table are ignored.
    if (m_filling || !cell || cell->column() != 1)
        return;
    // Once set, the flag stays until a write-back or refill, even if the text is typed back to its
    // original.
    if (cell->text() != cell->data(kOriginalRole).toString())
        m_listModified = true;
}

bool COrgDisplayingItemDlg::IsReadOnly() const {
    // With no item, nothing is editable and the toolbar predicate is false.
    if (!m_item)
        return true;
    COrgDocument* doc = OrgDocOrCurrent(m_doc);
    // What the pane wrote into a subscribed item would be overwritten by the next refresh of the
    // subscription, and a read-only database is not to be changed: both are shown, not edited.
    return m_item->IsSubscribed() || (doc && doc->IsReadOnly());
}

void COrgDisplayingItemDlg::DisplayItem(const COrgItem* item, const QString& folderPath) {
    // Ignored while a write-back runs, so nothing called from inside it can swap the item being
    // written.
    if (m_updating)
        return;
    // Must run before ShowItem, which replaces m_item and would drop the pending edits.
    const QString written = WriteBackBeforeShowing();
    ShowItem(item, folderPath);
    // Reported once the next item is shown, so that a list refreshed by the signal sees it.
    if (!written.isEmpty())
        emit ItemWrittenBack(written);
}

QString COrgDisplayingItemDlg::WriteBackBeforeShowing() {
    // Suppresses UpdateCurItemInMainTable's own signal; the callers emit it after the next item is
    // shown. The GUID is read here while m_item is still the written item.
    m_inDisplay = true;
    const bool written = UpdateCurItemInMainTable() == EOrgPaneUpdate::Written;
    m_inDisplay = false;
    return written ? m_item->GetGuid() : QString();
}

void COrgDisplayingItemDlg::ShowItem(const COrgItem* item, const QString& folderPath) {
    // A copy, so the pane holds nothing of the database after the lock is gone.
    m_item = item ? std::make_unique<COrgItem>(*item) : nullptr;
    m_folderPath = folderPath;
    if (m_folderPath.isEmpty())
        m_folderPath = OrgMainWindow() ? OrgMainWindow()->CurrentFolderPath() : QStringLiteral("\\");
    m_userFields.clear();
    if (m_item)
        m_userFields = OrgColumnsGetUserDefined(m_folderPath, m_item->GetType(), m_doc);
    // The model learns whether there is an item, whether it is a contact, and whether user fields
    // exist, and from that which modes are available.
    m_model.SetItemShown(m_item != nullptr, m_item && m_item->GetType() == OrgItemContact,
                         !m_userFields.empty());
    m_modified = false;
    m_listModified = false;
    m_tabs->setTabToolTip(0, OrgPaneTabToolTip(OrgPaneModeNote, m_model.IsContactShown()));
    m_tabs->setTabToolTip(1, OrgPaneTabToolTip(OrgPaneModeEditValues, m_model.IsContactShown()));
    m_tabs->setTabToolTip(2, OrgPaneTabToolTip(OrgPaneModeShowValues, m_model.IsContactShown()));

    LoadNote();
    m_filling = true;
    // Rows are only dropped here; FillValues runs later only when the mode change asks for it.
    m_values->setRowCount(0);
    m_filling = false;
    m_overview->clear();
    ApplyReadOnly();
    // Reapplies the current mode, which may fall back to the note if the new item cannot show it.
    SetMode(m_model.GetMode(), true);
}

void COrgDisplayingItemDlg::DisplayItemByGuid(const QString& guid, const QString& folderPath) {
    if (m_updating)
        return;
    // Written back before the copy is taken: showing the same item again must show the edits.
    const QString written = WriteBackBeforeShowing();
    // Taken under the document lock; ShowItem copies it again into m_item.
    std::optional<COrgItem> copy;
    if (!guid.isEmpty()) {
        COrgDocument* doc = OrgDocOrCurrent(m_doc);
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        if (const COrgItem* found = doc->FindItemByGuid(guid))
            copy = *found;
    }
    ShowItem(copy ? &*copy : nullptr, folderPath);
    if (!written.isEmpty())
        emit ItemWrittenBack(written);
}

void COrgDisplayingItemDlg::LoadNote() {
    QTextDocument* document = m_note->document();
    // A body's default font must not stay for the next, plain one.
    document->setDefaultFont(m_note->font());
    if (m_item) {
        OrgLoadBodyIntoTextDocument(m_item->GetBody().ToByteArray(), document);
    } else {
        // An empty pane gets no undo history and no modified flag, so nothing from the previous
        // note can be undone or written back.
        m_note->clear();
        document->clearUndoRedoStacks();
        document->setModified(false);
    }
    m_note->moveCursor(QTextCursor::Start);
    // Refreshes the toolbar commands for the new note.
    m_toolbar->UpdateCommandStates();
}

void COrgDisplayingItemDlg::ApplyReadOnly() {
    const bool readOnly = IsReadOnly();
    m_note->setReadOnly(readOnly);
    m_values->setEditTriggers(
        readOnly ? QAbstractItemView::NoEditTriggers
                 : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_toolbar->SetEditable(!readOnly);
}

void COrgDisplayingItemDlg::SetMode(int mode, bool selectTab) {
    // change.mode can differ from the mode asked for, and every step below follows change.mode.
    const COrgDisplayPaneModel::SModeChange change = m_model.SetMode(mode, m_clock());
    ShowAdviceText(m_model.ShownAdvice());
    // Cleared on every call and set again only on a fallback.
    m_advice->setToolTip(QString());
    if (change.fellBack) {
        // The full advice goes to the advisor; the line has room for the short one only.
        m_advice->setToolTip(change.advice);
        if (COrgMainWindow* window = OrgMainWindow())
            window->SetAdvisorText(change.advice);
        m_timer->start();
    }
    if (change.refillValues)
        FillValues();
    if (change.rebuildOverview)
        BuildOverview();

    // Exactly one of the three views is visible.
    m_note->setVisible(change.mode == OrgPaneModeNote);
    m_values->setVisible(change.mode == OrgPaneModeEditValues);
    m_overview->setVisible(change.mode == OrgPaneModeShowValues);
    m_toolbar->setEnabled(change.mode == OrgPaneModeNote && m_item);

    // For example, if tab 1 is clicked and the model falls back from mode 2 to mode 1, tab 0 is
    // selected again; m_selectingTab keeps OnTabChanged from reacting.
    if (selectTab && m_tabs->currentIndex() != change.mode - 1) {
        m_selectingTab = true;
        m_tabs->setCurrentIndex(change.mode - 1);
        m_selectingTab = false;
    }
    m_frame->setTitle(m_model.Caption());
}

void COrgDisplayingItemDlg::FillValues() {
    // setItem and setRowCount raise itemChanged; m_filling makes OnValueChanged ignore them.
    m_filling = true;
    m_values->setRowCount(0);
    if (m_item) {
        const std::vector<SOrgPaneValueRow> rows = OrgPaneValueRows(*m_item, m_userFields);
        m_values->setRowCount(static_cast<int>(rows.size()));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const SOrgPaneValueRow& row = rows[static_cast<size_t>(i)];
            auto* name = new QTableWidgetItem(row.caption);
            name->setData(kVariableRole, row.variable);
            // The name column is never editable; a value cell gets ItemIsEditable only when its
            // row allows it.
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            auto* value = new QTableWidgetItem(row.value);
            value->setData(kOriginalRole, row.value);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (row.editable)
                flags |= Qt::ItemIsEditable;
            value->setFlags(flags);
            m_values->setItem(i, 0, name);
            m_values->setItem(i, 1, value);
        }
    }
    // Reset after filling, since the table now matches the item.
    m_listModified = false;
    m_filling = false;
}

void COrgDisplayingItemDlg::BuildOverview() {
    // One block per pair, reading "name: value" with the name in bold; the first flag avoids an
    // empty leading block.
    m_overview->clear();
    if (!m_item)
        return;
    const COrgColumnList available = OrgColumnsGetAvailable(m_folderPath, m_item->GetType(), m_doc);
    QTextCursor cursor(m_overview->document());
    QTextCharFormat nameFormat;
    nameFormat.setFontWeight(QFont::Bold);
    const QTextCharFormat valueFormat;
    bool first = true;
    for (const auto& [name, value] : OrgPaneOverview(*m_item, available)) {
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(name + QStringLiteral(": "), nameFormat);
        cursor.insertText(value, valueFormat);
    }
    m_overview->moveCursor(QTextCursor::Start);
}

SOrgPaneEdits COrgDisplayingItemDlg::CollectEdits() const {
    SOrgPaneEdits edits;
    // A note that was not touched keeps its exact bytes: RTF is only written for an edited one.
    if (m_note->document()->isModified())
        edits.body = OrgTextDocumentToRtf(*m_note->document());
    for (int row = 0; row < m_values->rowCount(); ++row) {
        const QTableWidgetItem* name = m_values->item(row, 0);
        const QTableWidgetItem* value = m_values->item(row, 1);
        if (!name || !value || value->text() == value->data(kOriginalRole).toString())
            continue;
        edits.values.emplace_back(name->data(kVariableRole).toString(), value->text());
    }
    return edits;
}

EOrgPaneUpdate COrgDisplayingItemDlg::UpdateCurItemInMainTable() {
    // A nested call returns NotModified without touching anything.
    if (m_updating)
        return EOrgPaneUpdate::NotModified;
    m_updating = true;
    SOrgPaneModified modified;
    modified.ownFlag = m_modified;
    modified.note = m_note->document()->isModified();
    modified.list = m_listModified;
    const EOrgPaneUpdate result = OrgPaneUpdateItem(
        m_item.get(), modified, [this] { return CollectEdits(); }, m_doc);
    if (result != EOrgPaneUpdate::NotModified) {
        // The copy now holds the edits: what is on screen is no longer pending.
        m_modified = false;
        m_listModified = false;
        m_note->document()->setModified(false);
        m_filling = true;
        // Each value's kOriginalRole becomes its current text, so CollectEdits will not report it
        // again.
        for (int row = 0; row < m_values->rowCount(); ++row) {
            if (QTableWidgetItem* value = m_values->item(row, 1))
                value->setData(kOriginalRole, value->text());
        }
        m_filling = false;
        // Tells the model the contents changed; an overview on screen is rebuilt at once from the
        // updated copy.
        m_model.MarkContentsChanged();
        if (m_model.GetMode() == OrgPaneModeShowValues)
            BuildOverview();
    }
    m_updating = false;
    // Inside DisplayItem or DisplayItemByGuid the caller emits after showing the next item, so the
    // signal is sent once.
    if (result == EOrgPaneUpdate::Written && !m_inDisplay)
        emit ItemWrittenBack(m_item->GetGuid());
    return result;
}

void COrgDisplayingItemDlg::SetAdvice(const QString& text) {
    m_model.SetAdvice(text, m_clock());
    ShowAdviceText(m_model.ShownAdvice());
    // The timer starts only when the model still has advice to show.
    if (m_model.IsAdvicePending())
        m_timer->start();
}

void COrgDisplayingItemDlg::AdviceTick() {
    ShowAdviceText(m_model.Tick(m_clock()));
    if (!m_model.IsAdvicePending()) {
        m_timer->stop();
        // The fallback's long advice tooltip is dropped once the advice has gone.
        m_advice->setToolTip(QString());
    }
}

void COrgDisplayingItemDlg::ShowAdviceText(const QString& text) {
    // Setting the text only when it differs spares the label an update on every tick.
    if (m_advice->text() != text)
        m_advice->setText(text);
}

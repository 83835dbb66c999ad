/*
 * Builds the relations pane widget: a list of the rows that COrgRelationsPane provides, plus Add,
 * Remove and Voice buttons. Buttons, the row menu, drops and key presses all call the pane, then
 * go through After, which redraws the rows from the pane and emits Changed only when something
 * changed. One event filter, installed on both the list and its viewport, takes drags, drops,
 * Paste and Delete. Read-only mode disables Add and Remove and stops the filter from accepting
 * drags.
 */
#include "links/ui/relations_dlg.h"

#include "platform/desktop.h"
#include "store/item_types.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The add button's choices, in menu order.
enum EAddChoice {
    // ShowAddMenu's switch reads the chosen index as one of these values, so their order must
    // follow the order of the selectable choices in that menu.
    AddAttachment,
    AddFileLink,
    AddFolderLink,
    AddUrl,
    AddPaste,
    AddTask,
    AddToDo,
    AddNote,
    AddContact
};
} // namespace

COrgRelationsDlg::COrgRelationsDlg(COrgItem& item, QWidget* parent, COrgDocument* doc, int similarBudgetMs)
    : QWidget(parent), m_pane(std::make_unique<COrgRelationsPane>(item, doc, similarBudgetMs)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("relations"));
    // Extended selection lets Remove and the row menu act on several rows at once.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setAcceptDrops(true);
    // Drag events reach the viewport, not the list, so the viewport must accept drops for the
    // event filter to see them.
    m_list->viewport()->setAcceptDrops(true);
    m_list->setDropIndicatorShown(false);
    // The rows name their kind at the end: wrapped, they are read whole in a narrow pane.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->installEventFilter(this);
    // Drag and drop events come to the filter from the viewport; key presses come from the list
    // itself.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Add..."), this);
    m_add->setToolTip(kOrgRelationsTipAdd);
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setToolTip(kOrgRelationsTipRemove);
    m_voice = new QPushButton(QStringLiteral("Voice..."), this);
    m_voice->setToolTip(kOrgRelationsTipVoice);
    for (QPushButton* button : {m_add, m_remove, m_voice}) {
        // With autoDefault off, pressing Enter in an enclosing dialog does not press these
        // buttons.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &COrgRelationsDlg::ShowAddMenu);
    connect(m_remove, &QPushButton::clicked, this, [this] { After(m_pane->Remove(SelectedRows())); });
    connect(m_voice, &QPushButton::clicked, this, [this] {
        const QList<int> rows = SelectedRows();
        // The first selected row goes to the pane, or -1 when none is selected. A read-only pane
        // never reports a change.
        After(m_pane->VoiceMessage(rows.isEmpty() ? -1 : rows.first()) && !m_pane->IsReadOnly());
    });
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this] { ShowRowMenu(); });
    // Opening a row goes straight to the pane without After, so it never emits Changed.
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* row) { m_pane->Open(m_list->row(row)); });
    // Read-only disables only Add and Remove; Voice stays enabled.
    SetReadOnly(m_pane->IsReadOnly());
}

COrgRelationsDlg::~COrgRelationsDlg() = default;

void COrgRelationsDlg::SetReadOnly(bool readOnly) {
    m_pane->SetReadOnly(readOnly);
    m_add->setEnabled(!readOnly);
    m_remove->setEnabled(!readOnly);
}

void COrgRelationsDlg::Refresh() {
    m_pane->Refresh();
    ShowRows();
}

void COrgRelationsDlg::ShowRows() {
    // The selection is saved by row index before the list is cleared and applied again afterwards.
    // Indices past the new row count are skipped by the null check.
    const QList<int> selected = SelectedRows();
    m_list->clear();
    for (int row = 0; row < m_pane->GetRowCount(); ++row) {
        auto* entry = new QListWidgetItem(m_pane->GetRowText(row), m_list);
        entry->setToolTip(entry->text());
        // Rows for which the pane's IsStaticRow is false are drawn in the palette's placeholder
        // text colour.
        if (!m_pane->IsStaticRow(row))
            entry->setForeground(palette().placeholderText());
    }
    for (int row : selected)
        if (QListWidgetItem* entry = m_list->item(row))
            entry->setSelected(true);
}

void COrgRelationsDlg::After(bool changed) {
    // The pane refreshed its rows itself when it changed the item.
    ShowRows();
    if (changed)
        emit Changed();
}

QList<int> COrgRelationsDlg::SelectedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            rows << row;
    return rows;
}

void COrgRelationsDlg::ShowAddMenu() {
    // The Add button is disabled when read-only, but this method can also be called directly, so
    // it checks again.
    if (m_pane->IsReadOnly())
        return;
    const QList<SOrgMenuChoice> menu = {
        {QStringLiteral("Attachment (a copy of a file)..."), {}},
        {QStringLiteral("Link to a file..."), {}},
        {QStringLiteral("Link to a folder..."), {}},
        {QStringLiteral("Web address..."), {}},
        {QStringLiteral("Paste item links"), {}},
        SOrgMenuChoice{},
        {QStringLiteral("New linked item"),
         {{OrgItemTypeDisplayName(OrgItemTask), {}},
          {QStringLiteral("To do"), {}},
          {OrgItemTypeDisplayName(OrgItemNote), {}},
          {OrgItemTypeDisplayName(OrgItemContact), {}}}},
    };
    bool changed = false;
    switch (OrgDesktop().ChooseFromMenu(menu)) {
    case AddAttachment:
        changed = m_pane->AddAttachment();
        break;
    case AddFileLink:
        changed = m_pane->AddFileLink();
        break;
    case AddFolderLink:
        changed = m_pane->AddFolderLink();
        break;
    case AddUrl:
        changed = m_pane->AddUrlLink();
        break;
    case AddPaste:
        // Pasting reads the clipboard text and handles it the same way as dropped text.
        changed = m_pane->DropText(OrgDesktop().ClipboardText());
        break;
    case AddTask:
        // A new linked item counts as a change only when AddNewItem returns a non-empty result.
        changed = !m_pane->AddNewItem(OrgItemTask).isEmpty();
        break;
    case AddToDo:
        changed = !m_pane->AddNewItem(OrgItemToDo).isEmpty();
        break;
    case AddNote:
        changed = !m_pane->AddNewItem(OrgItemNote).isEmpty();
        break;
    case AddContact:
        changed = !m_pane->AddNewItem(OrgItemContact).isEmpty();
        break;
    default:
        break;
    }
    After(changed);
}

void COrgRelationsDlg::ShowRowMenu() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    QList<SOrgMenuChoice> menu;
    for (const COrgRelationsMenuEntry& entry : OrgRelationsContextMenu())
        menu.append({entry.text, {}});
    // A row naming another item can also show where that item is filed.
    const int locate = static_cast<int>(menu.size());
    const COrgRelation& first = m_pane->GetRow(rows.first());
    // Locate is offered only when the first selected row is not a file relation and a main window
    // exists to locate the item in.
    const bool offerLocate = first.kind != OrgRelationFile && OrgMainWindow();
    if (offerLocate)
        menu.append({QStringLiteral("Locate item"), {}});
    const int chosen = OrgDesktop().ChooseFromMenu(menu);
    // The Locate choice is checked before the range test below, because its index lies just past
    // the shared entries and would otherwise be rejected.
    if (offerLocate && chosen == locate) {
        OrgMainWindow()->LocateItem(first.target);
        return;
    }
    if (chosen < 0 || chosen >= OrgRelationsContextMenu().size())
        return;
    const QString command = OrgRelationsContextMenu().at(chosen).command;
    const bool changed = m_pane->RunCommand(command, rows);
    // Even when the pane reports a change, the Open command does not signal Changed.
    After(changed && command != kOrgRelationsCmdOpen);
}

bool COrgRelationsDlg::DropFiles(const QStringList& paths) {
    bool changed = false;
    for (const QString& path : paths) {
        // A web address dropped from a browser stays as it is; a file is linked by its full path.
        if (path.contains(QLatin1String("://"))) {
            changed |= m_pane->AddLink(path, path);
            continue;
        }
        const QFileInfo info(path);
        // The result is true if any one path was added. A path with no file name, such as one
        // ending in a separator, is titled with the path as given.
        changed |=
            m_pane->AddLink(info.absoluteFilePath(), info.fileName().isEmpty() ? path : info.fileName());
    }
    After(changed);
    return changed;
}

bool COrgRelationsDlg::DropText(const QString& text) {
    const bool changed = m_pane->DropText(text);
    After(changed);
    return changed;
}

bool COrgRelationsDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Returning true consumes the drag, so the list's own drag handling never runs. A drag is
        // accepted as a link only when the pane is writable and the data carries URLs or text.
        if (!m_pane->IsReadOnly() && (drag->mimeData()->hasUrls() || drag->mimeData()->hasText())) {
            drag->setDropAction(Qt::LinkAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        // URLs take precedence over text. Local-file URLs become local paths; any other URL is
        // passed on as its string.
        if (data->hasUrls()) {
            QStringList paths;
            for (const QUrl& url : data->urls())
                paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
            DropFiles(paths);
        } else if (data->hasText()) {
            DropText(data->text());
        }
        // The drop is accepted even when nothing was added.
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::KeyPress:
        // Only key presses on the list are handled here; those that reach the viewport fall
        // through to the base filter.
        if (watched == m_list) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                DropText(OrgDesktop().ClipboardText());
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                // Delete removes the selected rows just as the Remove button does, but it is not
                // blocked by the button being disabled; the pane alone decides.
                After(m_pane->Remove(SelectedRows()));
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

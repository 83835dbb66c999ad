/*
 * Implements the dialog frame that every item editor shares. The constructor builds three columns
 * and wires their signals. A subclass then adds its own fields to the grid and calls Open, which
 * fills the widgets from the core's working copy, calls LoadOwn, applies read-only, sets the tab
 * order and starts the timer. Each timer tick runs the subclass's OnOwnTick and, when the core
 * says so, copies the typed keywords into the working copy and refreshes the relations pane. OK
 * runs StoreOwn, writes the note only if it was modified, and closes only when the core saves.
 */
#include "editors/ui/item_edit_dlg.h"

#include "editors/ui/edit_controls.h"
#include "finding/ui/find_text_dialog.h"
#include "links/ui/relations_dlg.h"
#include "platform/desktop.h"
#include "richtext/ui/rich_edit_ctrl.h"
#include "richtext/ui/rich_format_bar.h"
#include "richtext/ui/rich_text_document.h"
#include "store/document.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Long enough for any title a user pastes: a title is kept whole.
constexpr int kTitleMaxLength = 1 << 24;
} // namespace

COrgItemEditDlg::COrgItemEditDlg(const COrgItem& item, bool newItem, const QString& folder,
                                 const QString& caption, QWidget* parent, COrgDocument* doc)
    : QDialog(parent), m_core(item, newItem, folder, doc), m_caption(caption) {
    setSizeGripEnabled(true);
    // Columns stretch 2:5:3 (left, middle, right) inside the outer layout; the button row sits
    // below them with no stretch.
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // Left: folders and keywords.
    auto* left = new QVBoxLayout;
    auto* foldersLabel = new QLabel(QStringLiteral("Select &folders:"), this);
    m_folders = new COrgFolderSelectorListBox(this);
    m_folders->setObjectName(QStringLiteral("folders"));
    m_folders->setToolTip(kOrgEditFoldersTip);
    // Buddies let the labels' mnemonics move focus to their fields.
    foldersLabel->setBuddy(m_folders);
    left->addWidget(foldersLabel);
    left->addWidget(m_folders, 1);
    auto* keywordsLabel =
        new QLabel(QStringLiteral("&Keywords, separated with commas (useful when searching):"), this);
    keywordsLabel->setWordWrap(true);
    m_keywords = new COrgKeywordsEditCtrl(this);
    m_keywords->setObjectName(QStringLiteral("keywords"));
    m_keywords->setToolTip(kOrgEditKeywordsTip);
    m_keywords->SetDocument(doc);
    keywordsLabel->setBuddy(m_keywords);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("keywordsHint"));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("color: #a04000;"));
    left->addWidget(keywordsLabel);
    left->addWidget(m_keywords);
    left->addWidget(m_hint);
    columns->addLayout(left, 2);

    // Middle: the editor's own fields, then the note.
    m_middle = new QVBoxLayout;
    // Column 1 of the own-fields grid takes all extra width, so fields widen while labels do not.
    m_own = new QGridLayout;
    m_own->setColumnStretch(1, 1);
    m_middle->addLayout(m_own);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("title"));
    // QLineEdit's default limit is 32767 characters; raising it keeps long titles whole.
    m_title->setMaxLength(kTitleMaxLength);
    m_noteLabel = new QLabel(QStringLiteral("&Note"), this);
    m_note = new COrgRichEditCtrl(this);
    m_note->setObjectName(QStringLiteral("note"));
    // Tab leaves the note instead of inserting a tab character, so the order set in SetTabOrder
    // passes through it.
    m_note->setTabChangesFocus(true);
    m_noteLabel->setBuddy(m_note);
    m_formatBar = new COrgRichFormatBar(m_note, this);
    // The predicate reads the note's read-only state each time it is called, not a value captured
    // now.
    m_formatBar->SetEditablePredicate([this] { return !m_note->isReadOnly(); });
    m_middle->addWidget(m_noteLabel);
    m_middle->addWidget(m_formatBar);
    m_middle->addWidget(m_note, 1);
    columns->addLayout(m_middle, 5);

    // Right: the image and the relations.
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Image (click to change)"), this));
    m_image = new COrgImageBox(this);
    m_image->setObjectName(QStringLiteral("image"));
    right->addWidget(m_image);
    auto* relationsGroup = new QGroupBox(QStringLiteral("&Relations and similar items"), this);
    auto* relationsLayout = new QVBoxLayout(relationsGroup);
    // The relations pane is built on the core's working copy and given the editor's similar-items
    // budget.
    m_relations = new COrgRelationsDlg(m_core.Item(), relationsGroup, doc, kOrgSimilarBudgetEditorMs);
    relationsLayout->addWidget(m_relations);
    right->addWidget(relationsGroup, 1);
    columns->addLayout(right, 3);

    // The buttons.
    auto* bottom = new QHBoxLayout;
    m_itemButton = new QPushButton(QStringLiteral("Item..."), this);
    // Not auto-default, so Enter presses OK even while this button has focus.
    m_itemButton->setAutoDefault(false);
    bottom->addWidget(m_itemButton);
    bottom->addStretch(1);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = m_buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("&OK"));
    bottom->addWidget(m_buttons);
    outer->addLayout(bottom);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &COrgItemEditDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &COrgItemEditDlg::reject);
    connect(m_itemButton, &QPushButton::clicked, this, &COrgItemEditDlg::ShowItemMenu);
    connect(m_keywords, &COrgKeywordsEditCtrl::HintChanged, m_hint, &QLabel::setText);
    // Only user edits notify the core; textEdited does not fire for the setText calls in Open.
    connect(m_keywords, &QLineEdit::textEdited, this, [this] { m_core.KeywordsEdited(); });
    connect(m_image, &COrgImageBox::ChangeRequested, this, [this] { ChangeImage(); });
    connect(m_image, &COrgImageBox::ClearRequested, this, [this] { ClearImage(); });

    auto* find = new QAction(QStringLiteral("Find..."), this);
    find->setShortcut(QKeySequence::Find);
    // With this context the Find shortcut works only while the note has focus, leaving the key
    // free in other fields.
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_note->addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        // The find dialog is modal and lives only for the exec call.
        COrgFindTextDlg dialog(m_note, this);
        dialog.exec();
    });

    // Created idle: Open starts the timer and a successful accept stops it.
    m_timer = new QTimer(this);
    m_timer->setInterval(kOrgEditTimerMs);
    connect(m_timer, &QTimer::timeout, this, &COrgItemEditDlg::OnTimer);
}

COrgItemEditDlg::~COrgItemEditDlg() = default;

QLabel* COrgItemEditDlg::AddRow(const QString& label, QWidget* field) {
    // Each call appends a row below the rows already in the grid, so rows appear in the order they
    // were added.
    const int row = m_own->rowCount();
    auto* text = new QLabel(label, this);
    text->setBuddy(field);
    m_own->addWidget(text, row, 0);
    m_own->addWidget(field, row, 1);
    return text;
}

QLabel* COrgItemEditDlg::AddRow(const QString& label, QLayout* fields, QWidget* buddy) {
    const int row = m_own->rowCount();
    auto* text = new QLabel(label, this);
    // For a row of several widgets, the buddy names which one the label's mnemonic focuses.
    text->setBuddy(buddy);
    m_own->addWidget(text, row, 0);
    m_own->addLayout(fields, row, 1);
    return text;
}

void COrgItemEditDlg::SetNoteStretch(int stretch) {
    m_middle->setStretchFactor(m_note, stretch);
}

QString COrgItemEditDlg::TitleForSave() const {
    return m_title->text();
}

QWidget* COrgItemEditDlg::FirstField() const {
    return m_title;
}

void COrgItemEditDlg::Open() {
    // The folder list is filled before its selection is set, since SetSelectedPaths can only
    // select rows that exist.
    setWindowTitle(m_core.Caption(m_caption));
    m_folders->Fill(m_core.Doc());
    m_folders->SetSelectedPaths(m_core.InitialFolders());
    const QStringList folders = m_core.InitialFolders();
    // Keyword completion ranks the first initial folder's items first; with no initial folder a
    // single backslash is used as the path.
    m_keywords->SetFolder(folders.value(0, QStringLiteral("\\")));
    m_title->setText(m_core.Item().GetTitle());
    // Caret at the start so that a long title shows its beginning.
    m_title->setCursorPosition(0);
    m_keywords->setText(m_core.KeywordsText());
    LoadNote();
    const QString image = m_core.ImagePath();
    // An unreadable image leaves the box showing no image and names the path in its tooltip; the
    // core's image path is left alone.
    if (!image.isEmpty() && !m_image->ShowFile(image))
        m_image->setToolTip(QStringLiteral("The image could not be read: ") + image);
    // Item commands need a stored item, so the button is disabled for a new one.
    m_itemButton->setEnabled(!m_core.IsNew());
    m_itemButton->setToolTip(m_core.ItemMenuTip());
    LoadOwn();
    m_relations->Refresh();

    const QString reason = m_core.ReadOnlyReason();
    // An empty reason means editable; any other reason disables OK and shows the reason as its
    // tooltip.
    const bool readOnly = !reason.isEmpty();
    m_ok->setEnabled(!readOnly);
    m_ok->setToolTip(reason);
    m_title->setReadOnly(readOnly);
    m_keywords->setReadOnly(readOnly);
    m_note->setReadOnly(readOnly);
    m_formatBar->SetEditable(!readOnly);
    // The pane stays read-only if it already was, even when the item itself is editable.
    m_relations->SetReadOnly(readOnly || m_relations->Pane().IsReadOnly());
    m_image->setEnabled(!readOnly);
    ApplyReadOnlyOwn(readOnly);
    // Runs after LoadOwn and ApplyReadOnlyOwn so that it sees the subclass's final widgets.
    SetTabOrder();
    FirstField()->setFocus(Qt::OtherFocusReason);
    m_timer->start();
}

void COrgItemEditDlg::SetTabOrder() {
    QList<QWidget*> before = {m_folders, m_keywords, m_title};
    QList<QWidget*> after = {m_note,
                             m_image,
                             m_relations->List(),
                             m_relations->AddButton(),
                             m_relations->RemoveButton(),
                             m_relations->VoiceButton(),
                             m_itemButton};
    for (QAbstractButton* button : m_buttons->buttons())
        after << button;
    // Widgets in before and after are placed explicitly; common keeps them out of the scan below.
    QSet<QWidget*> common(before.begin(), before.end());
    common.unite(QSet<QWidget*>(after.begin(), after.end()));
    // The editor's own fields, in the order they were made: the focus chain as it stands.
    QList<QWidget*> own;
    QSet<QWidget*> taken;
    // Walks the dialog's focus chain once, from the first widget until it comes back round to the
    // dialog.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Skips widgets Tab cannot reach, widgets that hand focus to a proxy, and widgets placed
        // explicitly.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || common.contains(w))
            continue;
        bool inside = false;
        // Descendants of a widget already taken, or of one placed explicitly, are skipped, so only
        // the outermost focusable widget of each own field enters the order.
        for (QWidget* up = w->parentWidget(); up && up != this && !inside; up = up->parentWidget())
            inside = taken.contains(up) || common.contains(up);
        if (inside)
            continue;
        own << w;
        taken.insert(w);
    }
    const QList<QWidget*> order = before + own + after;
    // Links each widget to the next one: five widgets take four setTabOrder calls.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void COrgItemEditDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fits the window to the screen; later shows keep the size and place the
    // user left.
    if (m_placed)
        return;
    m_placed = true;
    // On a small screen the editor takes what there is; its lists and the note scroll.
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // Example: with 1000x800 available and a 1200x700 dialog the limit is 950x736, so the
        // dialog becomes 950x700 and is centred on the available area.
        const QSize fit = size().boundedTo(QSize(room.width() * 95 / 100, room.height() * 92 / 100));
        // A dialog that already fits is neither resized nor moved.
        if (fit != size()) {
            resize(fit);
            move(room.center() - rect().center());
        }
    }
}

void COrgItemEditDlg::LoadNote() {
    m_note->LoadBody(m_core.Item().GetBody().ToByteArray());
    // After the stored body bytes are loaded, the formatting buttons are brought in line with the
    // loaded text.
    m_formatBar->UpdateCommandStates();
}

void COrgItemEditDlg::OnTimer() {
    // The subclass's work runs on every tick; the keyword step runs only when the core's Tick
    // returns true.
    OnOwnTick();
    if (m_core.Tick()) {
        const QStringList keywords = OrgParseKeywords(m_keywords->text());
        // The working copy is written only when the parsed keywords differ from those it already
        // holds.
        if (m_core.Item().GetKeywords() != keywords)
            m_core.Item().SetKeywords(keywords);
        m_relations->Refresh();
    }
}

bool COrgItemEditDlg::ChangeImage() {
    if (m_core.IsReadOnly())
        return false;
    const std::optional<QString> path = OrgDesktop().ChooseOpenFile(kOrgImageChooserTitle, kOrgImageFilter);
    // A cancelled chooser or an empty path changes nothing.
    if (!path || path->isEmpty())
        return false;
    return ChangeImageTo(*path);
}

bool COrgItemEditDlg::ChangeImageTo(const QString& path) {
    QString problem;
    if (!m_image->ShowFile(path, &problem)) {
        // The picture shown and stored stays as it was.
        OrgDesktop().MessageBox(QStringLiteral("The image could not be read:\r\n") + path +
                                    (problem.isEmpty() ? QString() : QStringLiteral("\r\n") + problem),
                                QString(), EOrgMsgButtons::Ok, EOrgMsgIcon::Warning);
        return false;
    }
    // The core records the file only after the box has read it, so the box and the core agree.
    m_core.SetImageFile(path);
    return true;
}

bool COrgItemEditDlg::ClearImage() {
    // The box is cleared only when the core's ClearImage returns true; otherwise it keeps showing
    // the picture.
    if (m_core.IsReadOnly() || !m_core.ClearImage())
        return false;
    m_image->ShowNone();
    return true;
}

void COrgItemEditDlg::ShowItemMenu() {
    if (m_core.IsNew())
        return;
    const int chosen = OrgDesktop().ChooseFromMenu(COrgItemEditCore::ItemMenu());
    // A negative choice means the menu was dismissed.
    if (chosen < 0)
        return;
    m_core.RunItemCommand(chosen);
    // An item removed from its last folder is gone: there is nothing left to edit.
    if (chosen == COrgItemEditCore::ItemRemove && !m_core.ItemStillStored())
        reject();
}

void COrgItemEditDlg::accept() {
    // When read-only, OK does nothing and the dialog stays open.
    if (m_core.IsReadOnly())
        return;
    // A subclass that rejects its fields keeps the editor open so the user can correct them.
    if (!StoreOwn())
        return;
    // A note that was not touched keeps its exact bytes.
    if (m_note->document()->isModified())
        m_core.Item().SetBody(OrgTextDocumentToRtf(*m_note->document()));
    // The core gets the title, the selected folders and the raw keywords text; if saving fails the
    // editor stays open and the timer keeps running.
    if (!m_core.Save(TitleForSave(), m_folders->SelectedPaths(), m_keywords->text()))
        return;
    // The timer is stopped before closing so no tick runs on a finished editor.
    m_timer->stop();
    QDialog::accept();
}

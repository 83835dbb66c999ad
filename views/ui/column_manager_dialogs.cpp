/*
 * The Qt windows of a folder's column tools, each a thin shell over a manager object. Every dialog
 * builds its widgets once, fills its lists from what the manager holds, and passes each button to
 * the manager, refilling the lists only when the manager reports a change. OK closes a window only
 * when the manager's Accept returns true, so a refused OK leaves it open. COrgQtColumnDialogs
 * opens these dialogs modally over one parent window, and OrgShowColumnManager hands it to
 * OrgColumnsOpenColumnMgrDlg, which decides what to open. A refill keeps the selected row whenever
 * that row still exists.
 */
#include "views/ui/column_manager_dialogs.h"

#include "app/help_topics.h"
#include "platform/desktop.h"
#include "platform/ui/qt_desktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Auto-default is off so that Enter goes to the dialog's default button (OK or Next) rather than
// to whichever push button has focus. The tooltip is set only when non-empty, so passing an empty
// string leaves the button without one.
QPushButton* MakeButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

// The info lines of both managers: several lines of text that must never be cut off.
QLabel* MakeInfo(const QString& text, QWidget* parent) {
    // Word wrap lets the lines grow taller instead of being cut, and text selection lets the user
    // copy the info.
    auto* info = new QLabel(OrgQtDisplayText(text), parent);
    info->setObjectName(QStringLiteral("info"));
    info->setWordWrap(true);
    info->setFrameShape(QFrame::StyledPanel);
    info->setMargin(6);
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return info;
}

// The list is cleared and rebuilt in the manager's order, so list row i is column i. The managers'
// row arguments depend on that match.
void FillList(QListWidget* list, const COrgColumnList& columns, bool details) {
    list->clear();
    for (const COrgColumnDef& column : columns)
        list->addItem(OrgColumnEntryText(column, details));
}
} // namespace

// ---- scope ----

COrgColumnScopeDlg::COrgColumnScopeDlg(const QString& folderTitle, QWidget* parent) : QDialog(parent) {
    setWindowTitle(kOrgColumnsScopeCaption);
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(OrgQtDisplayText(kOrgColumnsScopeInfo), this);
    info->setWordWrap(true);
    layout->addWidget(info);
    layout->addSpacing(6);
    // value() returns an empty string for a missing entry, so a short choice list gives an
    // unlabelled radio button rather than an out-of-range access. Global starts checked, so
    // pressing Next right away yields Global.
    const QStringList choices = OrgColumnsScopeChoices(folderTitle);
    m_global = new QRadioButton(choices.value(0), this);
    m_folder = new QRadioButton(choices.value(1), this);
    m_global->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(m_global);
    group->addButton(m_folder);
    layout->addWidget(m_global);
    layout->addWidget(m_folder);
    layout->addSpacing(6);
    layout->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    m_next = buttons->addButton(QStringLiteral("&Next"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // A HelpRole button does not emit accepted or rejected, so clicking Help opens the topic and
    // leaves the dialog open.
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    m_next->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { OrgShowHelpTopic(kOrgColumnsHelpTopic); });
    layout->setContentsMargins(14, 14, 14, 10);
    // Width is at least 460 px, height whatever the layout asks for.
    resize(qMax(sizeHint().width(), 460), sizeHint().height());
}

// Anything other than Next counts as Cancel, including Esc and closing the window, since those
// leave result() not Accepted.
EOrgColumnScope COrgColumnScopeDlg::Scope() const {
    if (result() != QDialog::Accepted)
        return EOrgColumnScope::Cancel;
    return m_global->isChecked() ? EOrgColumnScope::Global : EOrgColumnScope::CurrentFolder;
}

// ---- adding a user field ----

COrgColumnMgrAddUserColumnDlg::COrgColumnMgrAddUserColumnDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kOrgAddUserColumnCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setToolTip(kOrgTipFieldName);
    m_name->setMinimumWidth(260);
    form->addRow(QStringLiteral("Name:"), m_name);
    auto* displayRow = new QHBoxLayout;
    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("displayName"));
    m_display->setToolTip(kOrgTipDisplayName);
    m_auto = new QCheckBox(QStringLiteral("Auto"), this);
    m_auto->setToolTip(kOrgTipAutoDisplay);
    // The Auto box and whether the display field is editable both start from the form's own
    // defaults, so the widgets and the form agree before the first tick.
    m_auto->setChecked(m_form.autoDisplay);
    displayRow->addWidget(m_display, 1);
    displayRow->addWidget(m_auto);
    form->addRow(QStringLiteral("Display as:"), displayRow);
    m_kind = new QComboBox(this);
    m_kind->setToolTip(kOrgTipFieldKind);
    m_kind->addItems(OrgColumnKinds());
    m_kind->setCurrentText(kOrgColumnKindString);
    form->addRow(QStringLiteral("Type:"), m_kind);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgColumnMgrAddUserColumnDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_display->setEnabled(m_form.DisplayNameEditable());
    // The fields are read first so that the form sees the new Auto state before
    // DisplayNameEditable is asked.
    connect(m_auto, &QCheckBox::toggled, this, [this] {
        ReadFields();
        m_display->setEnabled(m_form.DisplayNameEditable());
    });
    // The timer starts with the dialog and runs until accept stops it. Each tick lets the form
    // recompute the display name from the current fields.
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &COrgColumnMgrAddUserColumnDlg::Tick);
    m_timer.start();
}

void COrgColumnMgrAddUserColumnDlg::ReadFields() {
    // Only the name is trimmed; the display name is passed as typed.
    m_form.name = m_name->text().trimmed();
    m_form.displayName = m_display->text();
    m_form.autoDisplay = m_auto->isChecked();
    m_form.kind = m_kind->currentText();
}

// setText runs only when the form changed the text. Setting it on every tick would reset the
// cursor and selection in a field the user may be editing.
void COrgColumnMgrAddUserColumnDlg::Tick() {
    ReadFields();
    m_form.Tick();
    if (m_display->text() != m_form.displayName)
        m_display->setText(m_form.displayName);
}

// When the form refuses, focus goes back to the name and the dialog stays open. The timer is
// stopped before closing so that no later tick changes the form Form() returns.
void COrgColumnMgrAddUserColumnDlg::accept() {
    ReadFields();
    if (!m_form.Accept()) {
        m_name->setFocus();
        return;
    }
    m_timer.stop();
    QDialog::accept();
}

// ---- user fields ----

COrgColumnUserDefinedMgrDlg::COrgColumnUserDefinedMgrDlg(COrgUserFieldsManager& manager, QWidget* parent)
    : QDialog(parent), m_manager(manager) {
    setWindowTitle(kOrgUserFieldsMgrCaption);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_info = MakeInfo(m_manager.InfoText(), this);
    layout->addWidget(m_info);
    auto* row = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setToolTip(kOrgTipAvailableList);
    m_list->setMinimumHeight(200);
    row->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    m_add = MakeButton(QStringLiteral("&Add"), kOrgTipAddUserField, this);
    m_delete = MakeButton(QStringLiteral("&Delete"), QString(), this);
    side->addWidget(m_add);
    side->addWidget(m_delete);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);
    m_details = new QCheckBox(QStringLiteral("&Show details (advanced)"), this);
    m_details->setToolTip(kOrgTipDetails);
    layout->addWidget(m_details);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgColumnUserDefinedMgrDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &COrgColumnUserDefinedMgrDlg::AddField);
    connect(m_delete, &QPushButton::clicked, this, &COrgColumnUserDefinedMgrDlg::DeleteSelected);
    connect(m_details, &QCheckBox::toggled, this, [this] { Fill(); });
    Fill();
    resize(qMax(sizeHint().width(), 560), qMax(sizeHint().height(), 420));
}

// The current row is restored only while it exists. For example, if row 3 was current and the list
// now has 3 rows, nothing is selected.
void COrgColumnUserDefinedMgrDlg::Fill() {
    const int row = m_list->currentRow();
    FillList(m_list, m_manager.Fields(), m_details->isChecked());
    if (row >= 0 && row < m_list->count())
        m_list->setCurrentRow(row);
}

// The add form runs modally over this dialog. The list is refilled only if the manager's checks
// accept the new field, and then its last row is selected.
void COrgColumnUserDefinedMgrDlg::AddField() {
    COrgColumnMgrAddUserColumnDlg form(this);
    if (form.exec() != QDialog::Accepted)
        return;
    if (m_manager.Add(form.Form())) {
        Fill();
        m_list->setCurrentRow(m_list->count() - 1);
    }
}

// A current item that is not selected counts as no selection, so the user gets a message rather
// than a delete of an unseen row.
void COrgColumnUserDefinedMgrDlg::DeleteSelected() {
    const QListWidgetItem* current = m_list->currentItem();
    const int row = current && current->isSelected() ? m_list->currentRow() : -1;
    if (row < 0) {
        OrgDesktop().MessageBox(QStringLiteral("First select one of the columns"));
        return;
    }
    if (m_manager.Delete(row))
        Fill();
}

// When the manager's Accept fails, the dialog stays open.
void COrgColumnUserDefinedMgrDlg::accept() {
    if (m_manager.Accept())
        QDialog::accept();
}

// ---- visible columns ----

COrgColumnMgrDlg::COrgColumnMgrDlg(COrgVisibleColumnsManager& manager, COrgColumnDialogs* dialogs,
                                   QWidget* parent)
    : QDialog(parent), m_manager(manager), m_dialogs(dialogs) {
    setWindowTitle(kOrgColumnMgrCaption);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_info = MakeInfo(m_manager.InfoText(), this);
    layout->addWidget(m_info);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Available columns"), this));
    m_available = new QListWidget(this);
    m_available->setObjectName(QStringLiteral("available"));
    m_available->setToolTip(kOrgTipAvailableList);
    left->addWidget(m_available, 1);
    QPushButton* manage = MakeButton(QStringLiteral("Manage"), kOrgTipManage, this);
    left->addWidget(manage, 0, Qt::AlignLeft);
    lists->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    QPushButton* add = MakeButton(QStringLiteral(">"), kOrgTipAddVisible, this);
    // The add button is as wide as its ">" text plus 32 px, so it stays narrow between the two
    // lists.
    add->setFixedWidth(add->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 32);
    middle->addWidget(add);
    middle->addStretch(1);
    lists->addLayout(middle);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Visible columns"), this));
    m_visible = new QListWidget(this);
    m_visible->setObjectName(QStringLiteral("visible"));
    m_visible->setToolTip(kOrgTipVisibleList);
    right->addWidget(m_visible, 1);
    lists->addLayout(right, 1);

    auto* side = new QVBoxLayout;
    // The spacing of about one label line moves the side buttons down, level with the lists
    // instead of the captions above them.
    side->addSpacing(m_available->fontMetrics().height() + 6);
    QPushButton* up = MakeButton(QStringLiteral("Move up"), kOrgTipMoveUp, this);
    QPushButton* down = MakeButton(QStringLiteral("Move down"), kOrgTipMoveDown, this);
    QPushButton* remove = MakeButton(QStringLiteral("Delete"), kOrgTipDelete, this);
    QPushButton* reset = MakeButton(QStringLiteral("Reset all"), m_manager.ResetTooltip(), this);
    for (QPushButton* button : {up, down, remove})
        side->addWidget(button);
    side->addStretch(1);
    side->addWidget(reset);
    lists->addLayout(side);
    layout->addLayout(lists, 1);
    // Button(text) searches this list by exact text, so a caption change here must also be made by
    // its callers.
    m_buttons = {manage, add, up, down, remove, reset};

    m_details = new QCheckBox(QStringLiteral("&Show details (advanced)"), this);
    m_details->setToolTip(kOrgTipDetails);
    layout->addWidget(m_details);
    m_basedOn = new QLabel(this);
    m_basedOn->setObjectName(QStringLiteral("basedOn"));
    m_basedOn->setWordWrap(true);
    layout->addWidget(m_basedOn);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &COrgColumnMgrDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &COrgColumnMgrDlg::AddSelected);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &COrgColumnMgrDlg::AddSelected);
    connect(up, &QPushButton::clicked, this, &COrgColumnMgrDlg::MoveUp);
    connect(down, &QPushButton::clicked, this, &COrgColumnMgrDlg::MoveDown);
    connect(remove, &QPushButton::clicked, this, &COrgColumnMgrDlg::DeleteSelected);
    connect(reset, &QPushButton::clicked, this, &COrgColumnMgrDlg::ResetAll);
    connect(manage, &QPushButton::clicked, this, &COrgColumnMgrDlg::Manage);
    // Toggling details refills both lists, because each entry's text depends on it. The visible
    // list keeps its selected row.
    connect(m_details, &QCheckBox::toggled, this, [this] {
        FillAvailable();
        FillVisible(SelectedRow(m_visible));
    });
    FillAvailable();
    FillVisible(-1);
    resize(qMax(sizeHint().width(), 680), qMax(sizeHint().height(), 520));
}

// The match is on the exact text, any '&' included; nullptr when no button has it.
QPushButton* COrgColumnMgrDlg::Button(const QString& text) const {
    for (QPushButton* button : m_buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

// -1 when there is no current item or the current item is not selected.
int COrgColumnMgrDlg::SelectedRow(QListWidget* list) const {
    const QListWidgetItem* current = list->currentItem();
    return current && current->isSelected() ? list->currentRow() : -1;
}

void COrgColumnMgrDlg::FillAvailable() {
    const int row = SelectedRow(m_available);
    FillList(m_available, m_manager.Available(), m_details->isChecked());
    if (row >= 0 && row < m_available->count())
        m_available->setCurrentRow(row);
}

// A select of -1 or past the end leaves no current row. The based-on line is always refreshed, but
// it is shown only with details.
void COrgColumnMgrDlg::FillVisible(int select) {
    FillList(m_visible, m_manager.Visible(), m_details->isChecked());
    if (select >= 0 && select < m_visible->count())
        m_visible->setCurrentRow(select);
    // Where the list comes from matters only to whoever asked for the details.
    m_basedOn->setText(m_manager.BasedOnText());
    m_basedOn->setVisible(m_details->isChecked());
}

// With nothing selected, -1 goes to the manager. After a successful add, the last visible row is
// selected.
void COrgColumnMgrDlg::AddSelected() {
    if (m_manager.AddVisible(SelectedRow(m_available)))
        FillVisible(static_cast<int>(m_manager.Visible().size()) - 1);
}

// The manager returns the row the column ended up in. The same row means nothing moved (for
// example, row 0 stays 0), so there is no refill. Row 2 returning 1 refills and selects row 1.
void COrgColumnMgrDlg::MoveUp() {
    const int row = SelectedRow(m_visible);
    const int moved = m_manager.MoveUp(row);
    if (moved != row)
        FillVisible(moved);
}

void COrgColumnMgrDlg::MoveDown() {
    const int row = SelectedRow(m_visible);
    const int moved = m_manager.MoveDown(row);
    if (moved != row)
        FillVisible(moved);
}

// After a delete, the same row is selected, or the new last one. Deleting row 4 of 5 leaves 4 rows
// and selects min(4, 3) = 3; an empty list gives -1 and no selection.
void COrgColumnMgrDlg::DeleteSelected() {
    const int row = SelectedRow(m_visible);
    if (m_manager.Delete(row))
        FillVisible(qMin(row, static_cast<int>(m_manager.Visible().size()) - 1));
}

// QDialog::accept is called directly, not this class's accept, so the manager's Accept is skipped.
// When ResetAll returns false, the dialog stays open.
void COrgColumnMgrDlg::ResetAll() {
    // The folder's own list is gone already: closing must not store the old one again.
    if (m_manager.ResetAll())
        QDialog::accept();
}

// The local dialogs are used only when none were passed in. The available list is refilled
// afterwards because the user fields may have changed.
void COrgColumnMgrDlg::Manage() {
    // The user-fields manager opens over this dialog.
    COrgQtColumnDialogs over(this);
    m_manager.Manage(m_dialogs ? *m_dialogs : over);
    FillAvailable();
}

void COrgColumnMgrDlg::accept() {
    if (m_manager.Accept())
        QDialog::accept();
}

// ---- the dialogs behind the entry point ----

EOrgColumnScope COrgQtColumnDialogs::AskScope(const QString& folderTitle) {
    // The exec result is read back through Scope, so any way out but Next yields Cancel.
    COrgColumnScopeDlg dialog(folderTitle, m_parent);
    dialog.exec();
    return dialog.Scope();
}

bool COrgQtColumnDialogs::RunVisibleColumnsManager(COrgVisibleColumnsManager& manager) {
    // No dialogs are passed, so Manage in this window opens the user-fields manager over it.
    COrgColumnMgrDlg dialog(manager, nullptr, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool COrgQtColumnDialogs::RunUserFieldsManager(COrgUserFieldsManager& manager) {
    COrgColumnUserDefinedMgrDlg dialog(manager, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

// OrgColumnsOpenColumnMgrDlg decides which windows open; this wraps parent so each of them opens
// over it, and returns that call's result.
bool OrgShowColumnManager(QWidget* parent, int itemType, EOrgColumnMgrMode mode, const QString& folderPath,
                          bool askScope, COrgDocument* doc) {
    COrgQtColumnDialogs dialogs(parent);
    return OrgColumnsOpenColumnMgrDlg(dialogs, itemType, mode, folderPath, askScope, doc);
}

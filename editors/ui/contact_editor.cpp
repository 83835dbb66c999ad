/*
 * Builds the contact editor's widgets on top of the shared item editor and moves the contact's
 * variables in and out of them. Name fields map one-to-one onto variables of the same name. The
 * group edits show either the personal or the business variables, named by a group prefix plus the
 * field name, and m_group records which set they currently hold. Switching groups therefore stores
 * the shown set before it loads the other. Labels of linked fields act as links through the event
 * filter, and the title is either typed by hand or rebuilt from the names on each tick.
 */
#include "editors/ui/contact_editor.h"

#include "store/item_types.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

namespace {
// One row of a group column; the two tables below decide the order, labels, tips and links of the
// group edits.
struct SGroupField {
    const char* name;  // the variable's name after the group's prefix
    const char* label; // the label, with its mnemonic
    int link;          // -1, or an EOrgContactLink
    const char* tip;
};
constexpr int kNoLink = -1;
const SGroupField kAddressFields[] = {
    {"Title", "Title:", kNoLink, "Mr./Ms./etc..."},
    {"Street address", "&Address:", kNoLink, nullptr},
    {"City", "City:", kNoLink, nullptr},
    {"State", "State:", kNoLink, nullptr},
    {"ZIP", "ZIP:", kNoLink, nullptr},
    {"Country", "Country:", kNoLink, nullptr},
};
const SGroupField kContactFields[] = {
    {"E-mails", "&e-mail:", static_cast<int>(EOrgContactLink::Email), "Send e-mail"},
    {"Mivvix", "Mivvix:", static_cast<int>(EOrgContactLink::Messenger), nullptr},
    {"Web", "Web:", static_cast<int>(EOrgContactLink::Web), "Open URL"},
    {"Phone", "P&hone:", static_cast<int>(EOrgContactLink::Call), nullptr},
    {"Mobile phone", "Mobile phone:", static_cast<int>(EOrgContactLink::Call), nullptr},
    {"Fax", "Fax:", kNoLink, nullptr},
    {"Skype", "Skype:", static_cast<int>(EOrgContactLink::Call), "Make a call"},
    {"ICQ", "ICQ:", kNoLink, nullptr},
    {"MSN", "MSN:", kNoLink, nullptr},
    {"Yahoo", "Yahoo:", kNoLink, nullptr},
    {"Jabber", "Jabber:", kNoLink, nullptr},
};
// These labels are indexed in step with OrgContactNameFields(), so that list must have no more
// than these five entries.
const char* const kGeneralLabels[] = {"F&irst name:", "&Middle name:", "&Last name:", "Nick:", "Company:"};

// Only the contact table is searched, and no address field has a link.
int LinkOf(const QString& name) {
    for (const SGroupField& field : kContactFields)
        if (name == QLatin1String(field.name))
            return field.link;
    return kNoLink;
}
} // namespace

COrgEditContact::COrgEditContact(const COrgItem& contact, bool newItem, const QString& folder,
                                 QWidget* parent, COrgDocument* doc)
    : COrgItemEditDlg(contact, newItem, folder, QStringLiteral("Editing contact"), parent, doc) {
    auto* titleRow = new QHBoxLayout;
    m_manualTitle = new QCheckBox(QStringLiteral("Edit title manually"), this);
    m_manualTitle->setToolTip(kOrgContactManualTitleTip);
    titleRow->addWidget(TitleEdit(), 1);
    titleRow->addWidget(m_manualTitle);
    AddRow(QStringLiteral("&Title (display as):"), titleRow, TitleEdit());

    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* generalForm = new QFormLayout(general);
    const QStringList& names = OrgContactNameFields();
    for (int i = 0; i < names.size(); ++i) {
        auto* edit = new QLineEdit(general);
        edit->setObjectName(names[i]);
        // Name edits and group edits share one map keyed by field name. The two groups reuse the
        // same group edits, and only the variable prefix changes.
        m_fields.insert(names[i], edit);
        generalForm->addRow(QString::fromLatin1(kGeneralLabels[i]), edit);
    }

    auto* groups = new QGroupBox(QStringLiteral("Personal / Business"), this);
    auto* groupsLayout = new QVBoxLayout(groups);
    auto* radios = new QHBoxLayout;
    m_personal = new QRadioButton(QStringLiteral("Per&sonal"), groups);
    m_business = new QRadioButton(QStringLiteral("&Business"), groups);
    auto* radioGroup = new QButtonGroup(this);
    radioGroup->addButton(m_personal);
    radioGroup->addButton(m_business);
    m_personal->setChecked(true);
    radios->addWidget(m_personal);
    radios->addWidget(m_business);
    radios->addStretch(1);
    groupsLayout->addLayout(radios);
    auto* columns = new QHBoxLayout;
    // Builds one bold-headed column of labelled edits from a table and adds it to the row of
    // columns with the given stretch.
    const auto addFields = [&](const QString& heading, const auto& fields, int stretch) {
        auto* form = new QFormLayout;
        auto* caption = new QLabel(heading, groups);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        form->addRow(caption);
        for (const SGroupField& field : fields) {
            const QString name = QString::fromLatin1(field.name);
            auto* edit = new QLineEdit(groups);
            edit->setObjectName(name);
            if (field.tip)
                edit->setToolTip(QString::fromLatin1(field.tip));
            auto* label = new QLabel(QString::fromLatin1(field.label), groups);
            label->setBuddy(edit);
            if (field.link != kNoLink) {
                // A label that opens its value: drawn as a link, clicked as one.
                label->setStyleSheet(QStringLiteral("color: #0000ee; text-decoration: underline;"));
                label->setCursor(Qt::PointingHandCursor);
                label->installEventFilter(this);
                // The filter uses this map to turn a clicked label back into its field's name.
                m_linkLabels.insert(label, name);
            }
            m_fields.insert(name, edit);
            m_labels.insert(name, label);
            form->addRow(label, edit);
        }
        columns->addLayout(form, stretch);
    };
    // E-mail and web addresses are the long ones.
    addFields(QStringLiteral("Address:"), kAddressFields, 2);
    addFields(QStringLiteral("Contact information:"), kContactFields, 3);
    groupsLayout->addLayout(columns);
    // This sets the tip that the table leaves out for that field.
    m_fields.value(QStringLiteral("Mivvix"))->setToolTip(kOrgContactMessengerTip);

    // Both group boxes go below the rows already in the shared grid, each spanning its two
    // columns.
    const int row = OwnFields()->rowCount();
    OwnFields()->addWidget(general, row, 0, 1, 2);
    OwnFields()->addWidget(groups, row + 1, 0, 1, 2);

    connect(m_manualTitle, &QCheckBox::toggled, this, [this] { UpdateTitleMode(); });
    connect(m_personal, &QRadioButton::clicked, this, [this] { ShowGroup(EOrgContactGroup::Personal); });
    connect(m_business, &QRadioButton::clicked, this, [this] { ShowGroup(EOrgContactGroup::Business); });
    // Called last, once every edit and label exists.
    Open();
}

void COrgEditContact::LoadOwn() {
    const COrgVarSet& vars = Item().Vars();
    for (const QString& name : OrgContactNameFields())
        m_fields.value(name)->setText(vars.GetString(name));
    // Loading always starts on the personal group, whichever group was shown before.
    m_group = EOrgContactGroup::Personal;
    m_personal->setChecked(true);
    LoadGroup(m_group);
    // A title the user once typed differs from the one the names make: it stays theirs.
    const QString title = Item().GetTitle();
    // A new contact never starts in manual mode. An existing one whose stored title is "Bob" while
    // the names make "Robert Smith" does.
    m_manualTitle->setChecked(!m_core.IsNew() && !title.isEmpty() && title != OrgContactTitle(Item(), false));
    UpdateTitleMode();
}

void COrgEditContact::LoadGroup(EOrgContactGroup group) {
    const QString prefix = OrgContactGroupPrefix(group);
    const COrgVarSet& vars = Item().Vars();
    for (const QString& name : OrgContactGroupFields())
        m_fields.value(name)->setText(vars.GetString(prefix + name));
}

void COrgEditContact::StoreGroup(EOrgContactGroup group) {
    const QString prefix = OrgContactGroupPrefix(group);
    COrgVarSet& vars = m_core.Item().Vars();
    for (const QString& name : OrgContactGroupFields()) {
        const QString text = m_fields.value(name)->text();
        // An empty field that was never stored stays unstored.
        if (vars.GetString(prefix + name) != text || (!text.isEmpty() && !vars.Find(prefix + name)))
            vars.SetString(prefix + name, text);
    }
}

void COrgEditContact::ShowGroup(EOrgContactGroup group) {
    if (group == m_group)
        return;
    // The shown edits are stored into the group being left before m_group changes. Asking for the
    // group already shown returns early, so nothing is stored or reloaded.
    StoreGroup(m_group);
    m_group = group;
    LoadGroup(group);
    (group == EOrgContactGroup::Personal ? m_personal : m_business)->setChecked(true);
}

QString COrgEditContact::BuiltTitle() const {
    return OrgContactDisplayName(m_fields.value(QStringLiteral("First name"))->text(),
                                 m_fields.value(QStringLiteral("Middle name"))->text(),
                                 m_fields.value(QStringLiteral("Last name"))->text(),
                                 m_fields.value(QStringLiteral("Company"))->text());
}

void COrgEditContact::UpdateTitleMode() {
    const bool manual = m_manualTitle->isChecked();
    // The title edit is writable only in manual mode and only while the item can be changed.
    TitleEdit()->setReadOnly(!manual || m_core.IsReadOnly());
    if (!manual)
        TitleEdit()->setText(BuiltTitle());
}

void COrgEditContact::OnOwnTick() {
    // The built title is set only when it differs from the edit's text, so unchanged names leave
    // the edit untouched.
    if (!m_manualTitle->isChecked() && TitleEdit()->text() != BuiltTitle())
        TitleEdit()->setText(BuiltTitle());
}

QString COrgEditContact::TitleForSave() const {
    // In automatic mode the title is built from the names at save time, not taken from the edit.
    return m_manualTitle->isChecked() ? TitleEdit()->text() : BuiltTitle();
}

QWidget* COrgEditContact::FirstField() const {
    // The title writes itself from the names until the user takes it over.
    return m_manualTitle->isChecked() ? static_cast<QWidget*>(TitleEdit())
                                      : m_fields.value(QStringLiteral("First name"));
}

bool COrgEditContact::StoreOwn() {
    COrgVarSet& vars = m_core.Item().Vars();
    for (const QString& name : OrgContactNameFields()) {
        const QString text = m_fields.value(name)->text();
        // This follows the same write rule as the group fields.
        if (vars.GetString(name) != text || (!text.isEmpty() && !vars.Find(name)))
            vars.SetString(name, text);
    }
    // Only the shown group is stored here; the other group's edits were stored when it was
    // switched away from.
    StoreGroup(m_group);
    return true;
}

void COrgEditContact::ApplyReadOnlyOwn(bool readOnly) {
    for (QLineEdit* edit : m_fields)
        edit->setReadOnly(readOnly);
    m_manualTitle->setEnabled(!readOnly);
    // This reapplies the title edit's state, which follows the core's read-only check rather than
    // the readOnly argument.
    UpdateTitleMode();
}

bool COrgEditContact::OpenField(const QString& name) {
    const int link = LinkOf(name);
    QLineEdit* edit = m_fields.value(name);
    // Unknown names and fields without a link do nothing and return false.
    if (link == kNoLink || !edit)
        return false;
    // The value opened is the edit's current text, which may not have been saved yet.
    return OrgOpenContactLink(static_cast<EOrgContactLink>(link), edit->text());
}

bool COrgEditContact::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && m_linkLabels.contains(label) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            OpenField(m_linkLabels.value(label));
            return true;
        }
    }
    return COrgItemEditDlg::eventFilter(watched, event);
}

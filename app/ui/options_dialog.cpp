/*
 * Edits the general options on a copy. COrgOptionsSheet keeps the process-wide options map twice:
 * once as the untouched original, and once as the working map that COrgOptionsPageGeneral reads
 * into its check boxes and two date-format edits. The page's ">>" buttons open menus that clear,
 * replace or insert a format pattern. A timer re-renders both previews every 300 ms while the page
 * is shown. On OK the page writes its controls back into the working map, and only keys whose text
 * differs from the original go into the store.
 */
#include "app/ui/options_dialog.h"

#include "app/ui/database_tools.h"
#include "base/date_text.h"
#include "base/options.h"
#include "store/ui/lifecycle_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {
// The key is a reference to an option-name constant, read when the page is built.
struct SCheckOption {
    const QString& key;
    const char* label;
};

// In the order the page has always shown them.
const SCheckOption kCheckOptions[] = {
    {kOrgOptStartMinimized, "Always start minimized"},
    {kOrgOptDontShowAdvisor, "Don't show 'Advisor' at startup"},
    {kOrgOptCompletedAsPercents, "'Completed' as percents"},
    {kOrgOptPriorityAsPercents, "'Priority' as percents"},
    {kOrgOptShowRemindersByDefault, "Reminders should be turned on by default (when a new task is created)"},
    {kOrgOptGroupReminders, "Group reminders (in one window)"},
    {kOrgOptShowBkgImagesOnLists, "Show background images on lists (takes effect after restart)"},
};

// The previews format the current time, so they are refreshed at this period to follow the clock
// while the page is visible.
constexpr int kPreviewIntervalMs = 300;
} // namespace

COrgOptionsPageGeneral::COrgOptionsPageGeneral(QMap<QString, QString>* map, QWidget* parent)
    : QWidget(parent), m_map(map) {
    auto* layout = new QVBoxLayout(this);
    // Check boxes follow the table's order. Each is named after its option key and kept with that
    // key in m_checks for loading, saving and lookup.
    for (const SCheckOption& option : kCheckOptions) {
        auto* box = new QCheckBox(QString::fromLatin1(option.label), this);
        box->setObjectName(option.key);
        layout->addWidget(box);
        m_checks.emplace_back(option.key, box);
    }

    auto* dates = new QGroupBox(QStringLiteral("Date formats"), this);
    auto* grid = new QGridLayout(dates);
    // Builds a two-row block starting at the given row: caption, edit and ">>" button on the
    // first, and the preview under the edit and button on the second. That is why the two blocks
    // start at rows 0 and 2.
    const auto addFormatRow = [&](int row, const QString& caption, QLineEdit*& edit, QPushButton*& button,
                                  QLabel*& preview, bool longFormat) {
        grid->addWidget(new QLabel(caption, dates), row, 0);
        edit = new QLineEdit(dates);
        grid->addWidget(edit, row, 1);
        button = new QPushButton(QStringLiteral(">>"), dates);
        button->setAutoDefault(false);
        // Just wide enough for ">>" plus 24 pixels of margin.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 24);
        grid->addWidget(button, row, 2);
        preview = new QLabel(dates);
        preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(preview, row + 1, 1, 1, 2);
        // longFormat is captured by value, so each button opens the menu for its own edit.
        connect(button, &QPushButton::clicked, this, [this, longFormat] { ShowDateFormatMenu(longFormat); });
    };
    addFormatRow(0, QStringLiteral("Long date:"), m_longDate, m_longMenu, m_longPreview, true);
    addFormatRow(2, QStringLiteral("Short date:"), m_shortDate, m_shortMenu, m_shortPreview, false);
    grid->setColumnStretch(1, 1);
    layout->addWidget(dates);

    auto* propertiesRow = new QHBoxLayout;
    m_docProperties = new QPushButton(QStringLiteral("Document properties (password, fields etc.)"), this);
    m_docProperties->setAutoDefault(false);
    propertiesRow->addWidget(m_docProperties);
    propertiesRow->addStretch(1);
    layout->addLayout(propertiesRow);
    layout->addStretch(1);
    connect(m_docProperties, &QPushButton::clicked, this,
            [this] { OrgShowDatabasePropertiesWithTools(this); });

    // Started and stopped by showEvent and hideEvent, so it runs only while the page is visible.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setInterval(kPreviewIntervalMs);
    connect(m_previewTimer, &QTimer::timeout, this, &COrgOptionsPageGeneral::UpdatePreviews);

    // Loaded before the first preview, so the previews render the stored formats.
    LoadFromMap();
    UpdatePreviews();
}

void COrgOptionsPageGeneral::LoadFromMap() {
    // Read through a store so that missing and odd values mean what they mean everywhere else.
    COrgOptions values;
    values.SetMap(*m_map);
    for (const auto& [key, box] : m_checks)
        box->setChecked(values.GetBool(key));
    m_longDate->setText(values.GetString(kOrgOptLongDate));
    m_shortDate->setText(values.GetString(kOrgOptShortDate));
}

// Every shown key is written, even when unchanged; the sheet's accept() then skips the ones equal
// to the original. For example, an option absent from the original with its box left unticked is
// written as "0" and counts as new.
void COrgOptionsPageGeneral::SaveToMap() {
    for (const auto& [key, box] : m_checks)
        m_map->insert(key, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    m_map->insert(kOrgOptLongDate, m_longDate->text());
    m_map->insert(kOrgOptShortDate, m_shortDate->text());
}

// Returns the first case-insensitive match, or null.
QCheckBox* COrgOptionsPageGeneral::CheckBox(const QString& key) const {
    for (const auto& [boundKey, box] : m_checks)
        if (boundKey.compare(key, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

// Entries arrive grouped by action kind. A separator goes in wherever the kind changes from the
// previous entry, so consecutive entries of one kind share a group.
QMenu* COrgOptionsPageGeneral::CreateDateFormatMenu(bool longFormat) {
    auto* menu = new QMenu(this);
    QLineEdit* edit = DateEdit(longFormat);
    using EAction = SOrgDateFormatMenuEntry::EAction;
    std::optional<EAction> previous;
    for (const SOrgDateFormatMenuEntry& entry : OrgDateFormatMenu(COrgDateTime::Now())) {
        const EAction kind = entry.action;
        if (previous && *previous != kind)
            menu->addSeparator();
        previous = kind;
        // A "&" in a month name would otherwise turn into a mnemonic and vanish from the preview.
        QString text = entry.text;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(text);
        // The edit is the connection's context, so the slot is dropped if the edit goes. When
        // chosen, the slot reads the action's own text, doubled '&' included, and
        // OrgDateFormatFromMenuText derives the pattern from it.
        connect(action, &QAction::triggered, edit, [edit, action, kind] {
            const QString pattern = OrgDateFormatFromMenuText(action->text());
            switch (kind) {
            case EAction::Clear:
                edit->clear();
                break;
            case EAction::Replace:
                edit->setText(pattern);
                break;
            case EAction::Insert:
                edit->insert(pattern);
                break;
            }
        });
    }
    return menu;
}

void COrgOptionsPageGeneral::ShowDateFormatMenu(bool longFormat) {
    // The menu is built anew on each opening so its examples use the current time. unique_ptr
    // deletes it once exec returns.
    std::unique_ptr<QMenu> menu(CreateDateFormatMenu(longFormat));
    QPushButton* button = DateMenuButton(longFormat);
    // exec blocks until an entry is chosen or the menu closes; the popup opens just below the
    // button's left edge.
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    // Focus goes back to the edit whether or not an entry was chosen.
    DateEdit(longFormat)->setFocus();
}

// Both previews use one captured time, so they always show the same instant.
void COrgOptionsPageGeneral::UpdatePreviews() {
    const COrgDateTime now = COrgDateTime::Now();
    m_longPreview->setText(OrgDateFormatPreview(m_longDate->text(), true, now));
    m_shortPreview->setText(OrgDateFormatPreview(m_shortDate->text(), false, now));
}

// Refreshed at once, so a page shown again does not display stale times until the first tick.
void COrgOptionsPageGeneral::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdatePreviews();
    m_previewTimer->start();
}

// Nothing is recomputed while the page is hidden.
void COrgOptionsPageGeneral::hideEvent(QHideEvent* event) {
    m_previewTimer->stop();
    QWidget::hideEvent(event);
}

COrgOptionsSheet::COrgOptionsSheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zumbrel :: Options"));
    // m_original stays as the baseline for accept(); m_map is the copy the page edits through its
    // pointer.
    m_original = OrgGetOptions(true).GetMap();
    m_map = m_original;
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_general = new COrgOptionsPageGeneral(&m_map, m_tabs);
    m_tabs->addTab(m_general, QStringLiteral("General"));
    layout->addWidget(m_tabs, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgOptionsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgOptionsSheet::reject);
}

void COrgOptionsSheet::accept() {
    // The controls must be copied into m_map first, or the comparison below would see none of the
    // edits.
    m_general->SaveToMap();
    // Only what the sheet changed goes back: anything the program stored in the meantime (its
    // timer keeps running under a modal dialog) is kept, not overwritten with an old copy.
    COrgOptions& options = OrgGetOptions(true);
    for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it) {
        const auto before = m_original.constFind(it.key());
        // A key new to the map, or with different text, is stored. For example, "0" before and "1"
        // now is stored, while "1" both times is skipped.
        if (before == m_original.constEnd() || before.value() != it.value())
            options.SetString(it.key(), it.value());
    }
    OrgLoadSaveOptions(true);
    OrgNotifyOptionsChanged();
    QDialog::accept();
}

// The sheet lives on the stack; nothing reaches the store unless OK ran accept().
bool OrgShowOptionsDialog(QWidget* parent) {
    COrgOptionsSheet sheet(parent);
    return sheet.exec() == QDialog::Accepted;
}

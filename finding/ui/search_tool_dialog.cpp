/*
 * Draws the search tool dialog over a COrgSearchTool it owns, which holds every part of the search
 * state. The dialog copies control values into the tool and shows what the tool returns. Opening
 * the tool comes first because the folder combo, type boxes, keyword panel and field combos all
 * read from it. Changing the checked types or the folder updates the tool and then refills the
 * field combos, since the fields offered are read back from the tool. Find copies every criterion
 * and the match mode in, runs the search and refills the result list. A double click stores the
 * item's GUID and accepts, and OrgShowSearchTool returns that GUID to the caller.
 */
#include "finding/ui/search_tool_dialog.h"

#include "finding/folder_chooser.h"
#include "finding/ui/live_filter_panel.h"
#include "store/item.h"
#include "views/ui/item_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

COrgSearchToolDlg::COrgSearchToolDlg(const QString& folderPath, int itemType, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Search tool"));
    setModal(true);
    // Must run before any widget is built, because each widget's starting state is read from the
    // tool.
    m_tool.Open(folderPath, itemType);

    auto* top = new QGridLayout;
    auto* folderLabel = new QLabel(QStringLiteral("In &folder:"), this);
    m_folder = new QComboBox(this);
    m_folder->setObjectName(QStringLiteral("searchFolder"));
    m_folder->setToolTip(kOrgSearchFolderTooltip);
    folderLabel->setBuddy(m_folder);
    for (const SOrgFolderChoice& choice : OrgFolderChoices())
        m_folder->addItem(choice.text, choice.path);
    // Qt::MatchFixedString matches the path without regard to letter case; a folder not in the
    // list falls back to the first entry.
    const int start = m_folder->findData(m_tool.Folder(), Qt::UserRole, Qt::MatchFixedString);
    m_folder->setCurrentIndex(start < 0 ? 0 : start);
    top->addWidget(folderLabel, 0, 0);
    top->addWidget(m_folder, 0, 1);

    auto* typeRow = new QHBoxLayout;
    // The labels and m_types are indexed by the type value itself, so slot 0 is never used.
    const char* const labels[] = {"", "Tasks", "To do(s)", "Notes", "Contacts"};
    for (int type = OrgItemTask; type <= OrgItemContact; ++type) {
        auto* box = new QCheckBox(QString::fromLatin1(labels[type]), this);
        box->setObjectName(QStringLiteral("searchType%1").arg(type));
        box->setChecked(m_tool.IsTypeChecked(type));
        m_types[static_cast<size_t>(type)] = box;
        typeRow->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, type](bool on) {
            m_tool.SetTypeChecked(type, on);
            ShowFields();
        });
    }
    auto* selectAll = new QPushButton(QStringLiteral("Select &all"), this);
    selectAll->setAutoDefault(false);
    // The tool is updated once, then the boxes are checked with their signals blocked. Otherwise
    // each box's handler would call SetTypeChecked and ShowFields again, and ShowFields would run
    // four more times.
    connect(selectAll, &QPushButton::clicked, this, [this] {
        m_tool.SelectAllTypes();
        for (int type = OrgItemTask; type <= OrgItemContact; ++type) {
            const QSignalBlocker block(m_types[static_cast<size_t>(type)]);
            m_types[static_cast<size_t>(type)]->setChecked(true);
        }
        ShowFields();
    });
    typeRow->addWidget(selectAll);
    typeRow->addStretch(1);
    top->addLayout(typeRow, 1, 0, 1, 2);

    auto* criteria = new QGroupBox(QStringLiteral("Search for"), this);
    auto* grid = new QGridLayout(criteria);
    for (int i = 0; i < kOrgSearchCriterionCount; ++i) {
        auto* field = new QComboBox(criteria);
        field->setObjectName(QStringLiteral("searchField%1").arg(i));
        field->setMinimumContentsLength(14);
        field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto* text = new QLineEdit(criteria);
        text->setObjectName(QStringLiteral("searchText%1").arg(i));
        m_fields[static_cast<size_t>(i)] = field;
        m_texts[static_cast<size_t>(i)] = text;
        grid->addWidget(field, i, 0);
        grid->addWidget(new QLabel(QStringLiteral("Contains:"), criteria), i, 1);
        grid->addWidget(text, i, 2);
    }
    grid->setColumnStretch(2, 1);
    // This button is not kept as a member: Find reads only m_any, so AND applies whenever m_any is
    // unchecked.
    auto* all = new QRadioButton(QStringLiteral("All strings should match (AND)"), criteria);
    m_any = new QRadioButton(QStringLiteral("Any string should match (OR)"), criteria);
    all->setChecked(true);
    grid->addWidget(all, kOrgSearchCriterionCount, 0, 1, 3);
    grid->addWidget(m_any, kOrgSearchCriterionCount + 1, 0, 1, 3);

    auto* keywords = new QGroupBox(QStringLiteral("Keywords filter"), this);
    auto* keywordsLayout = new QVBoxLayout(keywords);
    // The panel works on the tool's own keyword model rather than a copy, so its changes are what
    // the tool searches with.
    m_keywordPanel = new COrgLiveFilterPanel(keywords, &m_tool.KeywordPanel());
    keywordsLayout->addWidget(m_keywordPanel);

    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(criteria);
    upper->addLayout(left, 3);
    upper->addWidget(keywords, 2);

    m_results = new COrgItemListView(0, this);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setMinimumHeight(180);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("searchStatus"));

    // Only Find is default; the other buttons have autoDefault off so that they do not take over
    // the Enter key when they get focus.
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto* find = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::ActionRole);
    find->setDefault(true);
    auto* exportButton = buttons->addButton(QStringLiteral("Export..."), QDialogButtonBox::ActionRole);
    exportButton->setAutoDefault(false);
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, &COrgSearchToolDlg::Find);
    connect(exportButton, &QPushButton::clicked, this, &COrgSearchToolDlg::Export);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_results, 1);
    listColumn->addWidget(m_status);
    lower->addLayout(listColumn, 1);
    lower->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(lower, 1);

    // Connected only after the folder combo's starting index is set, so that setting it does not
    // call FolderChosen and reset the tool's folder.
    connect(m_folder, &QComboBox::currentIndexChanged, this, &COrgSearchToolDlg::FolderChosen);
    connect(m_results, &COrgItemListView::ItemActivated, this, [this](const QString& guid) {
        // There is no editor window to stack over this one: the main window opens the item once
        // the search tool is out of the way.
        m_chosen = guid;
        accept();
    });
    // Opening set the panel's scope and built its list.
    m_keywordPanel->ShowKeywords();
    // The combos must be filled before the starting fields below can be found in them.
    ShowFields();
    // The field each criterion offers first, so that the common searches need no choosing.
    const QString startFields[kOrgSearchCriterionCount] = {kOrgFieldAnyPart, kOrgFieldTitle,
                                                           kOrgFieldNote,    kOrgFieldKeywords,
                                                           kOrgFieldAnyPart, kOrgFieldAnyPart};
    for (int i = 0; i < kOrgSearchCriterionCount; ++i) {
        QComboBox* field = m_fields[static_cast<size_t>(i)];
        // findText returns -1 for a field the list lacks, and std::max turns that into the first
        // entry.
        field->setCurrentIndex(std::max(0, field->findText(startFields[i])));
    }
    // Most searches are one text: the first criterion takes the typing.
    m_texts[0]->setFocus();
    resize(860, 620);
}

// Each combo is emptied and refilled with its signals blocked. A chosen field the new list lacks
// falls back to the first entry: "Title" chosen, then a list without "Title" leaves index 0.
void COrgSearchToolDlg::ShowFields() {
    const QStringList& fields = m_tool.CriterionFields();
    for (QComboBox* combo : m_fields) {
        // A field the new list still offers stays chosen.
        const QString current = combo->currentText();
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(fields);
        const int keep = combo->findText(current);
        combo->setCurrentIndex(keep < 0 ? 0 : keep);
    }
}

// The index is -1 while the combo has no current item, and then the tool's folder is left as it
// was.
void COrgSearchToolDlg::FolderChosen(int index) {
    if (index < 0)
        return;
    // The folder's path is held as the item's data, so the path goes to the tool, not the shown
    // text.
    m_tool.SetFolder(m_folder->itemData(index).toString());
    m_keywordPanel->ShowKeywords();
    ShowFields();
}

// Every criterion, including those with an empty text, is written before the tool runs, so no
// value is left over from an earlier Find.
void COrgSearchToolDlg::Find() {
    for (int i = 0; i < kOrgSearchCriterionCount; ++i)
        m_tool.SetCriterion(i, m_fields[static_cast<size_t>(i)]->currentText(),
                            m_texts[static_cast<size_t>(i)]->text());
    m_tool.SetMatchMode(m_any->isChecked() ? OrgSearchMatchAny : OrgSearchMatchAll);
    m_tool.Find();
    const QStringList& hits = m_tool.Results();
    // The list keeps the predicate for its own later refills (sorting, drops): it owns the set.
    // The hits are the items' own GUIDs, so they compare as they stand.
    m_results->Refill(QStringLiteral("\\"),
                      [listed = QSet<QString>(hits.begin(), hits.end())](const COrgItem& item) {
                          return listed.contains(item.GetGuid());
                      });
    // The status is read after Find, so it reflects this run.
    m_status->setText(m_tool.StatusText());
}

void COrgSearchToolDlg::Export() {
    // Both lists come from the result view as it stands, with its current sorting and selection.
    emit ExportRequested(m_results->ShownGuids(), m_results->SelectedGuids());
}

// The dialog lives on the stack and exec blocks, so capturing the dialog and exporter by reference
// in the lambda stays valid for as long as the lambda can run.
QString
OrgShowSearchTool(QWidget* parent, const QString& folderPath, int itemType,
                  const std::function<void(QWidget*, const QStringList&, const QStringList&)>& exporter) {
    COrgSearchToolDlg dialog(folderPath, itemType, parent);
    if (exporter)
        QObject::connect(&dialog, &COrgSearchToolDlg::ExportRequested, &dialog,
                         [&dialog, &exporter](const QStringList& shown, const QStringList& selected) {
                             exporter(&dialog, shown, selected);
                         });
    dialog.exec();
    // Closing without a double click leaves m_chosen empty, so the caller gets an empty text.
    return dialog.ChosenGuid();
}

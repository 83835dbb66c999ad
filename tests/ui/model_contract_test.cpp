// The item models behind the windows, watched by Qt's model tester while the windows put them
// through what users do to them: refills, sorting both ways, items going away, empty folders,
// the CSV grid's reshaping and column assignment. The tester stops the run at the first broken
// promise of the model interface, so each test here passes only when the model kept all of them.
#include "app/command_ids.h"
#include "app/item_commands.h"
#include "app/ui/organizer_dlg.h"
#include "exchange/csv_import.h"
#include "exchange/ui/csv_import_dialog.h"
#include "finding/ui/quick_search_box.h"
#include "finding/ui/search_tool_dialog.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "views/columns.h"
#include "views/ui/calendar_panel_dlg.h"
#include "views/ui/display_pane.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Tester = QAbstractItemModelTester;
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

const QString kHome = QStringLiteral("\\Home");
const QString kDeep = QStringLiteral("\\Home\\Deep");
const QString kEmpty = QStringLiteral("\\Empty");
// A folder with a visible-column list of its own, so moving there changes the columns.
const QString kNarrow = QStringLiteral("\\Narrow");

void ClickHeader(QTableView& view, int column) {
    QHeaderView* header = view.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// Every column header in turn, twice (up, then down), then the first one (original order).
void SortByEveryColumn(COrgItemListView& list) {
    const int rows = list.RowCountShown();
    for (int column = 1; column < list.model()->columnCount(); ++column) {
        ClickHeader(list, column);
        const bool first = list.SortAscending();
        ClickHeader(list, column);
        EXPECT_NE(list.SortAscending(), first) << "column " << column;
        EXPECT_EQ(list.RowCountShown(), rows) << "column " << column;
    }
    ClickHeader(list, 0);
    EXPECT_TRUE(list.SortVariable().isEmpty());
}

// Asks a model for every role of every cell that a paint and the tooltips ask for (the list's
// own roles follow Qt::UserRole), so a row whose item has gone is read as well.
void ReadEveryCell(const QAbstractItemModel& model) {
    const int roles[] = {Qt::DisplayRole,    Qt::EditRole,     Qt::ToolTipRole,  Qt::FontRole,
                         Qt::ForegroundRole, Qt::UserRole + 1, Qt::UserRole + 2, Qt::UserRole + 3,
                         Qt::UserRole + 4,   Qt::UserRole + 5};
    for (int c = 0; c < model.columnCount(); ++c)
        model.headerData(c, Qt::Horizontal, Qt::DisplayRole);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            ASSERT_TRUE(index.isValid());
            for (int role : roles)
                model.data(index, role);
            model.flags(index);
        }
}

// Qt's tester does not look inside a reset. A model must still describe its old rows when it
// announces one, since whoever listens then (selection models, proxies, persistent indexes)
// reads them; the change belongs between the announcement and the end of the reset.
class CResetWatch {
public:
    explicit CResetWatch(QAbstractItemModel* model) : m_model(model) {
        Remember();
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, model, [this] {
            EXPECT_EQ(Shape(), m_shape) << "the model changed before it announced the reset";
        });
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { Remember(); });
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, model, [this] { Remember(); });
    }

private:
    // Rows, columns and the column titles.
    QStringList Shape() const {
        QStringList shape{QString::number(m_model->rowCount()), QString::number(m_model->columnCount())};
        for (int c = 0; c < m_model->columnCount(); ++c)
            shape << m_model->headerData(c, Qt::Horizontal).toString();
        return shape;
    }
    void Remember() { m_shape = Shape(); }

    QAbstractItemModel* m_model;
    QStringList m_shape;
};

class ModelContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        for (const QString& path : {kHome, kDeep, kEmpty, kNarrow})
            doc->Tree().FindOrCreatePath(path);
        for (int type = OrgItemTask; type <= OrgItemContact; ++type) {
            const QString noun = QStringList{"", "Task", "To-do", "Note", "Contact"}[type];
            // Titles and priorities in different orders, one to-do with a deadline, one item
            // without the user field, so every column sorts into an order of its own.
            Add(type, noun + " b", kHome, 30, 100, QStringLiteral("10"));
            Add(type, noun + " a", kHome, 90, 0, QStringLiteral("9.5"));
            Add(type, noun + " c", kHome, 0, 50, QString(), type == OrgItemToDo);
            Add(type, noun + " deep", kDeep, 60, 0, QStringLiteral("100"));
            Add(type, noun + " narrow", kNarrow, 10, 0, QStringLiteral("x"));
            const COrgColumnList narrow = {
                COrgColumnDef(QStringLiteral("org_title"), QStringLiteral("Title"), 200),
                COrgColumnDef(QStringLiteral("Room"), QString(), 80, true)};
            ASSERT_TRUE(OrgColumnsSaveVisible(kNarrow, type, &narrow, doc));
        }
        m_window.m_folder = kHome;
        OrgSetMainWindow(&m_window);
    }
    void TearDown() override {
        OrgSetMainWindow(nullptr);
        OrgGetCurDoc()->Clear();
    }

    QString Add(int type, const QString& title, const QString& folder, int priority, int completion,
                const QString& room, bool deadline = false) {
        COrgTestItem item = COrgTestItem(type, title)
                                .In({folder})
                                .Priority(priority)
                                .Completion(completion)
                                .Created(COrgDateTime(45000.0 + priority));
        if (!room.isEmpty())
            item.Var("Room", room);
        if (deadline)
            item.To(COrgDateTime(45100.0)).Flag(kOrgFlagDeadline);
        return OrgGetCurDoc()->AddItem(item).GetGuid();
    }

    void RemoveFromDocument(const QString& guid) {
        int index = -1;
        ASSERT_NE(OrgGetCurDoc()->FindItemByGuid(guid, &index), nullptr);
        OrgGetCurDoc()->RemoveItemAt(index);
    }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgFakeMainWindow m_window;
};

// The four typed lists and the any-item list share one model; each type has its own columns,
// sorting rules and editing rights.
class ItemListModelContract : public ModelContractTest, public ::testing::WithParamInterface<int> {};

TEST_P(ItemListModelContract, HoldsThroughRefillsSortingRemovalsAndEmptyFolders) {
    const int type = GetParam();
    COrgItemListView list(type);
    Tester tester(list.model(), kFatal);
    CResetWatch resets(list.model());
    list.resize(900, 400);
    list.show();

    list.Refill(kHome);
    const int all = type == 0 ? 16 : 4; // the folder and the one below it
    ASSERT_EQ(list.RowCountShown(), all);
    SortByEveryColumn(list);
    ReadEveryCell(*list.model());

    // The root index is not an item: nothing may be dragged, dropped or edited there.
    EXPECT_EQ(list.model()->flags(QModelIndex()), Qt::NoItemFlags);

    // A title edited in place changes one row (contacts and the any-item list edit no titles).
    list.SelectGuid(list.GuidAt(0));
    const bool editsTitles = type == OrgItemTask || type == OrgItemToDo || type == OrgItemNote;
    ASSERT_EQ(list.EditCurrentTitle(), editsTitles);
    if (editsTitles) {
        auto* editor = list.findChild<QLineEdit*>(QStringLiteral("titleEditor"));
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("renamed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(OrgGetCurDoc()->FindItemByGuid(list.GuidAt(list.currentIndex().row()))->GetTitle(),
                  QStringLiteral("renamed"));
    }

    // Removed through the item commands, the row goes at the next refill; sorted meanwhile.
    ClickHeader(list, list.TitleColumn() > 0 ? list.TitleColumn() : 1);
    m_ui.QueueAnswer(OrgIdOk);
    ASSERT_TRUE(OrgItemsCommand({list.GuidAt(1)}, OrgCmdDeleteCompletely));
    list.Refill(kHome);
    EXPECT_EQ(list.RowCountShown(), all - 1);

    // An item that leaves the document between refills leaves a row that still answers.
    list.selectAll();
    RemoveFromDocument(list.GuidAt(0));
    ReadEveryCell(*list.model());
    list.viewport()->repaint();
    ClickHeader(list, 1); // a click refills: the row goes
    EXPECT_EQ(list.RowCountShown(), all - 2);
    SortByEveryColumn(list);

    // An empty folder, and a filter nothing passes: no rows at all, and the headers still sort.
    list.Refill(kEmpty);
    EXPECT_EQ(list.model()->rowCount(), 0);
    SortByEveryColumn(list);
    list.Refill(kHome, [](const COrgItem&) { return false; });
    EXPECT_EQ(list.model()->rowCount(), 0);

    // Back to rows, then to a folder whose columns differ (the any-item list keeps its own).
    list.Refill(kHome);
    list.selectAll();
    list.SetDetailsLevel(3);
    list.Refill(kNarrow);
    if (type != 0) {
        EXPECT_EQ(list.model()->columnCount(), 2);
    }
    SortByEveryColumn(list);
    list.Refill(QStringLiteral("\\"));
    SortByEveryColumn(list);
}

INSTANTIATE_TEST_SUITE_P(
    EveryListType, ItemListModelContract,
    ::testing::Values(int(OrgItemUndefined), int(OrgItemTask), int(OrgItemToDo), int(OrgItemNote),
                      int(OrgItemContact)),
    [](const ::testing::TestParamInfo<int>& info) {
        return std::string(QStringList{"AnyItem", "Task", "ToDo", "Note", "Contact"}[info.param].toLatin1());
    });

TEST_F(ModelContractTest, SearchToolResultsHoldThroughSearchesSortingAndRemovals) {
    COrgSearchToolDlg dialog(QStringLiteral("\\"), 0);
    COrgItemListView* results = dialog.Results();
    Tester tester(results->model(), kFatal);
    CResetWatch resets(results->model());
    dialog.show();

    dialog.Find();
    EXPECT_EQ(results->RowCountShown(), 20);
    SortByEveryColumn(*results);

    dialog.ContainsEdit(0)->setText(QStringLiteral(" a"));
    dialog.Find();
    EXPECT_EQ(results->RowCountShown(), 4);
    ClickHeader(*results, results->TitleColumn());
    ClickHeader(*results, results->TitleColumn());

    // A hit removed from the database: the row answers until the next search drops it.
    results->selectAll();
    RemoveFromDocument(results->GuidAt(0));
    ReadEveryCell(*results->model());
    dialog.Find();
    EXPECT_EQ(results->RowCountShown(), 3);

    dialog.ContainsEdit(0)->setText(QStringLiteral("nothing is called this"));
    dialog.Find();
    EXPECT_EQ(results->model()->rowCount(), 0);
    SortByEveryColumn(*results);

    // Another folder narrows the next search.
    dialog.ContainsEdit(0)->clear();
    dialog.FolderCombo()->setCurrentIndex(dialog.FolderCombo()->findData(kDeep));
    dialog.Find();
    EXPECT_EQ(results->RowCountShown(), 4);
}

// The CSV grid changes shape with the delimiter and the header box, and its column titles with
// every assignment.
TEST_F(ModelContractTest, CsvGridHoldsThroughReshapingAndColumnAssignment) {
    auto import = std::make_unique<COrgCsvImport>();
    ASSERT_TRUE(import->SetText(QStringLiteral("Name;E-mail;Phone;City;Mobile\r\n"
                                               "Ann;ann@example.org;555,1;Oslo;77\r\n"
                                               "Bob;bob@example.org\r\n"
                                               "Cy;cy@example.org;555,3;Rome;78;extra\r\n")));
    COrgCsvImportDialog dialog(std::move(import), QStringLiteral("\\"));
    COrgCsvGridModel* grid = dialog.GridModel();
    Tester tester(grid, kFatal);
    CResetWatch resets(grid);
    dialog.show();
    ASSERT_TRUE(dialog.HeaderBox()->isChecked());
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 6);
    ReadEveryCell(*grid);

    // Column assignment, by the header's menu.
    for (const int column : {0, 2, 5}) {
        dialog.ShowColumnMenu(column);
        ASSERT_NE(dialog.ColumnMenu(), nullptr);
        const QList<QAction*> actions = dialog.ColumnMenu()->actions();
        ASSERT_GT(actions.size(), column % 3);
        actions[column % 3]->trigger();
        dialog.ColumnMenu()->close();
    }
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("org_title"));
    // A column outside the grid is no column: nothing changes and nothing is announced.
    grid->AssignVariable(grid->columnCount(), QStringLiteral("Company"));
    grid->AssignVariable(-1, QStringLiteral("Company"));

    // The header line becomes data and back again.
    dialog.HeaderBox()->setChecked(false);
    EXPECT_EQ(grid->rowCount(), 4);
    dialog.HeaderBox()->setChecked(true);
    EXPECT_EQ(grid->rowCount(), 3);

    // Another delimiter cuts the records anew: fewer columns, then a refused one changes nothing.
    auto* delimiter = dialog.DelimiterEdit();
    delimiter->setText(QStringLiteral(","));
    emit delimiter->editingFinished();
    EXPECT_EQ(grid->columnCount(), 2);
    ReadEveryCell(*grid);
    delimiter->setText(QStringLiteral(",;"));
    emit delimiter->editingFinished();
    EXPECT_EQ(m_ui.Messages().value(m_ui.Messages().size() - 1), kOrgCsvBadDelimiter);
    EXPECT_EQ(grid->columnCount(), 2);
    // A delimiter that never occurs: one column, the whole line.
    delimiter->setText(QStringLiteral("|"));
    emit delimiter->editingFinished();
    EXPECT_EQ(grid->columnCount(), 1);
    delimiter->setText(QStringLiteral(";"));
    emit delimiter->editingFinished();
    EXPECT_EQ(grid->columnCount(), 6);
    // Assignments stay with their column positions through the reshaping.
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("org_title"));
    EXPECT_NE(grid->headerData(5, Qt::Horizontal).toString(), kOrgCsvUnassignedCaption);
}

TEST_F(ModelContractTest, CsvGridOfAFileWithoutDataRecordsIsEmpty) {
    struct SCase {
        const char* name;
        QString text;
        int rows;
    };
    const SCase cases[] = {
        {"empty file", QString(), 0},
        {"blank lines only", QStringLiteral("\r\n\r\n"), 0},
        {"a header line and nothing else", QStringLiteral("Name;E-mail;Phone;City;Mobile\r\n"), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto import = std::make_unique<COrgCsvImport>();
        ASSERT_TRUE(import->SetText(c.text));
        COrgCsvImportDialog dialog(std::move(import), QStringLiteral("\\"));
        Tester tester(dialog.GridModel(), kFatal);
        CResetWatch resets(dialog.GridModel());
        dialog.show();
        EXPECT_EQ(dialog.GridModel()->rowCount(), c.rows);
        dialog.HeaderBox()->toggle();
        dialog.HeaderBox()->toggle();
        dialog.ShowColumnMenu(0); // no column: no menu
        EXPECT_EQ(dialog.ColumnMenu(), nullptr);
    }
}

// The main window's own lists and the models of its other views, through the window's commands.
TEST_F(ModelContractTest, MainWindowModelsHoldThroughTabsFoldersAndDeletions) {
    OrgSetMainWindow(nullptr);
    COrganizerDlg window;
    window.show();
    std::vector<std::unique_ptr<Tester>> testers;
    std::vector<std::unique_ptr<CResetWatch>> watches;
    for (int tab = 1; tab <= 4; ++tab) {
        testers.push_back(std::make_unique<Tester>(window.ListForTab(tab)->model(), kFatal));
        watches.push_back(std::make_unique<CResetWatch>(window.ListForTab(tab)->model()));
    }
    testers.push_back(std::make_unique<Tester>(window.Tree()->model(), kFatal));
    testers.push_back(std::make_unique<Tester>(window.DisplayPane()->ValuesList()->model(), kFatal));
    testers.push_back(std::make_unique<Tester>(window.QuickSearch()->Popup()->model(), kFatal));
    testers.push_back(std::make_unique<Tester>(window.QuickSearch()->model(), kFatal));
    auto* keywords = window.findChild<QListWidget*>(QStringLiteral("filterKeywords"));
    ASSERT_NE(keywords, nullptr);
    testers.push_back(std::make_unique<Tester>(keywords->model(), kFatal));

    // The Schedule tab's list is its calendar panel's list mode.
    window.Views().CalendarPanel()->PressButton(OrgCalendarButtonList);
    for (int tab = 1; tab <= 4; ++tab) {
        window.SwitchTab(tab);
        COrgItemListView* list = window.ListForTab(tab);
        window.GoToFolder(kHome);
        ASSERT_EQ(list->RowCountShown(), 4);
        SortByEveryColumn(*list);
        list->SelectGuid(list->GuidAt(0));
        m_ui.QueueAnswer(OrgIdOk);
        window.RunCommand(OrgCmdDeleteCompletely);
        EXPECT_EQ(list->RowCountShown(), 3);
        window.GoToFolder(kEmpty);
        EXPECT_EQ(list->model()->rowCount(), 0);
        window.GoToFolder(kNarrow);
        EXPECT_EQ(list->model()->columnCount(), 2);
        window.GoToFolder(QStringLiteral("\\"));
    }
    // A new folder is current and empty; deleting it goes back to its parent.
    window.GoToFolder(kHome);
    m_ui.QueueText(QStringLiteral("Fresh"));
    window.NewFolder();
    EXPECT_EQ(window.CurrentFolderPath(), QStringLiteral("\\Home\\Fresh"));
    EXPECT_EQ(window.ListForTab(4)->model()->rowCount(), 0);
    m_ui.QueueAnswer(OrgIdOk);
    window.DeleteSelectedFolder();
    EXPECT_EQ(window.CurrentFolderPath(), kHome);
    EXPECT_EQ(window.ListForTab(4)->model()->rowCount(), 3);

    // The quick search lists its matches, then none.
    QLineEdit* edit = window.QuickSearch()->lineEdit();
    QTest::keyClicks(edit, QStringLiteral("deep"));
    EXPECT_FALSE(window.QuickSearch()->EntryTexts().isEmpty());
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("zzzz"));
    EXPECT_TRUE(window.QuickSearch()->EntryTexts().isEmpty());
}
} // namespace

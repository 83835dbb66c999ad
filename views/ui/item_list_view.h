#pragma once
// An item list of the main window (the task, to-do, note, contact and any-item lists): a
// virtual table over the rows the core gives for a folder, drawn by a delegate, sorted by its
// header, keeping selection and scroll by GUID across refills.

#include <QTableView>
#include <functional>
#include <memory>

class COrgItem;

// Which items a refill shows beyond folder and type (the live filter, "Hide completed").
using COrgItemFilter = std::function<bool(const COrgItem&)>;

class COrgItemListView : public QTableView {
    Q_OBJECT
public:
    // listType: 1 task, 2 to-do, 3 note, 4 contact, 0 any item.
    explicit COrgItemListView(int listType, QWidget* parent = nullptr);
    ~COrgItemListView() override;

    int ListType() const;
    // Rebuilds the rows from the open database for a folder (and everything below it).
    void Refill(const QString& folderPath, const COrgItemFilter& filter = {});
    QStringList SelectedGuids() const;
    QString CurrentGuid() const;
    void SelectGuid(const QString& guid);
    // Lines per row, 1 to 6 (the details slider).
    void SetDetailsLevel(int level);
    int RowCountShown() const;
    // True while a title is edited in place (its keys are the editor's).
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

signals:
    void SelectionChangedNotify();
    void ItemActivated(const QString& guid);
    void EmptyAreaDoubleClicked();

private:
    struct CPrivate;
    std::unique_ptr<CPrivate> d;
};

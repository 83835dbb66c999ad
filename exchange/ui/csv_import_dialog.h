#pragma once
// The dialog "Import : CSV -> Contacts": the records of a delimited file in a grid whose column
// headers the user clicks to give each column a contact variable, the delimiter and header
// options, and OK making one contact per record. The grid reads the import state as it draws,
// so a file of a hundred thousand records opens at once.

#include "exchange/csv_import.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;

// The grid over an import: one column per field, the assigned variable (or "click...") as the
// column title, "error" in the cells a short record lacks.
class COrgCsvGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit COrgCsvGridModel(COrgCsvImport& import, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The header box and the delimiter field reshape the import; the grid is read afresh. The
    // import changes inside the grid's reset, so whoever hears the reset begin still reads the
    // old grid. A delimiter that is not one character is refused (the import says so) and the
    // grid stays as it was.
    void SetHeader(bool header);
    bool SetDelimiterText(const QString& text);
    // Reads the file again in another encoding (the grid keeps its shape and assignments).
    bool SetEncoding(const SOrgTextEncoding& encoding);
    // Gives a column of the grid its variable; a column outside the grid changes nothing.
    void AssignVariable(int column, const QString& variable);

private:
    COrgCsvImport& m_import;
};

class COrgCsvImportDialog : public QDialog {
    Q_OBJECT
public:
    // Shows an import that OrgCsvImportOpen made, for the contacts of folderPath.
    COrgCsvImportDialog(std::unique_ptr<COrgCsvImport> import, const QString& folderPath,
                        QWidget* parent = nullptr);
    ~COrgCsvImportDialog() override;

    COrgCsvImport& Import() const { return *m_import; }
    QTableView* Grid() const { return m_grid; }
    COrgCsvGridModel* GridModel() const { return m_model; }
    QLineEdit* DelimiterEdit() const { return m_delimiter; }
    QCheckBox* HeaderBox() const { return m_header; }
    // "Encoding:": Automatic (showing what the guess chose), UTF-8, UTF-16, the code pages.
    QComboBox* EncodingBox() const { return m_encoding; }
    // The column menu now open (it closes by itself after a choice), or null.
    QMenu* ColumnMenu() const { return m_menu; }

    // A column header was clicked: pops up the menu of variables for it without waiting.
    void ShowColumnMenu(int column);
    // Imports the records and closes; the import shows the count.
    void accept() override;

private:
    // Takes the delimiter field when it holds a usable text; complain: say so when it does not.
    bool ApplyDelimiter(bool complain);

    std::unique_ptr<COrgCsvImport> m_import;
    QString m_folder;
    std::vector<SOrgCsvColumnChoice> m_choices;
    COrgCsvGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_delimiter = nullptr;
    QCheckBox* m_header = nullptr;
    QComboBox* m_encoding = nullptr;
    QPointer<QMenu> m_menu;
};

// Opens the dialog for the contacts of folderPath: asks about the folder, chooses and reads the
// file (OrgCsvImportOpen), then runs the dialog modally. True when it was closed with OK (the
// records were imported).
bool OrgShowImportCsvDialog(QWidget* parent, const QString& folderPath);

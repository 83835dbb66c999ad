#pragma once
// The two document dialogs: "Export : Zumbrel document" writes the displayed or selected items
// into a document of the program's own format, "Import : Zumbrel document" merges one into the
// open database. They show the choices; the dialog models do the work.

#include "exchange/document_exchange.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class COrgExportDocumentDialog : public QDialog {
    Q_OBJECT
public:
    // displayed and selected: the GUIDs of the current list, as the main window supplies them.
    COrgExportDocumentDialog(const QStringList& displayed, const QStringList& selected,
                             QWidget* parent = nullptr);

    QLineEdit* PathEdit() const { return m_path; }
    QRadioButton* AllDisplayedButton() const { return m_all; }
    QRadioButton* SelectedOnlyButton() const { return m_selected; }

public slots:
    // Exports; stays open after "undefined filter" or "nothing to export".
    void accept() override;

private:
    void Browse();

    COrgExportDialogModel m_model;
    QStringList m_displayed;
    QStringList m_selectedGuids;
    QLineEdit* m_path = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_selected = nullptr;
};

class COrgImportDocumentDialog : public QDialog {
    Q_OBJECT
public:
    explicit COrgImportDocumentDialog(QWidget* parent = nullptr);

    QLineEdit* PathEdit() const { return m_path; }
    QCheckBox* KeepFoldersBox() const { return m_keepFolders; }
    QCheckBox* CurrentFolderBox() const { return m_currentFolder; }

public slots:
    void accept() override;

private:
    void Browse();

    COrgImportDialogModel m_model;
    QLineEdit* m_path = nullptr;
    QCheckBox* m_keepFolders = nullptr;
    QCheckBox* m_currentFolder = nullptr;
};

// Run the dialogs modally; true when an export or import was attempted.
bool OrgShowExportDocumentDialog(QWidget* parent, const QStringList& displayed, const QStringList& selected);
bool OrgShowImportDocumentDialog(QWidget* parent, const QString& path = QString());

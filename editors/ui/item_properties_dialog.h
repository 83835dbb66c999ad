#pragma once
// "Folder \ item Properties": what an item or a folder is (title, type, GUID, path, times, every
// dynamic variable); for a folder also its title (renamed on OK), its colour, and the managers of
// its fields.

#include "editors/item_properties.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class COrgItemPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    // The fields of an item or a folder of doc (null: the current database), as
    // OrgPropertiesFields or OrgFolderPropertiesFields give them.
    COrgItemPropertiesDlg(const SOrgPropertiesFields& fields, QWidget* parent = nullptr,
                          COrgDocument* doc = nullptr);

    bool IsFound() const { return m_fields.found; }
    const SOrgPropertiesFields& Fields() const { return m_fields; }
    QLineEdit* TitleEdit() const { return m_title; }
    QLineEdit* FieldEdit(const QString& label) const;
    QPlainTextEdit* Variables() const { return m_variables; }
    QCheckBox* ColorBox() const { return m_colorOn; }
    QToolButton* ColorSwatch() const { return m_swatch; }
    QPushButton* FieldsButton() const { return m_fieldsButton; }
    // The folder's path after OK (a rename changes it).
    QString FolderPath() const { return m_folderPath; }
    SOrgFolderColor Color() const;

    // Asks the user for a colour; tests install a scripted one.
    void SetColorChooser(std::function<std::optional<QColor>(const QColor&)> chooser) {
        m_chooseColor = std::move(chooser);
    }
    // A click on the swatch: the colour chooser while "Color" is checked, else a beep.
    void ClickSwatch();
    // "Manage fields of this folder...": the user-fields manager of this folder for a type.
    void ManageFields(int itemType);
    void accept() override;

private:
    void ShowSwatch();

    COrgDocument* m_doc;
    SOrgPropertiesFields m_fields;
    QString m_folderPath;
    quint32 m_rgb = 0xFFFFFF;
    std::function<std::optional<QColor>(const QColor&)> m_chooseColor;
    QLineEdit* m_title = nullptr;
    QList<QPair<QString, QLineEdit*>> m_edits;
    QPlainTextEdit* m_variables = nullptr;
    QCheckBox* m_colorOn = nullptr;
    QToolButton* m_swatch = nullptr;
    QPushButton* m_fieldsButton = nullptr;
};

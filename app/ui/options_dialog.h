#pragma once
// The options property sheet "Zumbrel :: Options" with its page "General": the check boxes and
// date formats of the installation's preferences, edited on a copy of the options map that goes
// back to the store, and to the options file, only on OK.

#include <QDialog>
#include <QMap>
#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

class COrgOptionsPageGeneral : public QWidget {
    Q_OBJECT
public:
    // Edits the map it is given; the map must outlive the page.
    explicit COrgOptionsPageGeneral(QMap<QString, QString>* map, QWidget* parent = nullptr);

    // Controls from the map, and back: a ticked box stores "1", a cleared one "0".
    void LoadFromMap();
    void SaveToMap();

    // The check box bound to an option key; null for a key the page does not show.
    QCheckBox* CheckBox(const QString& key) const;
    QLineEdit* DateEdit(bool longFormat) const { return longFormat ? m_longDate : m_shortDate; }
    QPushButton* DateMenuButton(bool longFormat) const { return longFormat ? m_longMenu : m_shortMenu; }
    QLabel* Preview(bool longFormat) const { return longFormat ? m_longPreview : m_shortPreview; }
    QTimer* PreviewTimer() const { return m_previewTimer; }
    QPushButton* DocumentPropertiesButton() const { return m_docProperties; }

    // The ">>" popup of a date-format edit, built with the current time; the caller owns it.
    // Choosing an entry changes the edit as the entry says.
    QMenu* CreateDateFormatMenu(bool longFormat);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdatePreviews();
    void ShowDateFormatMenu(bool longFormat);

    QMap<QString, QString>* m_map;
    std::vector<std::pair<QString, QCheckBox*>> m_checks;
    QLineEdit* m_longDate = nullptr;
    QLineEdit* m_shortDate = nullptr;
    QPushButton* m_longMenu = nullptr;
    QPushButton* m_shortMenu = nullptr;
    QLabel* m_longPreview = nullptr;
    QLabel* m_shortPreview = nullptr;
    QPushButton* m_docProperties = nullptr;
    QTimer* m_previewTimer = nullptr;
};

class COrgOptionsSheet : public QDialog {
    Q_OBJECT
public:
    // Takes a copy of the process-wide options, loading them first if need be.
    explicit COrgOptionsSheet(QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    COrgOptionsPageGeneral* GeneralPage() const { return m_general; }
    const QMap<QString, QString>& Map() const { return m_map; }

public slots:
    // Puts the edited values into the store, writes the options file and tells the views.
    void accept() override;

private:
    QMap<QString, QString> m_original;
    QMap<QString, QString> m_map;
    QTabWidget* m_tabs = nullptr;
    COrgOptionsPageGeneral* m_general = nullptr;
};

// Runs the options sheet modally; true when it was confirmed.
bool OrgShowOptionsDialog(QWidget* parent);

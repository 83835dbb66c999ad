#pragma once
// The "Search tool" window: the whole database searched by folder, item types, keywords and six
// text criteria, the hits listed for opening or export. It only draws and routes input; the
// search itself is COrgSearchTool's.

#include "finding/search_tool.h"

#include <QDialog>
#include <array>
#include <functional>

class COrgItemListView;
class COrgLiveFilterPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class COrgSearchToolDlg : public QDialog {
    Q_OBJECT
public:
    // itemType 1 to 4 checks only that type's box, anything else all four.
    COrgSearchToolDlg(const QString& folderPath, int itemType, QWidget* parent = nullptr);

    // "Find": lists the hits and shows their number.
    void Find();
    // "Export...": asks for the export tool with every listed item and the selected ones.
    void Export();
    // The item a double click chose; empty while none was.
    const QString& ChosenGuid() const { return m_chosen; }

    QComboBox* FolderCombo() const { return m_folder; }
    QCheckBox* TypeBox(int type) const { return m_types[static_cast<size_t>(type)]; }
    QComboBox* FieldCombo(int index) const { return m_fields[static_cast<size_t>(index)]; }
    QLineEdit* ContainsEdit(int index) const { return m_texts[static_cast<size_t>(index)]; }
    QRadioButton* AnyButton() const { return m_any; }
    COrgLiveFilterPanel* KeywordPanel() const { return m_keywordPanel; }
    COrgItemListView* Results() const { return m_results; }
    QLabel* Status() const { return m_status; }

signals:
    void ExportRequested(const QStringList& shown, const QStringList& selected);

private:
    void ShowFields();
    void FolderChosen(int index);

    COrgSearchTool m_tool;
    QComboBox* m_folder = nullptr;
    std::array<QCheckBox*, 5> m_types{}; // by item type, 1 to 4
    std::array<QComboBox*, kOrgSearchCriterionCount> m_fields{};
    std::array<QLineEdit*, kOrgSearchCriterionCount> m_texts{};
    QRadioButton* m_any = nullptr;
    COrgLiveFilterPanel* m_keywordPanel = nullptr;
    COrgItemListView* m_results = nullptr;
    QLabel* m_status = nullptr;
    QString m_chosen;
};

// Runs the search tool modally; returns the item a double click chose, or an empty text. exporter
// opens the export tool over the dialog for "Export...".
QString
OrgShowSearchTool(QWidget* parent, const QString& folderPath, int itemType,
                  const std::function<void(QWidget*, const QStringList&, const QStringList&)>& exporter = {});

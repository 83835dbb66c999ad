#pragma once
// The relations pane shown inside the item editors: the item's own links and attachments, its
// back-links and similar items, with the buttons, the row menu, drops of files and item links,
// and pasting item links. The rules are the core's (links/relations_pane.h).

#include "links/relations_pane.h"

#include <QWidget>
#include <memory>

class QListWidget;
class QPushButton;

class COrgRelationsDlg : public QWidget {
    Q_OBJECT
public:
    // item is the editor's working copy; the pane changes its relations in place.
    COrgRelationsDlg(COrgItem& item, QWidget* parent = nullptr, COrgDocument* doc = nullptr,
                     int similarBudgetMs = kOrgSimilarBudgetEditorMs);
    ~COrgRelationsDlg() override;

    COrgRelationsPane& Pane() { return *m_pane; }
    QListWidget* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* VoiceButton() const { return m_voice; }
    void SetReadOnly(bool readOnly);

    // Rebuilds the rows (the item's relations, back-links, similar items) and shows them.
    void Refresh();
    // The add button's menu, through the desktop.
    void ShowAddMenu();
    // The row menu on the selected rows, through the desktop.
    void ShowRowMenu();
    // Files (paths) dropped: each becomes a link to the file, titled with its name.
    bool DropFiles(const QStringList& paths);
    // Item links dropped or pasted: each item becomes a link.
    bool DropText(const QString& text);
    QList<int> SelectedRows() const;

signals:
    // The item's relations changed (the editor has something to save).
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRows();
    void After(bool changed);

    std::unique_ptr<COrgRelationsPane> m_pane;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_voice = nullptr;
};

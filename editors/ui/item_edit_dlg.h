#pragma once
// The frame every item editor shares: the folder list and the keywords on the left, the editor's
// own fields and the note in the middle, the image and the relations pane on the right, and
// "Item...", OK and Cancel. The rules are the core's (editors/item_edit_core.h); each editor adds
// its own fields and stores them before the core saves.

#include "editors/item_edit_core.h"

#include <QDialog>

class COrgFolderSelectorListBox;
class COrgImageBox;
class COrgKeywordsEditCtrl;
class COrgRelationsDlg;
class COrgRichEditCtrl;
class COrgRichFormatBar;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class COrgItemEditDlg : public QDialog {
    Q_OBJECT
public:
    ~COrgItemEditDlg() override;

    COrgItemEditCore& Core() { return m_core; }
    const COrgItem& Item() const { return m_core.Item(); }
    // The GUID of the item saved with OK.
    QString SavedGuid() const { return m_core.SavedGuid(); }

    QLineEdit* TitleEdit() const { return m_title; }
    COrgFolderSelectorListBox* FolderList() const { return m_folders; }
    COrgKeywordsEditCtrl* KeywordsEdit() const { return m_keywords; }
    QLabel* KeywordsHint() const { return m_hint; }
    COrgRichEditCtrl* NoteEdit() const { return m_note; }
    COrgRichFormatBar* FormatBar() const { return m_formatBar; }
    COrgImageBox* ImageBox() const { return m_image; }
    COrgRelationsDlg* Relations() const { return m_relations; }
    QPushButton* ItemButton() const { return m_itemButton; }
    QPushButton* OkButton() const { return m_ok; }
    QTimer* Timer() const { return m_timer; }

    // The image box's commands: another picture (asking for the file), or none (asking first).
    bool ChangeImage();
    bool ChangeImageTo(const QString& path);
    bool ClearImage();
    // "Item...": the item commands through the desktop's menu.
    void ShowItemMenu();
    // One tick of the 200 ms timer (the timer calls it; tests call it directly).
    void OnTimer();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    // The own fields go into OwnFields() (a two-column grid: labels and fields) before Open().
    COrgItemEditDlg(const COrgItem& item, bool newItem, const QString& folder, const QString& caption,
                    QWidget* parent, COrgDocument* doc);
    QGridLayout* OwnFields() const { return m_own; }
    // Adds a label and a field (or a row of fields) to the grid; the label's mnemonic reaches it.
    QLabel* AddRow(const QString& label, QWidget* field);
    QLabel* AddRow(const QString& label, QLayout* fields, QWidget* buddy);
    // The note takes the room the own fields leave; for the note editor, most of the window.
    void SetNoteStretch(int stretch);
    // Loads the common fields and the own ones (LoadOwn), starts the timer, applies read-only.
    void Open();

    virtual void LoadOwn() {}
    // Stores the own fields into the working copy; false keeps the editor open.
    virtual bool StoreOwn() { return true; }
    virtual void ApplyReadOnlyOwn(bool /*readOnly*/) {}
    virtual void OnOwnTick() {}
    // The title the core saves (the contact editor builds it).
    virtual QString TitleForSave() const;
    // Where the typing starts when the editor opens.
    virtual QWidget* FirstField() const;

    COrgItemEditCore m_core;

private:
    void LoadNote();
    // Tab goes down the left column, through the editor's own fields, the note, the right column
    // and the buttons, in that order.
    void SetTabOrder();

    QString m_caption;
    QLineEdit* m_title = nullptr;
    COrgFolderSelectorListBox* m_folders = nullptr;
    COrgKeywordsEditCtrl* m_keywords = nullptr;
    QLabel* m_hint = nullptr;
    QGridLayout* m_own = nullptr;
    QLabel* m_noteLabel = nullptr;
    COrgRichFormatBar* m_formatBar = nullptr;
    COrgRichEditCtrl* m_note = nullptr;
    COrgImageBox* m_image = nullptr;
    COrgRelationsDlg* m_relations = nullptr;
    QPushButton* m_itemButton = nullptr;
    QPushButton* m_ok = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QTimer* m_timer = nullptr;
    class QVBoxLayout* m_middle = nullptr;
    bool m_placed = false;
};

#pragma once
// The small controls of the item editors: the folder list, the keywords edit with its
// auto-completion, the priority and completion boxes, and the clickable image box.

#include "editors/edit_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

class COrgDocument;
class QDateEdit;
class QTimeEdit;
class QToolButton;

// A multiple-selection list of every folder; the selected ones are the item's folders.
class COrgFolderSelectorListBox : public QListWidget {
    Q_OBJECT
public:
    explicit COrgFolderSelectorListBox(QWidget* parent = nullptr);
    void Fill(COrgDocument* doc = nullptr);
    // Selects the entries of these paths (letter case ignored), and nothing else.
    void SetSelectedPaths(const QStringList& paths);
    // The selected folders' paths, in list order.
    QStringList SelectedPaths() const;
};

// The keywords edit: Down or Ctrl+Space completes the word before the caret from the keywords
// of the current folder's items, then of the others.
class COrgKeywordsEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit COrgKeywordsEditCtrl(QWidget* parent = nullptr);
    // The folder whose items' keywords come first.
    void SetFolder(const QString& path) { m_folder = path; }
    void SetDocument(COrgDocument* doc) { m_doc = doc; }
    // Completes the word before the caret; true when the text changed.
    bool AutoComplete();

signals:
    // The hint line's text (empty when there is nothing to say).
    void HintChanged(const QString& hint);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QString m_folder;
    COrgDocument* m_doc = nullptr;
    bool m_swallowRelease = false;
};

// The priority or completion box: words or percents as the options say, typed text accepted.
class COrgGeneralComboBox : public QComboBox {
    Q_OBJECT
public:
    COrgGeneralComboBox(EOrgGeneralCombo kind, QWidget* parent = nullptr);
    // Fills the list (percents or words) and shows the value.
    void SetValue(int value, bool percents);
    // The value the shown text stands for; current when it stands for nothing.
    int Value(int current) const;

private:
    EOrgGeneralCombo m_kind;
};

// The image box: shows a picture scaled into its frame; a left click asks for another, the
// context menu offers "change image..." and "clear image".
class COrgImageBox : public QLabel {
    Q_OBJECT
public:
    explicit COrgImageBox(QWidget* parent = nullptr);
    // Shows the picture of a file; false (the box unchanged) when it cannot be read, with
    // the reason in *problem.
    bool ShowFile(const QString& path, QString* problem = nullptr);
    void ShowNone();
    bool HasImage() const { return !m_image.isNull(); }

signals:
    void ChangeRequested();
    void ClearRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Rescale();
    QPixmap m_image;
};

// A date picker, a time picker and the "..." button of the quick date menu. The value set is
// kept exactly (seconds included) until the user changes a picker.
class COrgDateTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit COrgDateTimePicker(QWidget* parent = nullptr);
    COrgDateTime Value() const { return m_value; }
    // Shows a value without telling Changed.
    void SetValue(const COrgDateTime& value);
    QDateEdit* DateEdit() const { return m_date; }
    QTimeEdit* TimeEdit() const { return m_time; }
    QToolButton* MenuButton() const { return m_menu; }

signals:
    // The user changed the date or the time.
    void Changed();
    void MenuRequested();

private:
    void Edited();

    COrgDateTime m_value;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QToolButton* m_menu = nullptr;
    bool m_setting = false;
};

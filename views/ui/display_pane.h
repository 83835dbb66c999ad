#pragma once
// The display pane in the main window's "Note" frame: the selected item's rich-text note, an
// editable list of its values, or a read-only overview, edited in place without an editor. Edits
// go back into the item when the note or the list loses the focus and before another item is shown.

#include "richtext/ui/rich_format_bar.h"
#include "store/item.h"
#include "views/display_pane_model.h"

#include <QColor>
#include <QKeySequence>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QTabBar;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QTimer;
class QToolBar;

// The advice line's timer: five blinks in the first second.
constexpr int kOrgPaneTimerMs = 100;

class COrgDisplayingItemDlg : public QWidget {
    Q_OBJECT
public:
    explicit COrgDisplayingItemDlg(QWidget* parent = nullptr);
    ~COrgDisplayingItemDlg() override;

    // The database the pane writes into (null: the open one).
    void SetDocument(COrgDocument* doc) { m_doc = doc; }

    // Writes back pending edits of the shown item, then shows a copy of item (null: none) in the
    // current mode. User fields come from folderPath, or from the main window's current folder
    // when it is empty.
    void DisplayItem(const COrgItem* item, const QString& folderPath = QString());
    // The same for the item of that GUID in the database; an empty or unknown GUID shows none.
    void DisplayItemByGuid(const QString& guid, const QString& folderPath = QString());
    // The copy shown, or null.
    const COrgItem* CurrentItem() const { return m_item.get(); }

    // Shows a mode (1 note, 2 edit values, 3 show values); an unavailable one falls back to the
    // note with advice. With selectTab the tab bar follows.
    void SetMode(int mode, bool selectTab);
    int GetMode() const { return m_model.GetMode(); }
    bool IsModeAvailable(int mode) const { return m_model.IsModeAvailable(mode); }

    // The write-back; see OrgPaneUpdateItem.
    EOrgPaneUpdate UpdateCurItemInMainTable();
    // Marks the pane itself modified, so that the next write-back stores the note and values.
    void SetModified() { m_modified = true; }

    // Shows a hint in the advice line: it blinks for a second, stays two more, then goes.
    void SetAdvice(const QString& text);
    // One tick of the advice timer (the timer calls it; tests call it with a fake clock).
    void AdviceTick();
    // Milliseconds of a monotonic clock; tests install their own.
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Asks the user for a text colour; tests install a scripted one.
    void SetColorChooser(std::function<std::optional<QColor>(const QColor&)> chooser);

    // Ctrl+F in the note: asks for the "Find" dialog over the note's text (the main window opens it).
    void FindInNote();

    QGroupBox* Frame() const { return m_frame; }
    QTabBar* Tabs() const { return m_tabs; }
    COrgRichFormatBar* FormatBar() const { return m_toolbar; }
    QAction* Command(int id) const;
    QTextEdit* NoteEdit() const { return m_note; }
    QTableWidget* ValuesList() const { return m_values; }
    QTextEdit* Overview() const { return m_overview; }
    QLabel* AdviceLine() const { return m_advice; }
    QTimer* AdviceTimer() const { return m_timer; }

signals:
    // An item of the database was changed by the pane (its list row may show a new modified time).
    void ItemWrittenBack(const QString& guid);
    // Ctrl+F in the note.
    void FindRequested(QTextEdit* note);

private:
    void OnTabChanged(int index);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnValueChanged(QTableWidgetItem* cell);

    QString WriteBackBeforeShowing();
    void ShowItem(const COrgItem* item, const QString& folderPath);
    void LoadNote();
    void FillValues();
    void BuildOverview();
    void ApplyReadOnly();
    bool IsReadOnly() const;
    SOrgPaneEdits CollectEdits() const;
    void ShowAdviceText(const QString& text);

    COrgDocument* m_doc = nullptr;
    COrgDisplayPaneModel m_model;
    std::unique_ptr<COrgItem> m_item;
    COrgColumnList m_userFields;
    QString m_folderPath;
    bool m_modified = false;     // the pane's own flag
    bool m_listModified = false; // a value was edited
    bool m_filling = false;
    bool m_selectingTab = false;
    bool m_updating = false;
    bool m_inDisplay = false;

    std::function<qint64()> m_clock;

    QGroupBox* m_frame = nullptr;
    QTabBar* m_tabs = nullptr;
    COrgRichFormatBar* m_toolbar = nullptr;
    QTextEdit* m_note = nullptr;
    QTableWidget* m_values = nullptr;
    QTextEdit* m_overview = nullptr;
    QLabel* m_advice = nullptr;
    QTimer* m_timer = nullptr;
};

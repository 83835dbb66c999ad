#pragma once
// The quick-search box of the main window: an editable combo box that, on every keystroke, lists
// the items the core's quick search ranks for the typed words, and opens the one chosen.

#include "finding/quick_search.h"

#include <QComboBox>

class QCompleter;
class QStandardItemModel;

class COrgQuickSearchComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit COrgQuickSearchComboBox(QWidget* parent = nullptr);

    // The current folder and the current tab's item type (0: every type).
    void SetScope(const QString& folderPath, int itemType);
    const COrgQuickSearch& Search() const { return m_search; }
    // The drop-down's entries as shown (the separator among them).
    QStringList EntryTexts() const;
    // Choosing an entry: the item is located and opened; false for the separator or none.
    bool ChooseEntry(int entry);
    QCompleter* Popup() const { return m_completer; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnEdited(const QString& text);
    // The list is wider than the box: near the screen's edge it is moved back onto the screen.
    void KeepListOnScreen();

    COrgQuickSearch m_search;
    QStandardItemModel* m_entries = nullptr;
    QCompleter* m_completer = nullptr;
};

#pragma once
// The "Hotkeys" dialog: one control per hot-key action showing the stored chord; on OK the
// chords go into the options and the global hot keys are registered anew.

#include "app/hotkeys.h"

#include <QDialog>
#include <QLineEdit>
#include <vector>

class COrgGlobalHotKeys;
class QLabel;
class QToolButton;

// A field that takes one key chord the way the options store it: Shift, Ctrl and Alt as flags
// and a virtual key. A key that cannot be stored is refused with a hint; Backspace or Delete on
// their own clear it. Escape, Enter and Tab on their own keep their usual meaning in a dialog.
class COrgHotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit COrgHotKeyEdit(QWidget* parent = nullptr);

    SOrgHotKey HotKey() const { return m_hotKey; }
    void SetHotKey(const SOrgHotKey& hotKey);
    void Clear() { SetHotKey(SOrgHotKey{}); }

    // The chord as the user reads it ("Ctrl+Shift+Space"); empty for none.
    static QString HotKeyText(const SOrgHotKey& hotKey);

signals:
    void HotKeyChanged();
    // A key was pressed that a hot key cannot use; the text says why.
    void Refused(const QString& hint);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowHotKey();
    SOrgHotKey m_hotKey;
    bool m_typing = false; // modifiers held, no key yet
};

class COrgOptionsPageKeyboard : public QDialog {
    Q_OBJECT
public:
    // keys may be null: the chords are then only stored. While the dialog is open the keys are
    // released, so that typing a registered chord reaches the dialog instead of its action.
    explicit COrgOptionsPageKeyboard(COrgGlobalHotKeys* keys, QWidget* parent = nullptr);
    ~COrgOptionsPageKeyboard() override;

    // The control of an action (by name, any letter case); null for an unknown action.
    COrgHotKeyEdit* Control(const QString& action) const;
    QToolButton* ClearButton(const QString& action) const;
    QLabel* Hint() const { return m_hint; }

public slots:
    // Stores every control's chord under the action's option keys, then registers all hot keys.
    void accept() override;
    void done(int result) override;

private:
    struct SRow {
        QString action;
        COrgHotKeyEdit* edit;
        QToolButton* clear;
    };
    COrgGlobalHotKeys* m_keys;
    std::vector<SRow> m_rows;
    QLabel* m_hint = nullptr;
    bool m_keysReleased = false;
};

// Runs the hot-key dialog modally; true when it was confirmed.
bool OrgShowHotKeyDialog(QWidget* parent, COrgGlobalHotKeys* keys);

/*
 * Lets the user pick global hot-key chords. COrgHotKeyEdit turns each key press into an SOrgHotKey
 * (Shift, Ctrl and Alt flags plus a virtual key), or refuses the press with a hint.
 * COrgOptionsPageKeyboard lays out one such field per action, fills each from the stored options
 * and, on OK, writes them all back. While the dialog lives, the COrgGlobalHotKeys it was given are
 * unregistered. done(), or failing that the destructor, registers them again from the options,
 * after accept() has stored the new chords.
 */
#include "app/ui/hotkey_dialog.h"

#include "app/ui/global_hotkeys.h"
#include "base/options.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kHintKeyNotUsable = QStringLiteral("This key can't be used for a hot key: use a letter, a "
                                                 "digit, a function key, Space or a navigation key.");
const QString kHintSuperKey = QStringLiteral("The Super (Windows) key can't be part of a hot key.");

// A press of any of these keys on its own is not a chord. The field only shows the modifiers held
// so far and waits for another key; lock keys are treated the same way.
bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// With Shift held the event names the shifted symbol ("!" for Shift+1); the stored key is the
// digit underneath. This follows the common US layout, the one the stored codes come from.
int UnshiftedDigit(int key) {
    // Indexed by digit: entry 0 is ')' (Shift+0), entry 1 is '!' (Shift+1), and so on. A key found
    // at index d maps to Qt::Key_0 + d, so '@' gives Key_2.
    static const int kShiftedDigits[] = {
        Qt::Key_ParenRight, Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
        Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    for (int digit = 0; digit < 10; ++digit)
        if (kShiftedDigits[digit] == key)
            return Qt::Key_0 + digit;
    // Any other key, including a plain digit, comes back unchanged.
    return key;
}

// Meta is left out because the stored flags hold only Shift, Ctrl and Alt; keyPressEvent refuses a
// chord with Meta before it is built.
unsigned FlagsOf(Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kOrgHotKeyFlagShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kOrgHotKeyFlagCtrl;
    if (modifiers & Qt::AltModifier)
        flags |= kOrgHotKeyFlagAlt;
    return flags;
}

// The order is always Ctrl, Shift, Alt, whatever order the keys were pressed in. Each part ends
// with '+', so a key name can be appended directly; no flags give an empty string.
QString ModifiersText(unsigned flags) {
    QString text;
    if (flags & kOrgHotKeyFlagCtrl)
        text += QStringLiteral("Ctrl+");
    if (flags & kOrgHotKeyFlagShift)
        text += QStringLiteral("Shift+");
    if (flags & kOrgHotKeyFlagAlt)
        text += QStringLiteral("Alt+");
    return text;
}
} // namespace

COrgHotKeyEdit::COrgHotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("None"));
    // Typed text never goes in: every key press is read as a chord.
    setReadOnly(true);
    // StrongFocus lets the field be reached both by Tab and by clicking, so it can receive key
    // presses although it is read-only.
    setFocusPolicy(Qt::StrongFocus);
    // With input methods off, composed text does not arrive in place of plain key events.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QString COrgHotKeyEdit::HotKeyText(const SOrgHotKey& hotKey) {
    // A key of zero or below means no hot key; the empty text then lets the placeholder show.
    if (hotKey.key <= 0)
        return QString();
    const int qtKey = OrgVirtualKeyToQtKey(hotKey.key);
    // A code this build cannot name is still shown and kept as stored.
    const QString keyName = qtKey != 0 ? QKeySequence(qtKey).toString(QKeySequence::NativeText)
                                       : QStringLiteral("Key 0x%1").arg(hotKey.key, 2, 16, QLatin1Char('0'));
    // Example: Ctrl+Shift with a code this build cannot name, say 7, reads "Ctrl+Shift+Key 0x07".
    return ModifiersText(hotKey.flags) + keyName;
}

void COrgHotKeyEdit::SetHotKey(const SOrgHotKey& hotKey) {
    // Compared before normalising, so setting the same chord again emits nothing. A chord whose
    // key is zero or below is kept as the empty chord, with its flags dropped.
    const bool changed = !(hotKey == m_hotKey);
    m_hotKey = hotKey.key > 0 ? hotKey : SOrgHotKey{};
    ShowHotKey();
    if (changed)
        emit HotKeyChanged();
}

// Ends typing mode, replacing a modifiers-only hint with the chord that is set.
void COrgHotKeyEdit::ShowHotKey() {
    m_typing = false;
    setText(HotKeyText(m_hotKey));
}

void COrgHotKeyEdit::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // The keypad flag is dropped so that a keypad press still counts as unmodified in the checks
    // below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Modifier-only presses, and keys Qt cannot name, set no chord.
    if (key == 0 || key == Qt::Key_unknown || IsModifierKey(key)) {
        // Show the modifiers held so far, as a hint of what is being typed.
        const QString held = ModifiersText(FlagsOf(modifiers));
        // Example: with Ctrl then Shift held, the field shows "Ctrl+Shift+" and m_typing is set. A
        // lock key pressed with nothing held just shows the set chord again.
        if (held.isEmpty()) {
            ShowHotKey();
        } else {
            setText(held);
            m_typing = true;
        }
        event->accept();
        return;
    }
    // Only unmodified presses of these keys are special; Ctrl+Delete, for instance, goes on to
    // become a chord.
    if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore(); // the dialog's Cancel, OK and focus keys
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            Clear();
            event->accept();
            return;
        default:
            break;
        }
    }
    event->accept();
    // A chord with Meta is refused even when its key could be stored, and the field returns to the
    // chord that was set.
    if (modifiers & Qt::MetaModifier) {
        ShowHotKey();
        emit Refused(kHintSuperKey);
        return;
    }
    // Backtab arrives for Shift+Tab; the stored key becomes Tab, and Shift comes from the flags.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab; // Shift+Tab
    // Example: Shift+1 arrives as '!', becomes Key_1 here, and is stored as Shift plus the 1 key.
    if (modifiers & Qt::ShiftModifier)
        key = UnshiftedDigit(key);
    const int virtualKey = OrgQtKeyToVirtualKey(key);
    // Zero means the key has no stored code, so the press is refused and the previous chord is
    // kept.
    if (virtualKey == 0) {
        ShowHotKey();
        emit Refused(kHintKeyNotUsable);
        return;
    }
    // SetHotKey emits HotKeyChanged only when the chord differs; in the dialog that signal clears
    // the hint.
    SetHotKey(SOrgHotKey{FlagsOf(modifiers), virtualKey});
}

void COrgHotKeyEdit::keyReleaseEvent(QKeyEvent* event) {
    // Modifiers let go without a key: back to the chord that is set.
    if (m_typing) {
        const QString held = ModifiersText(FlagsOf(event->modifiers()));
        // Releasing a non-modifier key, or the last modifier, shows the set chord. Releasing one
        // of several modifiers shows those the event still reports as held.
        if (held.isEmpty() || !IsModifierKey(event->key()))
            ShowHotKey();
        else
            setText(held);
    }
    event->accept();
}

// Leaving the field in the middle of a chord drops the hint text and shows the chord that is set.
void COrgHotKeyEdit::focusOutEvent(QFocusEvent* event) {
    ShowHotKey();
    QLineEdit::focusOutEvent(event);
}

void COrgHotKeyEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's menu would offer copying and pasting text, which means nothing here.
    event->accept();
}

COrgOptionsPageKeyboard::COrgOptionsPageKeyboard(COrgGlobalHotKeys* keys, QWidget* parent)
    : QDialog(parent), m_keys(keys) {
    setWindowTitle(QStringLiteral("Hotkeys"));
    const COrgOptions& options = OrgGetOptions(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // One row per action, in the order OrgHotKeyActions gives them. Control() and ClearButton()
    // find rows by the action name stored in m_rows.
    for (const SOrgHotKeyAction& action : OrgHotKeyActions()) {
        auto* label = new QLabel(action.label, this);
        auto* edit = new COrgHotKeyEdit(this);
        edit->setObjectName(action.name);
        edit->setMinimumWidth(220);
        label->setBuddy(edit);
        auto* clear = new QToolButton(this);
        clear->setText(QStringLiteral("Clear"));
        clear->setToolTip(QStringLiteral("No hot key for this action"));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(clear, row, 2);
        // The field is filled before its signals are connected, so this first HotKeyChanged
        // reaches nothing. That order matters: m_hint does not exist yet, and the connected
        // lambdas dereference it.
        edit->SetHotKey(OrgGetStoredHotKey(options, action.name));
        connect(clear, &QToolButton::clicked, edit, [edit] {
            edit->Clear();
            edit->setFocus();
        });
        // One hint label serves all rows: the last refusal stays shown until any field's chord
        // changes.
        connect(edit, &COrgHotKeyEdit::Refused, this, [this](const QString& hint) { m_hint->setText(hint); });
        connect(edit, &COrgHotKeyEdit::HotKeyChanged, this, [this] { m_hint->clear(); });
        m_rows.push_back(SRow{action.name, edit, clear});
        ++row;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    m_hint->setMinimumHeight(m_hint->fontMetrics().height() * 2);
    layout->addWidget(m_hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgOptionsPageKeyboard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgOptionsPageKeyboard::reject);
    // Buttons must not take Enter from the chord fields as their own default.
    for (QAbstractButton* button : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);

    // Keys are released only when an object was given. m_keysReleased makes sure they are
    // registered again exactly once, by done() or else by the destructor.
    if (m_keys) {
        m_keys->UnregisterAll();
        m_keysReleased = true;
    }
}

// Covers a dialog destroyed without done() having run; after done() the flag is false and this
// does nothing.
COrgOptionsPageKeyboard::~COrgOptionsPageKeyboard() {
    if (m_keysReleased && m_keys)
        m_keys->RegisterAll();
}

// Linear search returning the first case-insensitive match.
COrgHotKeyEdit* COrgOptionsPageKeyboard::Control(const QString& action) const {
    for (const SRow& row : m_rows)
        if (row.action.compare(action, Qt::CaseInsensitive) == 0)
            return row.edit;
    return nullptr;
}

QToolButton* COrgOptionsPageKeyboard::ClearButton(const QString& action) const {
    for (const SRow& row : m_rows)
        if (row.action.compare(action, Qt::CaseInsensitive) == 0)
            return row.clear;
    return nullptr;
}

// Every row is stored, changed or not. QDialog::accept then calls done(), which registers the keys
// from the options just written.
void COrgOptionsPageKeyboard::accept() {
    COrgOptions& options = OrgGetOptions(true);
    for (const SRow& row : m_rows)
        OrgStoreHotKey(options, row.action, row.edit->HotKey());
    QDialog::accept();
}

void COrgOptionsPageKeyboard::done(int result) {
    // OK registers the new chords, Cancel the old ones again: either way the keys come back.
    if (m_keysReleased && m_keys)
        m_keys->RegisterAll();
    m_keysReleased = false;
    QDialog::done(result);
}

// The dialog lives on the stack, so its destructor runs on return, after done() has already put
// the keys back.
bool OrgShowHotKeyDialog(QWidget* parent, COrgGlobalHotKeys* keys) {
    COrgOptionsPageKeyboard dialog(keys, parent);
    return dialog.exec() == QDialog::Accepted;
}

#pragma once
// When a click on a title cell opens the in-place title editor: a press on the title of the row
// that already had the focus, let go within 150 ms (longer is the start of a drag), and no
// second press within the double-click time (that opens the item instead). Contacts are never
// renamed in place. Times are milliseconds of any steady clock; the widget supplies them.

#include <QString>

class COrgDocument;

constexpr int kOrgTitleEditMaxHoldMs = 150;

// Tasks, to-dos and notes; never contacts or the any-item list.
bool OrgListCanEditTitleInPlace(int listType);

class COrgTitleEditTrigger {
public:
    explicit COrgTitleEditTrigger(int listType) : m_enabled(OrgListCanEditTitleInPlace(listType)) {}

    // A left-button press; onFocusedTitle: it hit the title cell of the row that had the focus.
    void Press(qint64 ms, bool onFocusedTitle);
    // The release. Returns when the editor is to open, unless another press comes first; -1 when
    // this click does not edit.
    qint64 Release(qint64 ms, int doubleClickMs);
    // True once, when the awaited moment has come without a second press.
    bool Due(qint64 ms);
    bool IsWaiting() const { return m_deadline >= 0; }
    void Cancel();

private:
    bool m_enabled;
    qint64 m_pressAt = -1;  // a press that may become an edit
    qint64 m_deadline = -1; // released: the editor opens at this time
};

// Enter, or the editor losing the focus: when the text differs from the item's title, records an
// undo step, sets the title (stamping the modified time) and returns true, after which the list
// refills. False when nothing changed or the item has gone.
bool OrgListCommitTitleEdit(const QString& guid, const QString& text, COrgDocument* doc = nullptr);

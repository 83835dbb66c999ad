#pragma once
// The "Find" dialog of the item display pane without its window: find-as-you-type over the pane's
// text, forward, without regard to letter case, plain substrings. The window ticks the model every
// 50 ms with the edit's text and selects what the model selects.

#include <QString>

// The period of the find-as-you-type timer.
inline constexpr int kOrgFindTextTimerMs = 50;

// Where a text occurs in haystack at or after from, letter case aside; -1 when it does not (or
// when the text is empty).
qsizetype OrgFindTextForward(const QString& haystack, const QString& text, qsizetype from);

class COrgFindText {
public:
    // The last search string of this run of the program ("OK" stores it).
    static QString LastSearch();
    static void SetLastSearch(const QString& text);

    // Opens on the pane's text: the edit starts with the last search string, all of it selected.
    explicit COrgFindText(const QString& paneText);

    const QString& EditText() const { return m_edit; }
    void SetEditText(const QString& text) { m_edit = text; }
    void SetPaneText(const QString& text) { m_pane = text; }

    // The pane's selection.
    qsizetype SelectionStart() const { return m_selStart; }
    qsizetype SelectionLength() const { return m_selLength; }
    void SetSelection(qsizetype start, qsizetype length);

    // One tick: when the edit changed since the previous tick, the pane is searched from its start
    // and the first hit selected. True when the selection moved. The first tick after opening
    // counts the last search string as a change, so reopening shows its first hit at once.
    bool Tick();
    // True when the next tick would search, so that a window takes the pane's text only then.
    bool TickDue() const { return m_edit != m_previousTick; }
    // "Next": from the end of the selection; true when a hit was selected, false (the selection
    // unchanged) when there is none further on.
    bool Next();
    // "OK": keeps the text for the next opening.
    void Accept() { SetLastSearch(m_edit); }

private:
    bool SelectFrom(qsizetype from);

    QString m_pane;
    QString m_edit;
    QString m_previousTick;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
};

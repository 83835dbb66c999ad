/*
 * Keeps the find dialog's state: the pane text, the edit text and a selection that searches move.
 * Tick searches from the pane's start only when the edit changed since the previous tick, and Next
 * continues from the selection's end. The last search string lives in one function-local static
 * that every instance shares.
 */
#include "finding/find_text.h"

namespace {
QString& LastSearchText() {
    static QString text;
    return text;
}
} // namespace

qsizetype OrgFindTextForward(const QString& haystack, const QString& text, qsizetype from) {
    if (text.isEmpty() || from < 0 || from > haystack.size())
        return -1;
    return haystack.indexOf(text, from, Qt::CaseInsensitive);
}

QString COrgFindText::LastSearch() {
    return LastSearchText();
}

void COrgFindText::SetLastSearch(const QString& text) {
    LastSearchText() = text;
}

COrgFindText::COrgFindText(const QString& paneText) : m_pane(paneText), m_edit(LastSearch()) {}

void COrgFindText::SetSelection(qsizetype start, qsizetype length) {
    m_selStart = qBound<qsizetype>(0, start, m_pane.size());
    // The length is clamped to what remains after the start: with a pane of 10, start 8 and length
    // 5, the length becomes 2.
    m_selLength = qBound<qsizetype>(0, length, m_pane.size() - m_selStart);
}

bool COrgFindText::SelectFrom(qsizetype from) {
    const qsizetype hit = OrgFindTextForward(m_pane, m_edit, from);
    if (hit < 0)
        return false;
    m_selStart = hit;
    m_selLength = m_edit.size();
    return true;
}

bool COrgFindText::Tick() {
    if (m_edit == m_previousTick)
        return false;
    m_previousTick = m_edit;
    return SelectFrom(0);
}

bool COrgFindText::Next() {
    return SelectFrom(m_selStart + m_selLength);
}

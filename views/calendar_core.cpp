/*
 * Implements what the day and month grids share: tooltip text, colours, the drag threshold, the
 * resize and drop rules for a task's times, the drag-origin text, and the box core's hit testing,
 * selection and resize session. Drops and resizes take the document lock, look the task up again
 * by GUID, ask OrgRefuseChange first, and record an undo entry before they change anything,
 * dropping it again when nothing changed. A resize runs as BeginResize, then ResizeTo on each
 * poll, then EndResize or ResizeLeftGrid. The selection is kept as upper-case GUID and day pairs,
 * so it survives SetBoxes replacing the boxes.
 */
#include "views/calendar_core.h"

#include "base/date_math.h"
#include "platform/desktop.h"
#include "store/change_guard.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/item.h"
#include "store/item_links.h"
#include "store/undo_log.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

// The tooltip's cut: the first 60 characters and "..." after them.
QString Shorten(const QString& text, qsizetype limit) {
    // Only text longer than the limit is cut: a 61-character title becomes 60 characters plus
    // "...", while one of exactly 60 stays as it is.
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

// Strips only CR, LF and spaces from both ends; tabs and other whitespace stay. A note that is
// empty or all blanks gives an empty string, so the tooltip leaves out the note line.
QString TrimCrLfBlanks(const QString& text) {
    const auto trimmable = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ');
    };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && trimmable(text[first]))
        ++first;
    while (last > first && trimmable(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

int Clamp255(int value) {
    return std::clamp(value, 0, 255);
}

// The same delta goes to every channel, each clamped to 0..255: {150, 190, 235} shaded by +25
// gives {175, 215, 255}.
SOrgRgb Shade(const SOrgRgb& color, int delta) {
    return {Clamp255(color.red + delta), Clamp255(color.green + delta), Clamp255(color.blue + delta)};
}

// The given day at the time of day of timeSource; when timeSource has no fields, the result is
// that day's midnight.
COrgDateTime AtTimeOf(qint64 day, const COrgDateTime& timeSource) {
    COrgDateFields fields;
    if (!timeSource.GetFields(fields))
        return OrgDayAt(day);
    return OrgDayAt(day, fields.hour, fields.minute, fields.second);
}

// A null document, an unknown GUID and an item that is not a task all give null, so callers treat
// them the same way.
COrgItem* FindTask(COrgDocument* doc, const QString& guid) {
    COrgItem* item = doc ? doc->FindItemByGuid(guid) : nullptr;
    return item && item->GetType() == OrgItemTask ? item : nullptr;
}

} // namespace

QString OrgCalendarTooltipText(const COrgItem& task, bool multiDay) {
    QString tip = Shorten(task.GetTitle(), 60);
    if (multiDay)
        tip += QStringLiteral(" (multi day)");
    if (task.IsSubscribed())
        tip += QStringLiteral("\r\n[Subscription]");
    const QString note = TrimCrLfBlanks(task.GetPlainText());
    if (!note.isEmpty())
        tip += QStringLiteral("\r\n") + Shorten(note, 60);
    tip += QStringLiteral("\r\nPriority: %1%").arg(task.GetPriority());
    tip += QStringLiteral("\r\nCompleted: %1%").arg(task.GetCompletion());
    return tip;
}

bool OrgCalendarPressBecomesDrag(int dx, int dy, qint64 elapsedMs, int systemDragDistance,
                                 int systemDoubleClickMs) {
    // Both comparisons are strict: with a clamped distance of 3, a move of exactly 3 pixels is
    // still a press, and a move made exactly at the double-click time no longer becomes a drag.
    const int distance = std::clamp(systemDragDistance, 3, 10);
    const int time = std::clamp(systemDoubleClickMs, 50, 3000);
    return (std::abs(dx) > distance || std::abs(dy) > distance) && elapsedMs < time;
}

bool OrgCalendarResizeTimes(COrgDateTime& start, COrgDateTime& end, const COrgDateTime& to, bool dateOnly,
                            qint64 shiftDays) {
    if (!to.IsValid())
        return false;
    // Takes the pointer's time back to the stored series, e.g. a later occurrence 7 days on,
    // resized to the 15th, changes the stored times as if resized to the 8th.
    const COrgDateTime target = shiftDays ? OrgAddDays(to, -static_cast<double>(shiftDays)) : to;
    COrgDateTime newStart = start;
    COrgDateTime newEnd = end;
    // In the month grid the end's time of day is kept on the target date; when that lies before
    // the start, the start moves to that date at its own time instead. An invalid end compares as
    // midnight.
    if (dateOnly) {
        qint64 day = 0;
        if (!OrgDayNumber(target, day))
            return false;
        const COrgDateTime candidate = AtTimeOf(day, end);
        if (start.IsValid() && OrgDateBefore(candidate, start))
            newStart = AtTimeOf(day, start);
        else
            newEnd = candidate;
    } else if (start.IsValid() && OrgDateBefore(target, start)) {
        newStart = target;
    } else {
        newEnd = target;
    }
    // An unchanged result reports false, so a poll at the same position neither sets the task's
    // times nor asks for a refresh.
    if (newStart == start && newEnd == end)
        return false;
    start = newStart;
    end = newEnd;
    return true;
}

void OrgCalendarDropTimes(COrgDateTime& start, COrgDateTime& end, const COrgDateTime& cell, bool dateOnly) {
    COrgDateTime newStart = cell;
    if (dateOnly) {
        qint64 day = 0;
        if (!OrgDayNumber(cell, day))
            return;
        newStart = AtTimeOf(day, start);
    }
    // An invalid cell, or a cell date that gives no day number, leaves both times untouched.
    if (!newStart.IsValid())
        return;
    // The duration is kept as the difference in linear days: 09:00 to 11:00 on Monday dropped at
    // Wednesday 14:00 becomes Wednesday 14:00 to 16:00. The end stays as it is unless both times
    // are valid.
    if (start.IsValid() && end.IsValid())
        end = OrgAddDays(newStart, OrgLinearDays(end) - OrgLinearDays(start));
    start = newStart;
}

QString OrgCalendarDragOriginText(const SOrgCalendarDragOrigin& origin) {
    // Written as the GUID, one space, then the shift, e.g. "abc 7"; the parser splits on that
    // space.
    return origin.guid + QLatin1Char(' ') + QString::number(origin.occurrenceShiftDays);
}

bool OrgParseCalendarDragOrigin(const QString& text, SOrgCalendarDragOrigin& origin) {
    // The text must split into exactly two parts, so a GUID that contains a space, or any other
    // text, is rejected and origin is left unchanged.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2 || parts[0].isEmpty())
        return false;
    bool isNumber = false;
    const qint64 shift = parts[1].toLongLong(&isNumber);
    if (!isNumber)
        return false;
    origin.guid = parts[0];
    origin.occurrenceShiftDays = shift;
    return true;
}

int OrgCalendarDropTasks(const QString& linkText, const COrgDateTime& cell, bool dateOnly, COrgDocument* doc,
                         const SOrgCalendarDragOrigin& origin) {
    QList<COrgItemLink> links;
    if (!OrgParseItemLinks(linkText, links))
        return 0;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return 0;
    int changed = 0;
    QStringList moved;
    {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        std::vector<COrgItem*> tasks;
        // Folder links are skipped and each task is collected once, even when the text names it
        // several times.
        for (const COrgItemLink& link : links) {
            if (link.isFolder)
                continue;
            COrgItem* task = FindTask(doc, link.guid);
            if (task && std::find(tasks.begin(), tasks.end(), task) == tasks.end())
                tasks.push_back(task);
        }
        if (tasks.empty())
            return 0;
        QStringList guids;
        for (const COrgItem* task : tasks)
            guids << task->GetGuid();
        // Refusing any one of the tasks cancels the whole drop.
        if (OrgRefuseChange(guids, doc))
            return 0;
        // A drop can move many tasks at once; the old times stay recoverable.
        std::vector<COrgItem> copies;
        for (const COrgItem* task : tasks)
            copies.push_back(*task);
        const int undo = OrgUndoLog().Record(std::move(copies), OrgUndoModify);
        for (COrgItem* task : tasks) {
            COrgDateTime start = task->GetTaskStart();
            COrgDateTime end = task->GetTaskEnd();
            // Only the task the drag started from is shifted back by its occurrence's days; the
            // GUIDs compare ignoring case.
            const bool occurrence = origin.occurrenceShiftDays != 0 &&
                                    task->GetGuid().compare(origin.guid, Qt::CaseInsensitive) == 0;
            OrgCalendarDropTimes(
                start, end,
                occurrence ? OrgAddDays(cell, -static_cast<double>(origin.occurrenceShiftDays)) : cell,
                dateOnly);
            if (start == task->GetTaskStart() && end == task->GetTaskEnd())
                continue;
            task->SetTaskStart(start);
            task->SetTaskEnd(end);
            moved << task->GetGuid();
            ++changed;
        }
        // When no task actually moved, the undo entry is discarded, if it is still the last one.
        if (!changed)
            OrgUndoLog().DropIfLast(undo);
    }
    // Published after the lock is released, and only with the GUIDs of the tasks that changed.
    if (changed)
        OrgPublishChange(SOrgChange::Items(moved), doc);
    return changed;
}

SOrgCalendarBoxColors OrgCalendarBoxColors(const SOrgRgb& taskColor, int priority, int completion) {
    SOrgCalendarBoxColors colors;
    // With the default task colour the frame is {80, 120, 165} and the body {175, 215, 255};
    // priority 80 then raises the red to 160 and 210.
    colors.frame = Shade(taskColor, -70);
    colors.body = Shade(taskColor, 25);
    if (priority >= 67) {
        colors.frame.red = Clamp255(colors.frame.red + 80);
        colors.body.red = Clamp255(colors.body.red + 35);
    }
    // Only exactly 100 percent completion greys the title.
    colors.title = completion == 100 ? SOrgRgb{120, 120, 120} : SOrgRgb{0, 0, 0};
    return colors;
}

// ---------------------------------------------------------------------------------------------

int COrgCalendarViewCore::HitTest(int x, int y) const {
    // Boxes are drawn in order, so the last one containing the point is the one on top.
    for (int i = static_cast<int>(m_boxes.size()) - 1; i >= 0; --i) {
        const SOrgRect& r = m_boxes[static_cast<size_t>(i)].rect;
        // Rectangles are half-open: a point on the right or bottom edge is outside the box.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

bool COrgCalendarViewCore::IsOnResizeCorner(int box, int x, int y) const {
    if (box < 0 || box >= static_cast<int>(m_boxes.size()))
        return false;
    const SOrgRect& r = m_boxes[static_cast<size_t>(box)].rect;
    // Checks only this box's corner, whether or not another box is drawn over it there.
    return x >= r.right - 6 && x < r.right && y >= r.bottom - 6 && y < r.bottom;
}

COrgCalendarViewCore::CBoxKey COrgCalendarViewCore::KeyOf(int box) const {
    const SOrgCalendarBox& b = m_boxes[static_cast<size_t>(box)];
    // The day of the box, not its column, so that a selection survives a move of the first day.
    qint64 day = 0;
    // A start without a day number keys as day 0; the GUID is upper-cased, so keys match however
    // its case is written.
    OrgDayNumber(b.start, day);
    return {b.guid.toUpper(), static_cast<int>(day)};
}

void COrgCalendarViewCore::Click(int box, bool ctrl) {
    if (box < 0 || box >= static_cast<int>(m_boxes.size())) {
        ClearSelection();
        return;
    }
    const CBoxKey key = KeyOf(box);
    if (!ctrl) {
        m_selected.clear();
        m_selected.insert(key);
    } else {
        // With Ctrl, the focused box is added first, so a plain click followed by a Ctrl click
        // keeps both selected; a Ctrl click on the focused box itself adds it and then removes it.
        if (m_focused >= 0 && m_focused < static_cast<int>(m_boxes.size()))
            m_selected.insert(KeyOf(m_focused));
        if (m_selected.contains(key))
            m_selected.remove(key);
        else
            m_selected.insert(key);
    }
    m_focused = box;
}

bool COrgCalendarViewCore::IsSelected(int box) const {
    // Boxes of the same task on the same day share one key, so they are selected and cleared
    // together.
    return box >= 0 && box < static_cast<int>(m_boxes.size()) && !m_selected.isEmpty() &&
           m_selected.contains(KeyOf(box));
}

QStringList COrgCalendarViewCore::SelectedGuids() const {
    QStringList guids;
    if (m_selected.isEmpty())
        return guids;
    QSet<QString> seen;
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
        if (!IsSelected(i))
            continue;
        const QString& guid = m_boxes[static_cast<size_t>(i)].guid;
        // GUIDs are compared in upper case, so two spellings of the same task count once; the
        // first box's spelling is returned.
        if (!seen.contains(guid.toUpper())) {
            seen.insert(guid.toUpper());
            guids << guid;
        }
    }
    return guids;
}

void COrgCalendarViewCore::ClearSelection() {
    m_selected.clear();
    m_focused = -1;
}

void COrgCalendarViewCore::SetBoxes(std::vector<SOrgCalendarBox> boxes) {
    CBoxKey focusedKey;
    // The focused box is found again by key in the new boxes (the first match); m_selected is left
    // untouched, and its keys match the new boxes by task and day.
    const bool hadFocus = m_focused >= 0 && m_focused < static_cast<int>(m_boxes.size());
    if (hadFocus)
        focusedKey = KeyOf(m_focused);
    m_boxes = std::move(boxes);
    m_focused = -1;
    if (!hadFocus)
        return;
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
        if (KeyOf(i) == focusedKey) {
            m_focused = i;
            break;
        }
    }
}

bool COrgCalendarViewCore::BeginResize(int box, COrgDocument* doc) {
    // A resize already under way is ended first, which may publish its change.
    if (m_resizing)
        EndResize();
    if (box < 0 || box >= static_cast<int>(m_boxes.size()))
        return false;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return false;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const SOrgCalendarBox& b = m_boxes[static_cast<size_t>(box)];
    const COrgItem* task = FindTask(doc, b.guid);
    if (!task)
        return false;
    if (OrgRefuseChange({b.guid}, doc))
        return false;
    m_resizing = true;
    m_resizeChanged = false;
    m_resizeGuid = b.guid;
    m_resizeShiftDays = b.occurrenceShiftDays;
    // The task's state before the resize is recorded now; m_resizeShiftDays keeps the box's shift
    // so that every later poll applies it.
    m_resizeUndoPosition = OrgUndoLog().Record({*task}, OrgUndoModify);
    return true;
}

bool COrgCalendarViewCore::ResizeTo(const COrgDateTime& to, COrgDocument* doc) {
    if (!m_resizing)
        return false;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return false;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    COrgItem* task = FindTask(doc, m_resizeGuid);
    // A task that has gone between polls gives false, but the resize stays open until EndResize.
    if (!task)
        return false;
    COrgDateTime start = task->GetTaskStart();
    COrgDateTime end = task->GetTaskEnd();
    // Polled every 100 ms: an unchanged position must not stamp the task as modified again.
    if (!OrgCalendarResizeTimes(start, end, to, m_dateOnly, m_resizeShiftDays))
        return false;
    // Only the time that changed is set.
    if (start != task->GetTaskStart())
        task->SetTaskStart(start);
    if (end != task->GetTaskEnd())
        task->SetTaskEnd(end);
    m_resizeChanged = true;
    RequestRefresh();
    return true;
}

void COrgCalendarViewCore::EndResize() {
    if (!m_resizing)
        return;
    m_resizing = false;
    // Nothing was changed during the resize, so its undo entry is discarded, if it is still the
    // last one.
    if (!m_resizeChanged) {
        OrgUndoLog().DropIfLast(m_resizeUndoPosition);
        return;
    }
    OrgPublishChange(SOrgChange::Items({m_resizeGuid}));
}

void COrgCalendarViewCore::ResizeLeftGrid() {
    if (!m_resizing)
        return;
    // Any change already made is kept: EndResize publishes it.
    OrgDesktop().Beep();
    EndResize();
}

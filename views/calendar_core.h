#pragma once
// What the day grid and the month grid share beyond the boxes themselves: finding the box under
// the pointer, the selection, the tooltip, when a press becomes a drag, how resizing and dropping
// change a task's times, and the colours of a box. The day grid works with date-times, the month
// grid with dates; each view specialises the core with that.

#include "views/calendar_boxes.h"
#include "views/list_cells.h"

#include <QSet>
#include <QStringList>
#include <utility>
#include <vector>

class COrgDocument;
class COrgItem;

// What a double click (or a similar gesture) asks the window to do.
struct SOrgCalendarAction {
    enum EKind {
        None,
        OpenTask,   // open guid in its editor
        CreateTask, // create a new task starting at start
    };
    EKind kind = None;
    QString guid;
    COrgDateTime start;
};

// One entry of a calendar context menu: its text and the value the choice stands for.
struct SOrgCalendarMenuEntry {
    QString text;
    int value = 0;
};

inline const QString kOrgCalendarCreateHereText = QStringLiteral("Create new task here\t(double click)");
inline const QString kOrgCalendarWheelHint = QStringLiteral("You can also use Ctrl+Mouse wheel");

// The tooltip of a box: the title (60 characters at most, "..." after a cut), " (multi day)",
// "[Subscription]", the note (trimmed, 60 characters at most), priority and completion.
QString OrgCalendarTooltipText(const COrgItem& task, bool multiDay);

// A press turns into a drag when the pointer moves beyond the drag distance before the
// double-click time has passed. The system values are held to 3..10 pixels and 50..3000 ms.
bool OrgCalendarPressBecomesDrag(int dx, int dy, qint64 elapsedMs, int systemDragDistance,
                                 int systemDoubleClickMs);

// The resize rule: the end moves to `to`, or the start does when `to` lies before the start.
// In the month grid (dateOnly) only the date part changes and each keeps its time of day.
// shiftDays takes a later occurrence of a repeating task back to its stored times (see
// SOrgCalendarBox::occurrenceShiftDays). True when start or end changed.
bool OrgCalendarResizeTimes(COrgDateTime& start, COrgDateTime& end, const COrgDateTime& to, bool dateOnly,
                            qint64 shiftDays = 0);
// The drop rule: the start moves to `cell` (in the month grid: to that date at its time of day)
// and the end moves by the same amount, so the duration stays. An end that was not set stays
// unset.
void OrgCalendarDropTimes(COrgDateTime& start, COrgDateTime& end, const COrgDateTime& cell, bool dateOnly);

// The box a drag in a calendar view started from. A later occurrence of a repeating task is
// dragged as that occurrence: dropped, its series moves by as much as the occurrence did, as a
// resize of it does, instead of starting over on the drop day (which would take away every
// occurrence before it).
struct SOrgCalendarDragOrigin {
    QString guid;
    qint64 occurrenceShiftDays = 0; // see SOrgCalendarBox::occurrenceShiftDays
};
// The origin as the text a drag carries beside the item links, and back; false for other text.
QString OrgCalendarDragOriginText(const SOrgCalendarDragOrigin& origin);
bool OrgParseCalendarDragOrigin(const QString& text, SOrgCalendarDragOrigin& origin);

// Applies the drop rule to every task named by dropped item-link text; other items and folders
// are ignored. The task of origin, when it is among them, is taken back by its occurrence's
// shift. Records one undo entry for the tasks it changes and has the main window refresh.
// Returns the number of tasks changed.
int OrgCalendarDropTasks(const QString& linkText, const COrgDateTime& cell, bool dateOnly,
                         COrgDocument* doc = nullptr, const SOrgCalendarDragOrigin& origin = {});

// Frame and body colours of a box, from the view's task colour; high priority (67 and more)
// raises the red of both.
struct SOrgCalendarBoxColors {
    SOrgRgb frame;
    SOrgRgb body;
    SOrgRgb title; // black, grey for a completed task
};
inline constexpr SOrgRgb kOrgCalendarTaskColor{150, 190, 235};
SOrgCalendarBoxColors OrgCalendarBoxColors(const SOrgRgb& taskColor, int priority, int completion);
inline constexpr SOrgRgb kOrgCalendarCompletedLineColor{100, 100, 100};
inline constexpr SOrgRgb kOrgCalendarSubscriptionLineColor{255, 200, 0};
inline constexpr SOrgRgb kOrgCalendarGripColor{60, 60, 60};
inline constexpr SOrgRgb kOrgCalendarLabelColor{60, 60, 60};

// The boxes of a view with their selection, hit testing and resizing.
class COrgCalendarViewCore {
public:
    const std::vector<SOrgCalendarBox>& Boxes() const { return m_boxes; }

    // The box under a point in grid coordinates (the one drawn last when boxes overlap), or -1.
    int HitTest(int x, int y) const;
    // True when the point lies in the 6 x 6 pixels at the box's bottom-right corner.
    bool IsOnResizeCorner(int box, int x, int y) const;

    // A click: on a box (box >= 0) selects only it; with Ctrl toggles it and keeps the box that
    // had the focus selected; on a free cell (box -1) clears the selection. The window then
    // updates the status line with the selected task.
    void Click(int box, bool ctrl);
    bool IsSelected(int box) const;
    int FocusedBox() const { return m_focused; }
    // The tasks of the selected boxes, each once, in box order.
    QStringList SelectedGuids() const;
    void ClearSelection();

    // Resizing with the grip: begin on a box, then on every poll move to the date-time (day grid)
    // or date (month grid) under the pointer. Begin records an undo entry, dropped again when
    // nothing changed by the end.
    bool BeginResize(int box, COrgDocument* doc = nullptr);
    bool IsResizing() const { return m_resizing; }
    // True when the task changed (the view then needs a refresh).
    bool ResizeTo(const COrgDateTime& to, COrgDocument* doc = nullptr);
    // The button was released. Has the main window refresh when the task changed.
    void EndResize();
    // The pointer left the grid while resizing: the operation ends with a beep.
    void ResizeLeftGrid();

    // Raised by input that changes what is shown; the view's timer refreshes and clears it.
    bool NeedsRefresh() const { return m_needsRefresh; }
    void RequestRefresh() { m_needsRefresh = true; }

protected:
    explicit COrgCalendarViewCore(bool dateOnly) : m_dateOnly(dateOnly) {}

    // Replaces the boxes; the selection is kept for the boxes that are still there.
    void SetBoxes(std::vector<SOrgCalendarBox> boxes);
    void RefreshDone() { m_needsRefresh = false; }

private:
    using CBoxKey = std::pair<QString, int>; // task GUID (upper case) and day
    CBoxKey KeyOf(int box) const;

    bool m_dateOnly;
    std::vector<SOrgCalendarBox> m_boxes;
    QSet<CBoxKey> m_selected;
    int m_focused = -1;
    bool m_needsRefresh = false;

    bool m_resizing = false;
    bool m_resizeChanged = false;
    QString m_resizeGuid;
    qint64 m_resizeShiftDays = 0;
    int m_resizeUndoPosition = -1;
};

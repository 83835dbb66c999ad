#pragma once
// What the day grid and the month grid windows share: a task box drawn as the calendar draws it,
// selection by click and Ctrl + click, the tooltip of the box under the pointer, a press that
// turns into a drag of the task or into a resize of its box, drops of item links, the double
// click, the item context menu of a box, hints near the pointer, and the 100 ms timer that
// serves refresh requests and follows the pointer while a box is resized.

#include "views/calendar_core.h"

#include <QElapsedTimer>
#include <QWidget>

class QMimeData;
class QTimer;

class COrgCalendarViewCtrl : public QWidget {
    Q_OBJECT
public:
    // The format that carries, beside the item links, the box a drag started from.
    static const QString kDragOriginFormat;

    // Rebuilds the boxes from the open database and repaints.
    virtual void Refresh() = 0;

    QStringList SelectedGuids() const { return m_core.SelectedGuids(); }
    // The task of the box with the focus (the one clicked last); empty when there is none.
    QString FocusedGuid() const;
    // Every task with a box, each once, in box order.
    QStringList ShownGuids() const;
    // Makes the first box of a task the only selected one, scrolled into sight; false when the
    // task has no box here.
    bool SelectTask(const QString& guid);
    // The drag of a box: its task as an item link, and which occurrence it is.
    QMimeData* CreateDragData(int box) const;
    // Where a box is drawn, in widget coordinates.
    virtual QRect BoxRect(int box) const = 0;
    // The hint shown last near the pointer (a tool tip).
    const QString& LastHint() const { return m_lastHint; }
    void ShowHint(const QString& text, const QPoint& at);

    // One tick of the view's 100 ms timer: a refresh asked for by the wheel or a menu, and the
    // resize that follows the pointer.
    void OnTimer();

signals:
    void SelectionChanged();
    void ActionRequested(const SOrgCalendarAction& action);
    void ItemCommandRequested(int command, const QStringList& guids);

protected:
    COrgCalendarViewCtrl(COrgCalendarViewCore& core, bool dateOnly, QWidget* parent);

    // The box under a point, or -1.
    virtual int BoxAt(const QPoint& point) const = 0;
    virtual bool IsOnResizeCorner(const QPoint& point) const = 0;
    // The date-time (day grid) or date (month grid) of the cell under a point.
    virtual bool DateAt(const QPoint& point, COrgDateTime& date) const = 0;
    virtual void ClickAt(const QPoint& point, bool ctrl) = 0;
    virtual SOrgCalendarAction DoubleClickAt(const QPoint& point) = 0;
    // A right click beside the boxes: the grid's own menus.
    virtual void ShowGridMenu(const QPoint& point) = 0;
    // Rebuilds when a refresh was asked for; true when it did.
    virtual bool RefreshIfAsked() = 0;
    // Brings a box into sight (the day grid scrolls).
    virtual void ScrollToBox(int) {}

    // Paints one box into rect. withTime: a one-line box that starts with its start time.
    void PaintBox(QPainter& painter, const SOrgCalendarBox& box, const QRect& rect, bool selected,
                  bool withTime) const;
    // The font of the box titles: a little smaller than the window's.
    const QFont& BoxFont() const { return m_boxFont; }
    // Fills the area a drag would drop on.
    void PaintDropTarget(QPainter& painter, const QRect& rect) const;
    // The date a drag is over, if any.
    bool DropTarget(COrgDateTime& date) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    COrgCalendarViewCore& m_core;

private:
    void StartDrag(int box);
    bool AcceptDrag(QDragMoveEvent* event);
    void EndResize(const QPoint& at);

    bool m_dateOnly;
    QTimer* m_timer = nullptr;
    QFont m_boxFont;
    // A press on a box that may still become a drag or a resize.
    int m_pressBox = -1;
    bool m_pressOnCorner = false;
    QPoint m_pressPos;
    QElapsedTimer m_pressTime;
    QPoint m_pointer; // where the pointer was last seen while resizing
    bool m_dropOver = false;
    COrgDateTime m_dropDate;
    QString m_lastHint;
};

// The lines a title takes in a box width, at most maxLines: wrapped at word boundaries, a word
// wider than the box cut with "...", and "..." at the end of the last line when words are left.
QStringList OrgCalendarWrapTitle(const QString& title, const QFontMetrics& metrics, int width, int maxLines);

// A colour of the core's as Qt has it.
QColor OrgCalendarColor(const SOrgRgb& rgb);

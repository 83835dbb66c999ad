#pragma once
// The day and week grid of the Schedule tab: the hour labels, the day captions, the time slots
// of 1 to 100 days and the tasks as boxes over them, with the vertical scroll bar at the right.
// What it shows and how input changes it is the core's (views/calendar_day_view.h).

#include "views/calendar_day_view.h"
#include "views/ui/calendar_view_ctrl.h"

class QScrollBar;

class COrgCalendarDayViewStaticCtrl : public COrgCalendarViewCtrl {
    Q_OBJECT
public:
    explicit COrgCalendarDayViewStaticCtrl(COrgCalendarDayView& view, QWidget* parent = nullptr);

    COrgCalendarDayView& View() { return m_view; }
    const COrgCalendarDayView& View() const { return m_view; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }

    void Refresh() override;
    // Follows what the core holds (after the panel rebuilt it): the scroll bar and the picture.
    void Sync();
    QRect BoxRect(int box) const override;
    // A day column's cell of a time slot, in widget coordinates.
    QRect CellRect(int column, int row) const;
    // The column of a date, 0 when it is not shown.
    int ColumnOf(const COrgDateTime& date) const;
    // Scrolls so that this time of day is at the top (as far as the day lets it).
    void ScrollToTime(int minutes);

signals:
    // The number of days shown changed through the grid's own menu or the wheel.
    void DaysShownChanged(int days);

protected:
    int BoxAt(const QPoint& point) const override;
    bool IsOnResizeCorner(const QPoint& point) const override;
    bool DateAt(const QPoint& point, COrgDateTime& date) const override;
    void ClickAt(const QPoint& point, bool ctrl) override;
    SOrgCalendarAction DoubleClickAt(const QPoint& point) override;
    void ShowGridMenu(const QPoint& point) override;
    bool RefreshIfAsked() override;
    void ScrollToBox(int box) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceScrollBar();
    void PaintCaptions(QPainter& painter, const QRect& clip);

    COrgCalendarDayView& m_view;
    QScrollBar* m_scrollBar = nullptr;
    bool m_syncing = false;
    bool m_scrolledOnce = false;
    int m_lastDays = 0;
};

#pragma once
// The month grid of the Schedule tab: the weekday captions, then week rows of day cells, each with
// its date, its tasks one line each in start order and, when they do not all fit, how many more
// there are. What it shows and how input changes it is the core's (views/month_view.h).

#include "views/month_view.h"
#include "views/ui/calendar_view_ctrl.h"

class COrgCalendarMonthViewStaticCtrl : public COrgCalendarViewCtrl {
    Q_OBJECT
public:
    explicit COrgCalendarMonthViewStaticCtrl(COrgMonthView& view, QWidget* parent = nullptr);

    COrgMonthView& View() { return m_view; }
    const COrgMonthView& View() const { return m_view; }

    void Refresh() override;
    // Follows what the core holds (after the panel rebuilt it).
    void Sync() { update(); }
    QRect BoxRect(int box) const override;
    QRect CellRect(int cell) const;
    // The cell of a date, -1 when it is not shown.
    int CellOf(const COrgDateTime& date) const;
    // Where a cell says how many of its tasks it has no room for; empty when it has room.
    QRect MoreRect(int cell) const;

signals:
    // "+n more" was clicked: the user wants to see that whole day.
    void DayRequested(const COrgDateTime& day);

protected:
    int BoxAt(const QPoint& point) const override;
    bool IsOnResizeCorner(const QPoint& point) const override;
    bool DateAt(const QPoint& point, COrgDateTime& date) const override;
    void ClickAt(const QPoint& point, bool ctrl) override;
    SOrgCalendarAction DoubleClickAt(const QPoint& point) override;
    void ShowGridMenu(const QPoint& point) override;
    bool RefreshIfAsked() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    COrgMonthView& m_view;
};

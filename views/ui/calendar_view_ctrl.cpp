/*
 * Base widget shared by the day and month grids: it holds a reference to a COrgCalendarViewCore
 * that owns the boxes, the selection and the resize state, while subclasses supply the geometry
 * through BoxAt, BoxRect, DateAt, IsOnResizeCorner and ClickAt. A left press selects through
 * ClickAt and records the press; later moves turn it into a drag (StartDrag) or a resize
 * (BeginResize), as OrgCalendarPressBecomesDrag decides. During a resize, a 100 ms timer feeds the
 * date under the pointer to ResizeTo, and the release ends it. Drops of item-link text over a date
 * go to OrgCalendarDropTasks after the core is asked to refresh, and the timer and showEvent serve
 * those requests through RefreshIfAsked.
 */
#include "views/ui/calendar_view_ctrl.h"

#include "base/date_text.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/item_links.h"
#include "views/ui/item_context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <memory>
#include <mutex>

// A private drag format that carries the dragged box's guid and occurrence shift next to the link
// text; dropEvent reads it back.
const QString COrgCalendarViewCtrl::kDragOriginFormat =
    QStringLiteral("application/x-divaveviv-calendar-box");

namespace {

// False for null data, for data without text, or for text that does not parse as item links; the
// parsed links are discarded.
bool CarriesItemLinks(const QMimeData* data) {
    QList<COrgItemLink> links;
    return data && data->hasText() && OrgParseItemLinks(data->text(), links);
}

// Windows tip texts break lines with CR LF; Qt's with LF.
QString TipText(const QString& text) {
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Function-local statics: each icon is loaded once, on first use.
const QIcon& TaskIcon() {
    static const QIcon icon(QStringLiteral(":/icons/task.svg"));
    return icon;
}

const QIcon& MultiDayIcon() {
    static const QIcon icon(QStringLiteral(":/icons/multi_day.svg"));
    return icon;
}

} // namespace

// Fills lines greedily word by word and returns no lines for a non-positive width or line count.
// With one line allowed and room only for "Quarterly budget", the words "Quarterly budget review"
// give that line, "review" is left over, and the line becomes the elided form of the full text.
QStringList OrgCalendarWrapTitle(const QString& title, const QFontMetrics& metrics, int width, int maxLines) {
    QStringList lines;
    if (width <= 0 || maxLines <= 0)
        return lines;
    // simplified() turns runs of whitespace, newlines among them, into single spaces, so splitting
    // on a space yields plain words.
    const QStringList words = title.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    int next = 0;
    while (next < words.size() && lines.size() < maxLines) {
        const QString candidate = line.isEmpty() ? words[next] : line + QLatin1Char(' ') + words[next];
        if (metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            ++next;
            continue;
        }
        if (line.isEmpty()) {
            // A word wider than the box: cut, never broken into syllables of a letter or two.
            lines << metrics.elidedText(words[next], Qt::ElideRight, width);
            ++next;
        } else {
            lines << line;
            line.clear();
        }
    }
    if (!line.isEmpty() && lines.size() < maxLines)
        lines << line;
    // What did not fit shows as "..." at the end of the last line.
    if (next < words.size() && !lines.isEmpty())
        lines.last() = metrics.elidedText(
            lines.last() + QLatin1Char(' ') + words.mid(next).join(QLatin1Char(' ')), Qt::ElideRight, width);
    return lines;
}

QColor OrgCalendarColor(const SOrgRgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// WA_OpaquePaintEvent tells Qt not to clear the background, so the subclasses' paintEvent must
// fill the whole widget. Box text uses a font one point smaller than the widget's, but never below
// 7 points. The 100 ms timer runs only while the widget is shown.
COrgCalendarViewCtrl::COrgCalendarViewCtrl(COrgCalendarViewCore& core, bool dateOnly, QWidget* parent)
    : QWidget(parent), m_core(core), m_dateOnly(dateOnly) {
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_boxFont = font();
    m_boxFont.setPointSizeF(std::max(7.0, font().pointSizeF() - 1.0));
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &COrgCalendarViewCtrl::OnTimer);
}

QString COrgCalendarViewCtrl::FocusedGuid() const {
    // The focused box counts only if its index is in range and the box is selected; otherwise the
    // first selected guid is returned, or an empty string when nothing is selected.
    const int box = m_core.FocusedBox();
    if (box >= 0 && box < static_cast<int>(m_core.Boxes().size()) && m_core.IsSelected(box))
        return m_core.Boxes()[static_cast<size_t>(box)].guid;
    const QStringList selected = m_core.SelectedGuids();
    return selected.value(0);
}

// A guid with several boxes is listed once, keyed by its upper-case form, in the spelling of its
// first box.
QStringList COrgCalendarViewCtrl::ShownGuids() const {
    QStringList guids;
    QSet<QString> seen;
    for (const SOrgCalendarBox& box : m_core.Boxes()) {
        const QString key = box.guid.toUpper();
        if (!seen.contains(key)) {
            seen.insert(key);
            guids << box.guid;
        }
    }
    return guids;
}

// Only the first box whose guid matches is used: a click without Ctrl makes it the sole selection,
// then it is scrolled into view and repainted.
bool COrgCalendarViewCtrl::SelectTask(const QString& guid) {
    const auto& boxes = m_core.Boxes();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (boxes[static_cast<size_t>(i)].guid.compare(guid, Qt::CaseInsensitive) != 0)
            continue;
        m_core.Click(i, false);
        ScrollToBox(i);
        update();
        emit SelectionChanged();
        return true;
    }
    return false;
}

// Returns nullptr for a bad index or when no link text results; otherwise the caller receives a
// new QMimeData, and StartDrag hands it to QDrag.
QMimeData* COrgCalendarViewCtrl::CreateDragData(int box) const {
    if (box < 0 || box >= static_cast<int>(m_core.Boxes().size()))
        return nullptr;
    const SOrgCalendarBox& b = m_core.Boxes()[static_cast<size_t>(box)];
    const QString links = OrgItemLinksText({b.guid});
    if (links.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(links);
    data->setData(kDragOriginFormat, OrgCalendarDragOriginText({b.guid, b.occurrenceShiftDays}).toUtf8());
    return data;
}

void COrgCalendarViewCtrl::ShowHint(const QString& text, const QPoint& at) {
    // An empty text is neither shown nor recorded in m_lastHint.
    if (text.isEmpty())
        return;
    m_lastHint = text;
    QToolTip::showText(mapToGlobal(at), TipText(text), this);
}

// While resizing, this applies the date under the last pointer position even when the mouse does
// not move; a pointer outside any date cancels the resize through ResizeLeftGrid. Any refresh
// request is then served.
void COrgCalendarViewCtrl::OnTimer() {
    if (m_core.IsResizing()) {
        COrgDateTime date;
        if (!DateAt(m_pointer, date)) {
            m_core.ResizeLeftGrid();
            RefreshIfAsked();
            update();
            return;
        }
        m_core.ResizeTo(date);
    }
    if (RefreshIfAsked())
        update();
}

// ---- painting ----

void COrgCalendarViewCtrl::PaintBox(QPainter& painter, const SOrgCalendarBox& box, const QRect& rect,
                                    bool selected, bool withTime) const {
    // Frame and body colours follow the task colour, the priority and the completion; a selected
    // box gets the palette's highlight as its frame.
    const SOrgCalendarBoxColors colors =
        OrgCalendarBoxColors(kOrgCalendarTaskColor, box.priority, box.completion);
    const QColor frame = selected ? palette().color(QPalette::Highlight) : OrgCalendarColor(colors.frame);
    const QColor body = OrgCalendarColor(colors.body);
    // Narrow boxes of a crowded column are plain bars: rounding and text would not show.
    if (rect.width() <= 6 || rect.height() <= 6) {
        painter.fillRect(rect, frame);
        return;
    }
    // A selected box is inset by 2 instead of 1, which makes its highlighted frame thicker.
    const QRect inner =
        rect.adjusted(selected ? 2 : 1, selected ? 2 : 1, selected ? -2 : -1, selected ? -2 : -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(frame);
    painter.drawRoundedRect(QRectF(rect), 4, 4);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(inner), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);

    QRect text = inner;
    if (rect.width() >= 25)
        text.adjust(2, 0, -2, 0);
    if (rect.height() >= 18)
        text.adjust(0, 1, 0, -1);
    // A multi-day box wider than 30 pixels gets a 16-pixel icon at its top right, and the text
    // loses 16 pixels on the right.
    if (box.multiDay && rect.width() > 30) {
        MultiDayIcon().paint(&painter, QRect(inner.right() - 16, inner.top(), 16, 16));
        text.setRight(text.right() - 11 - 5);
    }
    // The icon where the title keeps room enough beside it.
    if (rect.width() > 14 && rect.height() > 14 && rect.width() >= 90 && !withTime) {
        TaskIcon().paint(&painter, QRect(text.left(), text.top() + 1, 12, 12));
        text.setLeft(text.left() + 14);
    }
    if (box.completion == 100)
        painter.fillRect(QRect(inner.left(), inner.top() + 8, std::max(0, inner.width() - 5), 1),
                         OrgCalendarColor(kOrgCalendarCompletedLineColor));
    if (box.subscribed)
        painter.fillRect(QRect(inner.left(), inner.bottom() - 3, inner.width(), 1),
                         OrgCalendarColor(kOrgCalendarSubscriptionLineColor));

    if (text.width() >= 8 && text.height() >= 6) {
        painter.setFont(m_boxFont);
        painter.setPen(OrgCalendarColor(colors.title));
        // The clip keeps the text inside the text area; restore() below removes it again.
        painter.setClipRect(text, Qt::IntersectClip);
        const int lineHeight = painter.fontMetrics().height();
        if (withTime || text.height() < 2 * lineHeight) {
            // One line: cut at the end, so that what shows is the start of the title rather than
            // the top half of two wrapped lines.
            QString line = box.title;
            // The "HH:MM" start prefix is left out for multi-day boxes.
            if (withTime && !box.multiDay)
                line = OrgFormatDateTimePattern(box.start, QStringLiteral("%H:%M")) + QLatin1Char(' ') + line;
            painter.drawText(
                text, Qt::AlignLeft | (withTime ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextSingleLine,
                painter.fontMetrics().elidedText(line, Qt::ElideRight, text.width()));
        } else {
            // The line count is the text height divided by the line height, at least 1; for
            // example, 40 pixels of text height with 15-pixel lines gives 2 lines.
            const QStringList lines = OrgCalendarWrapTitle(box.title, painter.fontMetrics(), text.width(),
                                                           std::max(1, text.height() / lineHeight));
            for (int i = 0; i < lines.size(); ++i)
                painter.drawText(QRect(text.left(), text.top() + i * lineHeight, text.width(), lineHeight),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
        }
    }
    painter.restore();
    // The resize grip.
    if (rect.width() >= 10 && rect.height() >= 10)
        painter.fillRect(QRect(rect.right() - 4, rect.bottom() - 4, 3, 3),
                         OrgCalendarColor(kOrgCalendarGripColor));
}

void COrgCalendarViewCtrl::PaintDropTarget(QPainter& painter, const QRect& rect) const {
    QColor color = palette().color(QPalette::Highlight);
    // A translucent highlight (alpha 60 of 255) with a dashed outline; the rectangle shrinks by
    // one pixel so the outline stays inside it.
    color.setAlpha(60);
    painter.fillRect(rect, color);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

bool COrgCalendarViewCtrl::DropTarget(COrgDateTime& date) const {
    // False whenever no accepted drag hovers over the grid.
    if (!m_dropOver)
        return false;
    date = m_dropDate;
    return true;
}

// ---- the mouse ----

void COrgCalendarViewCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Presses of other buttons go to QWidget's handler and leave the recorded press unchanged.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int box = BoxAt(at);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A press on a selected box keeps a selection of several for the drag it may start.
    if (!(box >= 0 && !ctrl && m_core.IsSelected(box) && m_core.SelectedGuids().size() > 1))
        ClickAt(at, ctrl);
    m_pressBox = box;
    // The resize corner is checked only when the press is on a box.
    m_pressOnCorner = box >= 0 && IsOnResizeCorner(at);
    m_pressPos = at;
    m_pressTime.start();
    update();
    emit SelectionChanged();
}

void COrgCalendarViewCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    m_pointer = at;
    // During a resize a move only checks for leaving the grid; the new dates come from the timer
    // and the release.
    if (m_core.IsResizing()) {
        COrgDateTime date;
        if (!DateAt(at, date)) {
            m_core.ResizeLeftGrid();
            RefreshIfAsked();
            update();
        }
        return;
    }
    // With no pending press or the button up, the cursor only shows whether it is over a resize
    // corner.
    if (m_pressBox < 0 || !(event->buttons() & Qt::LeftButton)) {
        setCursor(IsOnResizeCorner(at) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint moved = at - m_pressPos;
    const qint64 elapsed = m_pressTime.elapsed();
    if (!OrgCalendarPressBecomesDrag(moved.x(), moved.y(), elapsed, QApplication::startDragDistance(),
                                     QApplication::doubleClickInterval())) {
        // Held too long without moving: the press stays a click.
        if (elapsed >= std::clamp(QApplication::doubleClickInterval(), 50, 3000))
            m_pressBox = -1;
        return;
    }
    const int box = m_pressBox;
    // Cleared first, so one press starts at most one drag or resize.
    m_pressBox = -1;
    if (m_pressOnCorner) {
        m_core.BeginResize(box);
        return;
    }
    StartDrag(box);
}

void COrgCalendarViewCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Every release ends the pending press, whatever the button.
    m_pressBox = -1;
    if (m_core.IsResizing() && event->button() == Qt::LeftButton) {
        EndResize(event->position().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void COrgCalendarViewCtrl::EndResize(const QPoint& at) {
    // Where the button came up counts, whether or not the timer saw it there.
    COrgDateTime date;
    // The date applies only if the release point is over a date; EndResize runs either way.
    if (DateAt(at, date))
        m_core.ResizeTo(date);
    m_core.EndResize();
    RefreshIfAsked();
    update();
}

void COrgCalendarViewCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // A double click cancels the pending press, so it cannot turn into a drag.
    m_pressBox = -1;
    const SOrgCalendarAction action = DoubleClickAt(event->position().toPoint());
    if (RefreshIfAsked())
        update();
    // An action of kind None is not emitted.
    if (action.kind != SOrgCalendarAction::None)
        emit ActionRequested(action);
}

void COrgCalendarViewCtrl::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->pos();
    const int box = BoxAt(at);
    // A right click on empty grid opens the grid's menu, and a refresh requested from it is served
    // at once.
    if (box < 0) {
        ShowGridMenu(at);
        if (RefreshIfAsked())
            update();
        event->accept();
        return;
    }
    // A right click outside the selection makes the box the selection; inside, the menu is for
    // all of it.
    if (!m_core.IsSelected(box)) {
        ClickAt(at, false);
        update();
        emit SelectionChanged();
    }
    // The unique_ptr deletes the menu once exec returns; the chosen command goes out with the
    // guids the menu was built for.
    std::unique_ptr<QMenu> menu(OrgBuildItemContextMenu(
        m_core.SelectedGuids(), false, nullptr,
        [this](const QStringList& guids, int command) { emit ItemCommandRequested(command, guids); }));
    menu->exec(event->globalPos());
    event->accept();
}

void COrgCalendarViewCtrl::StartDrag(int box) {
    QMimeData* data = CreateDragData(box);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = BoxRect(box);
    if (rect.width() > 0 && rect.height() > 0) {
        // The drag picture is at most 240 by 120 logical pixels, built at the device pixel ratio;
        // the hot spot keeps the box at the offset where it was grabbed.
        QPixmap picture(rect.size().boundedTo(QSize(240, 120)) * devicePixelRatioF());
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        PaintBox(painter, m_core.Boxes()[static_cast<size_t>(box)],
                 QRect(QPoint(0, 0), rect.size().boundedTo(QSize(240, 120))), false, m_dateOnly);
        painter.end();
        drag->setPixmap(picture);
        drag->setHotSpot(m_pressPos - rect.topLeft());
    }
    // The drop did its work in the store, and the views were refreshed from there.
    drag->exec(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction, Qt::MoveAction);
}

// ---- drops ----

bool COrgCalendarViewCtrl::AcceptDrag(QDragMoveEvent* event) {
    COrgDateTime date;
    // A drag without item links, or outside any date, is refused; the highlight is cleared and
    // repainted only if it was showing.
    if (!CarriesItemLinks(event->mimeData()) || !DateAt(event->position().toPoint(), date)) {
        if (m_dropOver) {
            m_dropOver = false;
            update();
        }
        event->ignore();
        return false;
    }
    // A repaint happens only when the target date changes or the highlight first appears.
    if (!m_dropOver || date != m_dropDate) {
        m_dropOver = true;
        m_dropDate = date;
        update();
    }
    // Every accepted drop over the grid is offered as a move.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

void COrgCalendarViewCtrl::dragEnterEvent(QDragEnterEvent* event) {
    AcceptDrag(event);
}

void COrgCalendarViewCtrl::dragMoveEvent(QDragMoveEvent* event) {
    AcceptDrag(event);
}

void COrgCalendarViewCtrl::dragLeaveEvent(QDragLeaveEvent* event) {
    m_dropOver = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void COrgCalendarViewCtrl::dropEvent(QDropEvent* event) {
    m_dropOver = false;
    update();
    COrgDateTime date;
    // Checked again at the drop, because the data or position may differ from the last move event.
    if (!CarriesItemLinks(event->mimeData()) || !DateAt(event->position().toPoint(), date)) {
        event->ignore();
        return;
    }
    SOrgCalendarDragOrigin origin;
    // The origin is filled only when the drag came from a calendar box; otherwise it stays
    // default-constructed.
    if (event->mimeData()->hasFormat(kDragOriginFormat))
        OrgParseCalendarDragOrigin(QString::fromUtf8(event->mimeData()->data(kDragOriginFormat)), origin);
    // Asked before the drop: the main window refreshes every view when the store tells it of the
    // change, which serves this request too; alone, the timer does.
    m_core.RequestRefresh();
    OrgCalendarDropTasks(event->mimeData()->text(), date, m_dateOnly, nullptr, origin);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// ---- the tooltip and the timer ----

bool COrgCalendarViewCtrl::event(QEvent* event) {
    // The tip is built from the store, under the document lock, for the box under the pointer;
    // with no box or no task it is hidden. BoxRect limits the tip to that box, and the event is
    // always consumed.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int box = BoxAt(help->pos());
        QString tip;
        if (box >= 0) {
            const SOrgCalendarBox& b = m_core.Boxes()[static_cast<size_t>(box)];
            if (COrgDocument* doc = OrgGetCurDoc()) {
                std::lock_guard<std::recursive_mutex> lock(doc->Lock());
                if (const COrgItem* task = doc->FindItemByGuid(b.guid))
                    tip = OrgCalendarTooltipText(*task, b.multiDay);
            }
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), TipText(tip), this, BoxRect(box));
        return true;
    }
    return QWidget::event(event);
}

void COrgCalendarViewCtrl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer runs only while shown, so resizes and refresh requests are served only then.
    m_timer->start();
    // Whatever was asked while hidden is served now.
    if (RefreshIfAsked())
        update();
}

void COrgCalendarViewCtrl::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
    // A resize still in progress when the grid hides is ended, so the core does not stay in resize
    // state.
    if (m_core.IsResizing())
        m_core.EndResize();
}

void COrgCalendarViewCtrl::changeEvent(QEvent* event) {
    // The box font is derived again by the constructor's rule, so it follows a new widget font.
    if (event->type() == QEvent::FontChange) {
        m_boxFont = font();
        m_boxFont.setPointSizeF(std::max(7.0, font().pointSizeF() - 1.0));
    }
    QWidget::changeEvent(event);
}

#include "PictureWidget.h"

#include "ImageCanvas.h"
#include "SegmentMark.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

namespace vexilo {

namespace {

constexpr int PixelsPerDegree = 2;
// Qt's wheel reports eighths of a degree, 15 degrees to the notch.
constexpr int WheelNotch = 120;

} // namespace

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor); // it can be taken and turned
    ClickWait = new QTimer(this);
    ClickWait->setSingleShot(true);
    connect(ClickWait, &QTimer::timeout, this, [this] { emit Clicked(ClickedAt); });
}

void PictureWidget::MarkLine(const std::optional<QLine>& line, double scale)
{
    if (line == Marked && scale == MarkScale)
        return;
    Marked = line;
    MarkScale = scale;
    MarkDue = true;
    update();
}

void PictureWidget::SetNote(const QString& note)
{
    if (note == Note)
        return;
    Note = note;
    update();
}

void PictureWidget::PictureChanged()
{
    MarkDue = true;
    update();
}

// Once for the picture and the mark that are painted, however often either changed before.
void PictureWidget::MarkShown()
{
    MarkDue = false;
    Shown = QImage();
    if (!Marked || Image.isNull())
        return;
    Shown = Image.copy();
    TImageCanvas canvas(Shown);
    DrawSegmentMark(canvas, {0, 0, 0, 0, Marked->x1(), Marked->y1(), Marked->x2(), Marked->y2()},
                    MarkScale);
}

void PictureWidget::SetPans(bool pans)
{
    Pans = pans;
    // A right press begins a pan, so the menu waits for a release that has dragged nothing.
    setContextMenuPolicy(pans ? Qt::DefaultContextMenu : Qt::ActionsContextMenu);
}

void PictureWidget::CreatePicture(int width, int height)
{
    const qreal ratio = devicePixelRatioF();
    Image = QImage(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
    Image.setDevicePixelRatio(ratio);
    Image.fill(Qt::white);
    MarkDue = true;
    ResolutionChangeDue = false;
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    // Asked for after the paint, since the new picture is drawn by the window's handlers.
    if (!qFuzzyCompare(Image.devicePixelRatio(), devicePixelRatioF()) && !ResolutionChangeDue) {
        ResolutionChangeDue = true;
        QMetaObject::invokeMethod(this, &PictureWidget::ResolutionChanged, Qt::QueuedConnection);
    }
    QPainter painter(this);
    // Only what the picture leaves uncovered needs the background: normally nothing.
    const QRect covered(QPoint(0, 0), Image.deviceIndependentSize().toSize());
    for (const QRect& uncovered : QRegion(event->rect()).subtracted(covered))
        painter.fillRect(uncovered, palette().window());
    if (MarkDue)
        MarkShown();
    painter.drawImage(QPoint(0, 0), Marked ? Shown : Image);
    if (!Note.isEmpty())
        PaintNote(painter);
    if (FocusFrameShown)
        PaintFocusFrame(painter);
}

void PictureWidget::PaintFocusFrame(QPainter& painter) const
{
    constexpr int Width = 2;
    painter.setPen(QPen(palette().color(QPalette::Highlight), Width, Qt::SolidLine, Qt::SquareCap,
                        Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(Width / 2.0, Width / 2.0, -Width / 2.0, -Width / 2.0));
}

void PictureWidget::PaintNote(QPainter& painter) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, Note);
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    const bool shifted = event->modifiers().testFlag(Qt::ShiftModifier);
    if (Pans && !Dragging && !Panning &&
        (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && shifted))) {
        Panning = event->button();
        PanFrom = event->position();
        PanMoved = false;
        setCursor(Qt::SizeAllCursor);
        return;
    }
    if (event->button() != Qt::LeftButton || Panning)
        return;
    Dragging = true;
    DragStart = event->position().toPoint();
    DragAcross = 0;
    DragUp = 0;
    DragTurned = false;
    DoubleClicked = false;
    setCursor(Qt::ClosedHandCursor);
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (Panning) {
        if (!event->buttons().testFlag(*Panning)) { // released while an error box had the mouse
            EndDrag();
            return;
        }
        const QPointF from = std::exchange(PanFrom, event->position());
        if (from == PanFrom)
            return;
        PanMoved = true;
        emit PanRequested(from, PanFrom);
        return;
    }
    if (!Dragging)
        return;
    if (!event->buttons().testFlag(Qt::LeftButton)) { // released while an error box had the mouse
        EndDrag();
        return;
    }
    const QPoint position = event->position().toPoint();
    const int across = (position.x() - DragStart.x()) / PixelsPerDegree;
    const int up = (DragStart.y() - position.y()) / PixelsPerDegree; // rows grow downward
    const int turnAcross = across - std::exchange(DragAcross, across);
    const int turnUp = up - std::exchange(DragUp, up);
    if (turnAcross != 0 || turnUp != 0) {
        DragTurned = true;
        emit TurnRequested(turnAcross, turnUp);
    }
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (Panning && event->button() == *Panning) {
        const bool menu = *Panning == Qt::RightButton && !PanMoved;
        EndDrag();
        if (menu && !actions().isEmpty())
            QMenu::exec(actions(), event->globalPosition().toPoint(), nullptr, this);
        return;
    }
    if (event->button() != Qt::LeftButton || !Dragging)
        return;
    EndDrag();
    if (!DragTurned && !DoubleClicked) {
        ClickedAt = event->position().toPoint();
        ClickWait->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press before it began a drag that has not moved; the second press begins none.
    if (event->button() != Qt::LeftButton)
        return;
    ClickWait->stop(); // its first click was part of it, and its release is none
    DoubleClicked = true;
    emit ResetRequested();
}

void PictureWidget::wheelEvent(QWheelEvent* event)
{
    // A fine wheel sends parts of a notch; they count once they add up to one.
    const long long eighths = static_cast<long long>(WheelRemainder) + event->angleDelta().y();
    const long long notches = eighths / WheelNotch;
    WheelRemainder = static_cast<int>(eighths % WheelNotch);
    if (notches != 0)
        emit ZoomRequested(static_cast<int>(notches), event->position());
}

void PictureWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's menu opens on the release of a right click; the keyboard's opens at once.
    if (event->reason() != QContextMenuEvent::Mouse && !actions().isEmpty())
        QMenu::exec(actions(), event->globalPos(), nullptr, this);
    event->accept();
}

void PictureWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        emit TurnStepRequested(-1, 0);
        break;
    case Qt::Key_Right:
        emit TurnStepRequested(1, 0);
        break;
    case Qt::Key_Up:
        emit TurnStepRequested(0, 1);
        break;
    case Qt::Key_Down:
        emit TurnStepRequested(0, -1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // the + key without Shift
    case Qt::Key_PageUp:
        emit ZoomRequested(1, Middle());
        break;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
        emit ZoomRequested(-1, Middle());
        break;
    case Qt::Key_BracketRight:
        emit SegmentStepRequested(1);
        break;
    case Qt::Key_BracketLeft:
        emit SegmentStepRequested(-1);
        break;
    case Qt::Key_Escape:
        emit SegmentClearRequested();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A click shows where the keyboard went by itself; Tab and Shift+Tab need the frame to say so.
void PictureWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!LeavesTheWindowForAWhile(*event))
        ShowFocusFrame(event->reason() == Qt::TabFocusReason ||
                       event->reason() == Qt::BacktabFocusReason);
}

void PictureWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (!LeavesTheWindowForAWhile(*event))
        ShowFocusFrame(false);
}

// The window losing the keyboard to a menu or another window, and getting it back, keeps the
// frame as it was.
bool PictureWidget::LeavesTheWindowForAWhile(const QFocusEvent& event)
{
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

void PictureWidget::ShowFocusFrame(bool shown)
{
    if (shown == FocusFrameShown)
        return;
    FocusFrameShown = shown;
    update();
}

void PictureWidget::EndDrag()
{
    Dragging = false;
    Panning.reset();
    setCursor(Qt::OpenHandCursor);
}

// The middle of the picture's pixels, in pixels of the layout.
QPointF PictureWidget::Middle() const
{
    return QPointF(Image.width() - 1, Image.height() - 1) / (2 * Image.devicePixelRatio());
}

} // namespace vexilo

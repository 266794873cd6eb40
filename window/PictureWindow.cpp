#include "PictureWindow.h"

#include "ImageCanvas.h"
#include "PictureWidget.h"
#include "SegmentMark.h"
#include "SegmentPick.h"
#include "SegmentTrace.h"
#include "WindowCloseKey.h"

#include <QAction>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>

namespace vexilo {

namespace {

// The picture's pixels in the square, shared: the scene draws into it as into a picture of that
// size, and the rest stays white.
QImage SquareOf(QImage& picture, const QRect& square)
{
    const qsizetype offset =
        square.top() * picture.bytesPerLine() + square.left() * qsizetype{sizeof(QRgb)};
    return QImage(picture.bits() + offset, square.width(), square.height(), picture.bytesPerLine(),
                  picture.format());
}

} // namespace

PictureWindow::PictureWindow(QWidget* parent, const QList<QAction*>& pictureCommands)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QStringLiteral("Picture Window"));

    Shown = new PictureWidget(this);
    Shown->setObjectName(QStringLiteral("LargePicture"));
    Shown->setMinimumSize(1, 1);
    Shown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Shown->setFocusPolicy(Qt::StrongFocus); // the window's only control takes its keys at once
    Shown->installEventFilter(this); // for its resizes
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Shown);

    FullScreen = new QAction(QStringLiteral("Full Screen"), this);
    FullScreen->setObjectName(QStringLiteral("FullScreen"));
    FullScreen->setCheckable(true);
    FullScreen->setShortcut(Qt::Key_F11);
    connect(FullScreen, &QAction::triggered, this, &PictureWindow::ToggleFullScreen);
    Shown->addAction(FullScreen);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    Shown->addAction(separator);
    Shown->addActions(pictureCommands);
    auto* escape = new QAction(this);
    escape->setShortcut(CloseKey);
    connect(escape, &QAction::triggered, this, &PictureWindow::StepBackOnEscape);
    addAction(escape);

    // The main picture's double-click resets the view; here it switches full screen.
    connect(Shown, &PictureWidget::ResetRequested, this, &PictureWindow::ToggleFullScreen);
    connect(Shown, &PictureWidget::Clicked, this, &PictureWindow::Pick);
    connect(Shown, &PictureWidget::ResolutionChanged, this, &PictureWindow::RedrawAtShownSize);
}

void PictureWindow::Follow(const TFigure* figure, const TSceneValues& values,
                           TViewProjection projection, int segment)
{
    HasScene = true;
    Figure = figure;
    Values = values;
    Projection = projection;
    Segment = segment;
    Redraw();
}

void PictureWindow::FollowNoSegment()
{
    Segment = 0;
    Shown->MarkLine(std::nullopt, 1);
}

QRect PictureWindow::Square() const
{
    const QImage& picture = Shown->Picture();
    const int side = std::min(picture.width(), picture.height());
    return {(picture.width() - side) / 2, (picture.height() - side) / 2, side, side};
}

// On the square's own pixels, as its picture was drawn.
void PictureWindow::Pick(QPoint position)
{
    if (!HasScene)
        return;
    const QRect square = Square();
    const double ratio = Shown->Picture().devicePixelRatio();
    const TSegmentPick pick = PickSegment(
        square.width(), square.height(), Figure, Values, Projection,
        position.x() * ratio - square.left(), position.y() * ratio - square.top(),
        PictureWidget::ClickReach * ratio);
    if (pick.Segment != 0)
        emit SegmentPicked(pick.Segment);
}

void PictureWindow::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

// One step back at a time: from the segment followed, from full screen, out of the window.
void PictureWindow::StepBackOnEscape()
{
    if (Segment != 0)
        emit SegmentClearRequested();
    else if (isFullScreen())
        showNormal();
    else
        close();
}

bool PictureWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Shown && event->type() == QEvent::Resize)
        RedrawAtShownSize();
    return QWidget::eventFilter(watched, event);
}

void PictureWindow::RedrawAtShownSize()
{
    Shown->CreatePicture(Shown->width(), Shown->height());
    Redraw();
}

void PictureWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        FullScreen->setChecked(isFullScreen());
    QWidget::changeEvent(event);
}

// Never raises: the main window has told of the error already, and as there whatever was drawn
// before it stays in the picture, unmarked. The segment followed is traced in the same redraw,
// in the square's pixels, and marked as boldly as an export of the square's size marks it.
void PictureWindow::Redraw()
{
    if (!HasScene)
        return;
    const QRect place = Square();
    QImage square = SquareOf(Shown->Picture(), place);
    if (square.isNull())
        return;
    std::optional<QLine> marked;
    try {
        TImageCanvas canvas(square);
        std::optional<TSegmentRecorder> recorder;
        if (Segment != 0)
            recorder.emplace(Segment);
        RenderScene(canvas, square.width(), square.height(), Figure, Values, Projection,
                    recorder ? &*recorder : nullptr);
        if (recorder && !recorder->Traces().empty() && recorder->Traces().front().Line) {
            const TDrawnLine& line = *recorder->Traces().front().Line;
            marked = QLine(line.X0, line.Y0, line.X1, line.Y1).translated(place.topLeft());
        }
    } catch (const std::exception&) {
    }
    Shown->MarkLine(marked, MarkScaleOf(place.width()));
    Shown->PictureChanged();
}

} // namespace vexilo

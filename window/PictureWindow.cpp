#include "PictureWindow.h"

#include "ImageCanvas.h"
#include "PictureWidget.h"
#include "WindowCloseKey.h"

#include <QAction>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vexilo {

namespace {

// The square of the picture's smaller side, in the middle of the picture, sharing its pixels:
// the scene draws into it as into a picture of that size, and the rest stays white.
QImage CentredSquareOf(QImage& picture)
{
    const int side = std::min(picture.width(), picture.height());
    const int left = (picture.width() - side) / 2;
    const int top = (picture.height() - side) / 2;
    const qsizetype offset = top * picture.bytesPerLine() + left * qsizetype{sizeof(QRgb)};
    return QImage(picture.bits() + offset, side, side, picture.bytesPerLine(), picture.format());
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
    connect(escape, &QAction::triggered, this, &PictureWindow::LeaveFullScreenOrClose);
    addAction(escape);

    // The main picture's double-click resets the view; here it switches full screen.
    connect(Shown, &PictureWidget::ResetRequested, this, &PictureWindow::ToggleFullScreen);
    connect(Shown, &PictureWidget::ResolutionChanged, this, &PictureWindow::RedrawAtShownSize);
}

void PictureWindow::Follow(const TFigure* figure, const TSceneValues& values,
                           TViewProjection projection)
{
    HasScene = true;
    Figure = figure;
    Values = values;
    Projection = projection;
    Redraw();
}

void PictureWindow::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void PictureWindow::LeaveFullScreenOrClose()
{
    if (isFullScreen())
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
// before it stays in the picture.
void PictureWindow::Redraw()
{
    if (!HasScene)
        return;
    QImage square = CentredSquareOf(Shown->Picture());
    if (square.isNull())
        return;
    try {
        TImageCanvas canvas(square);
        RenderScene(canvas, square.width(), square.height(), Figure, Values, Projection);
    } catch (const std::exception&) {
    }
    Shown->PictureChanged();
}

} // namespace vexilo

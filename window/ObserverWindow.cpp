#include "ObserverWindow.h"

#include "EyeFromOutside.h"
#include "ImageCanvas.h"
#include "MainPictureTrace.h"
#include "ObserverFraming.h"
#include "PictureWidget.h"
#include "WindowCloseKey.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace vexilo {

ObserverWindow::ObserverWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ObserverWindow"));
    setWindowTitle(QStringLiteral("Observer View"));

    Picture = new PictureWidget(this);
    Picture->setObjectName(QStringLiteral("ObserverPicture"));
    Picture->setMinimumSize(160, 120);
    Picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Picture->setToolTip(QStringLiteral(
        "The scene from outside: drag to turn the observer, wheel to move it toward the pointer, "
        "drag with the right button or Shift to pan, double-click to put it back"));
    Picture->SetPans(true);
    Picture->installEventFilter(this); // for its resizes
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("ObserverNote"));
    NoteLabel->setWordWrap(true);
    NoteLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Picture, 1);
    layout->addWidget(NoteLabel);

    PictureOnScreen = new QAction(QStringLiteral("Picture on the Screen"), this);
    PictureOnScreen->setObjectName(QStringLiteral("PictureOnScreen"));
    PictureOnScreen->setCheckable(true);
    PictureOnScreen->setChecked(true);
    connect(PictureOnScreen, &QAction::toggled, this, &ObserverWindow::Redraw);
    Labels = new QAction(QStringLiteral("Labels"), this);
    Labels->setObjectName(QStringLiteral("ObserverLabels"));
    Labels->setCheckable(true);
    Labels->setChecked(true);
    connect(Labels, &QAction::toggled, this, &ObserverWindow::Redraw);
    auto* frame = new QAction(QStringLiteral("Frame the Figure"), this);
    frame->setObjectName(QStringLiteral("FrameFigure"));
    frame->setShortcut(FrameFigureKey);
    connect(frame, &QAction::triggered, this, &ObserverWindow::FrameFigure);
    auto* reset = new QAction(QStringLiteral("Reset Observer"), this);
    reset->setObjectName(QStringLiteral("ResetObserver"));
    reset->setShortcut(ResetKey);
    connect(reset, &QAction::triggered, this, &ObserverWindow::ResetEye);
    auto* line = new QAction(this);
    line->setSeparator(true);
    // The window's menu and the picture's hold the same commands; the keys work anywhere in the
    // window.
    const QList<QAction*> commands{frame, reset, line, PictureOnScreen, Labels};
    auto* menuBar = new QMenuBar(this);
    menuBar->addMenu(QStringLiteral("&View"))->addActions(commands);
    layout->setMenuBar(menuBar);
    Picture->addActions(commands);
    addActions({frame, reset});

    connect(Picture, &PictureWidget::TurnRequested, this, &ObserverWindow::Turn);
    connect(Picture, &PictureWidget::TurnStepRequested, this, &ObserverWindow::Turn);
    connect(Picture, &PictureWidget::ZoomRequested, this, &ObserverWindow::Zoom);
    connect(Picture, &PictureWidget::PanRequested, this, &ObserverWindow::Pan);
    connect(Picture, &PictureWidget::ResetRequested, this, &ObserverWindow::ResetEye);
    connect(Picture, &PictureWidget::ResolutionChanged, this, [this] {
        Picture->CreatePicture(Picture->width(), Picture->height());
        Redraw();
    });

    AddCloseKey(*this);

    // A picture of 560 x 420 below the menu.
    resize(560, 420 + menuBar->sizeHint().height());
}

void ObserverWindow::Follow(const TFigure* figure, const TSceneValues& values,
                            TViewProjection projection, const TSegmentTrace* trace, int stage)
{
    KeepTrace(trace, stage);
    const bool newFigure = !HasScene || figure != Figure;
    HasScene = true;
    Figure = figure;
    Values = values;
    Projection = projection;
    if (newFigure) // the scene's size changes with its figure: start again where it all fits
        ObserverEye = ObserverStart(Figure, Outlines, Values, Projection);
    Redraw();
}

void ObserverWindow::FigureRemade() { Outlines.Forget(); }

void ObserverWindow::ShowTrace(const TSegmentTrace* trace, int stage)
{
    KeepTrace(trace, stage);
    Redraw();
}

void ObserverWindow::KeepTrace(const TSegmentTrace* trace, int stage)
{
    if (trace != nullptr)
        Traced = *trace;
    else
        Traced.reset();
    TracedStage = stage;
}

TObserverTrace ObserverWindow::TracedOptions() const
{
    return MainPictureTrace(*this, Traced, TracedStage);
}

void ObserverWindow::PlaceEye(const TObserverEye& eye)
{
    ObserverEye = eye;
    ObserverEye.Distance = ClampedObserverDistance(eye.Distance);
    Redraw();
}

QString ObserverWindow::Note() const { return NoteLabel->isHidden() ? QString() : NoteLabel->text(); }

bool ObserverWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture && event->type() == QEvent::Resize) {
        Picture->CreatePicture(Picture->width(), Picture->height());
        Redraw();
    }
    return QWidget::eventFilter(watched, event);
}

// Never raises: what cannot be drawn is said under the picture, not in a box.
void ObserverWindow::Redraw()
{
    if (!HasScene)
        return;
    QImage& image = Picture->Picture();
    std::string note;
    try {
        TImageCanvas canvas(image);
        note = RenderObserverScene(canvas, image.width(), image.height(), Figure, Outlines,
                                   Values, Projection, ObserverEye,
                                   {.PictureOnScreen = PictureOnScreen->isChecked(),
                                    .Labels = Labels->isChecked(),
                                    .Trace = TracedOptions()});
    } catch (const std::exception& error) {
        note = std::string("The observer's view cannot be drawn: ") + error.what();
    }
    NoteLabel->setText(QString::fromStdString(note));
    NoteLabel->setVisible(!note.empty());
    Picture->PictureChanged();
}

void ObserverWindow::Turn(int acrossDegrees, int upDegrees)
{
    PlaceEye(TurnedEye(ObserverEye, acrossDegrees, upDegrees));
}

// Never raises: a move that cannot be worked out leaves the observer where it is and says why
// under the picture.
void ObserverWindow::MoveEye(const std::function<TObserverEye(int width, int height)>& moved)
{
    const QImage& image = Picture->Picture();
    try {
        PlaceEye(moved(image.width(), image.height()));
    } catch (const std::exception& error) {
        NoteLabel->setText(QStringLiteral("The observer cannot move there: ") + error.what());
        NoteLabel->show();
    }
}

// The picture's image has the screen's pixels: a point of the layout lies at the ratio's
// multiple there.
void ObserverWindow::Zoom(int notches, QPointF toward)
{
    const qreal ratio = Picture->Picture().devicePixelRatio();
    MoveEye([&](int width, int height) {
        return ZoomedToward(ObserverEye, width, height, notches, toward.x() * ratio,
                            toward.y() * ratio, ScenePoints(Figure, Outlines, Values, Projection));
    });
}

void ObserverWindow::Pan(QPointF from, QPointF to)
{
    const qreal ratio = Picture->Picture().devicePixelRatio();
    MoveEye([&](int width, int height) {
        return Panned(ObserverEye, width, height, {from.x() * ratio, from.y() * ratio},
                      {to.x() * ratio, to.y() * ratio},
                      ScenePoints(Figure, Outlines, Values, Projection));
    });
}

// With a segment traced, the framing keeps its marks apart.
void ObserverWindow::FrameFigure()
{
    if (!HasScene)
        return;
    MoveEye([this](int width, int height) {
        return FigureFramed(Figure, Outlines, ObserverEye, width, height,
                            Traced ? &*Traced : nullptr);
    });
}

void ObserverWindow::ResetEye()
{
    if (HasScene)
        PlaceEye(ObserverStart(Figure, Outlines, Values, Projection));
}

} // namespace vexilo

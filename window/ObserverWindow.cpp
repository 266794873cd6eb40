/*
 * Shows a followed scene from an observer's eye that the user moves. Follow and ShowTrace hand the
 * scene and its trace to Scene; Redraw then renders from Scene, ObserverEye and the two checkable
 * actions, and draws nothing until Scene.Known is set. The picture widget's signals become new
 * eyes that pass through PlaceEye, which limits the distance and redraws. Moves that may raise go
 * through MoveEye first. FigureRemade only drops kept outlines, so it must come before the Follow
 * that draws the new figure.
 */
#include "ObserverWindow.h"

#include "EyeFromOutside.h"
#include "MainPictureTrace.h"
#include "NotedPicture.h"
#include "ObserverFraming.h"
#include "PictureWidget.h"
#include "WindowCloseKey.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace vexilo {

namespace {

TObserverEye StartOf(TFollowedScene& scene)
{
    return ObserverStart(scene.Figure, scene.Outlines, scene.Values, scene.Projection);
}

// What the wheel and the pan keep under the pointer.
std::vector<THVector> PointsOf(TFollowedScene& scene)
{
    return ScenePoints(scene.Figure, scene.Outlines, scene.Values, scene.Projection);
}

} // namespace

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
    // The stretch gives the picture all the height the note leaves, so a note that appears or goes
    // resizes the picture, and eventFilter then makes an image of the new size.
    layout->addWidget(Picture, 1);
    layout->addWidget(NoteLabel);

    PictureOnScreen = new QAction(QStringLiteral("Picture on the Screen"), this);
    PictureOnScreen->setObjectName(QStringLiteral("PictureOnScreen"));
    PictureOnScreen->setCheckable(true);
    // Checked before the connection, so the starting value does not call Redraw while the window
    // is still being built.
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
    // A new pixel ratio leaves the widget's size in layout pixels as it was, so no resize need
    // follow; the image is made anew here, since its pixel count depends on the ratio.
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
    // The scene's size changes with its figure: start again where it all fits.
    if (Scene.Follow(figure, values, projection, trace, stage))
        ObserverEye = StartOf(Scene);
    Redraw();
}

// Draws nothing itself. Without it, a figure rebuilt in the same place could be drawn with the
// outlines kept from before.
void ObserverWindow::FigureRemade() { Scene.Outlines.Forget(); }

void ObserverWindow::ShowTrace(const TSegmentTrace* trace, int stage)
{
    Scene.Trace(trace, stage);
    Redraw();
}

// Only the distance is limited; the rest of the eye is taken as given. Before a scene is known the
// eye is stored but not drawn.
void ObserverWindow::PlaceEye(const TObserverEye& eye)
{
    ObserverEye = eye;
    ObserverEye.Distance = ClampedObserverDistance(eye.Distance);
    Redraw();
}

// Asks isHidden, not isVisible: a label is also invisible while its window is closed, yet its note
// still holds then.
QString ObserverWindow::Note() const { return NoteLabel->isHidden() ? QString() : NoteLabel->text(); }

bool ObserverWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has already set the new size when this event arrives, so width and height are the new
    // ones. The event is passed on afterwards, not swallowed.
    if (watched == Picture && event->type() == QEvent::Resize) {
        Picture->CreatePicture(Picture->width(), Picture->height());
        Redraw();
    }
    return QWidget::eventFilter(watched, event);
}

void ObserverWindow::Redraw()
{
    if (!Scene.Known)
        return;
    // The trace in these options points into Scene.Traced, so they are built for each drawing and
    // not kept.
    const TObserverOptions options{
        .PictureOnScreen = PictureOnScreen->isChecked(),
        .Labels = Labels->isChecked(),
        .Trace = MainPictureTrace(*this, Scene.Traced, Scene.TracedStage)};
    DrawNotedPicture(*Picture, *NoteLabel, QStringLiteral("The observer's view cannot be drawn"),
                     [&](TCanvas& canvas, int width, int height) {
                         return RenderObserverScene(canvas, width, height, Scene.Figure,
                                                    Scene.Outlines, Scene.Values,
                                                    Scene.Projection, ObserverEye, options);
                     });
}

// Both drags and arrow keys arrive here in whole degrees. A drag counts one degree for two pixels,
// so 20 pixels to the right add up to 10 across; an arrow key gives 1.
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
        // The new eye is worked out in full before PlaceEye is entered, so an exception from moved
        // leaves ObserverEye untouched.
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
    // At a ratio of 1.5 the pointer at (100, 40) becomes (150, 60), which matches the width and
    // height that MoveEye passes, both counted in image pixels.
    const qreal ratio = Picture->Picture().devicePixelRatio();
    MoveEye([&](int width, int height) {
        return ZoomedToward(ObserverEye, width, height, notches, toward.x() * ratio,
                            toward.y() * ratio, PointsOf(Scene));
    });
}

// Here from is the pointer's place at the previous move, not where the drag began, so each call
// pans the current eye by one small step and the steps add up.
void ObserverWindow::Pan(QPointF from, QPointF to)
{
    const qreal ratio = Picture->Picture().devicePixelRatio();
    MoveEye([&](int width, int height) {
        return Panned(ObserverEye, width, height, {from.x() * ratio, from.y() * ratio},
                      {to.x() * ratio, to.y() * ratio}, PointsOf(Scene));
    });
}

// With a segment traced, the framing keeps its marks apart.
void ObserverWindow::FrameFigure()
{
    // The action stays enabled without a figure, so its key can arrive before there is anything to
    // frame.
    if (!Scene.Known)
        return;
    MoveEye([this](int width, int height) {
        return FigureFramed(Scene.Figure, Scene.Outlines, ObserverEye, width, height,
                            Scene.Traced ? &*Scene.Traced : nullptr);
    });
}

void ObserverWindow::ResetEye()
{
    // The start is worked out from the values and projection followed now, not remembered, so it
    // can differ from the eye the figure first had.
    if (Scene.Known)
        PlaceEye(StartOf(Scene));
}

} // namespace vexilo

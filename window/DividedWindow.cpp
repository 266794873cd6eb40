/*
 * Shows the divided scene in a picture widget above a slider and a Play button. What is drawn
 * comes from three places: the scene handed over by Follow and ShowTrace, the window's own camera,
 * and the states of the slider and the Labels action. Whatever changes one of them ends in Redraw,
 * which reads them all again. Play only runs a timer that moves the slider, so a sweep is drawn
 * the same way as a drag of the slider.
 */
#include "DividedWindow.h"

#include "EyeFromOutside.h"
#include "MainPictureTrace.h"
#include "NotedPicture.h"
#include "PictureWidget.h"
#include "WindowCloseKey.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vexilo {

namespace {

// The slider's steps from the pyramid's frame to after the division, and the sweep's pace: the
// whole way in two seconds.
constexpr int ShareSteps = 100;
constexpr int SweepStepMs = 40;
// From 0 to 100 by 2 is 50 steps, and 50 times 40 ms makes the two seconds; a change to any of the
// three constants changes the pace.
constexpr int SharePerStep = 2;

} // namespace

// The slider and the Labels action get their starting values before their signals are connected,
// so setting them here does not call Redraw, which needs both to exist.
DividedWindow::DividedWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DividedWindow"));
    setWindowTitle(QStringLiteral("After the Division"));

    Picture = new PictureWidget(this);
    Picture->setObjectName(QStringLiteral("DividedPicture"));
    Picture->setMinimumSize(160, 120);
    Picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Picture->setToolTip(QStringLiteral(
        "The scene after the perspective division: drag to turn the camera, wheel to move it, "
        "double-click to put it back"));
    Picture->installEventFilter(this); // for its resizes
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("DividedNote"));
    NoteLabel->setWordWrap(true);
    NoteLabel->hide();

    auto* before = new QLabel(QStringLiteral("Pyramid"), this);
    ShareSlider = new QSlider(Qt::Horizontal, this);
    ShareSlider->setObjectName(QStringLiteral("DivisionSlider"));
    ShareSlider->setRange(0, ShareSteps);
    ShareSlider->setValue(ShareSteps);
    ShareSlider->setPageStep(ShareSteps / 10);
    ShareSlider->setToolTip(QStringLiteral(
        "How far the division by z has gone: the pyramid's frame at the left, the box at the "
        "right"));
    auto* after = new QLabel(QStringLiteral("Divided"), this);
    PlayButton = new QPushButton(QStringLiteral("Play"), this);
    PlayButton->setObjectName(QStringLiteral("DivisionPlay"));
    PlayButton->setCheckable(true);
    PlayButton->setAutoDefault(false);
    PlayButton->setToolTip(QStringLiteral("Sweep from the pyramid's frame to the box"));
    before->setBuddy(ShareSlider);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(6, 4, 6, 4);
    controls->addWidget(before);
    controls->addWidget(ShareSlider, 1);
    controls->addWidget(after);
    controls->addWidget(PlayButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Picture, 1);
    layout->addWidget(NoteLabel);
    layout->addLayout(controls);

    Sweep = new QTimer(this);
    Sweep->setInterval(SweepStepMs);
    connect(Sweep, &QTimer::timeout, this, &DividedWindow::SweepStep);
    connect(ShareSlider, &QSlider::valueChanged, this, &DividedWindow::Redraw);
    connect(PlayButton, &QPushButton::toggled, this, &DividedWindow::Play);

    Labels = new QAction(QStringLiteral("Labels"), this);
    Labels->setObjectName(QStringLiteral("DividedLabels"));
    Labels->setCheckable(true);
    Labels->setChecked(true);
    connect(Labels, &QAction::toggled, this, &DividedWindow::Redraw);
    auto* reset = new QAction(QStringLiteral("Reset Camera"), this);
    reset->setObjectName(QStringLiteral("ResetDividedCamera"));
    reset->setShortcut(QKeySequence(Qt::Key_Home));
    reset->setShortcutContext(Qt::WindowShortcut);
    connect(reset, &QAction::triggered, this, [this] { PlaceCamera(DividedCameraStart()); });
    Picture->addAction(Labels);
    Picture->addAction(reset);
    // Added to the window as well as to the picture, so that the shortcut belongs to the whole
    // window and not to the picture alone.
    addAction(reset);

    connect(Picture, &PictureWidget::TurnRequested, this, &DividedWindow::Turn);
    connect(Picture, &PictureWidget::TurnStepRequested, this, &DividedWindow::Turn);
    connect(Picture, &PictureWidget::ZoomRequested, this, &DividedWindow::Zoom);
    connect(Picture, &PictureWidget::ResetRequested, this,
            [this] { PlaceCamera(DividedCameraStart()); });
    // The same two steps as on a resize, in the same order: the picture is made first and then
    // drawn into.
    connect(Picture, &PictureWidget::ResolutionChanged, this, [this] {
        Picture->CreatePicture(Picture->width(), Picture->height());
        Redraw();
    });

    AddCloseKey(*this);

    resize(560, 460);
}

// The scene is kept, so that later redraws from the slider, the camera or Labels need nothing more
// from the caller.
void DividedWindow::Follow(const TFigure* figure, const TSceneValues& values,
                           TViewProjection projection, const TSegmentTrace* trace, int stage)
{
    Scene.Follow(figure, values, projection, trace, stage);
    Redraw();
}

// Draws nothing itself: the outlines are only dropped, and the picture stays as it is until the
// next redraw.
void DividedWindow::FigureRemade() { Scene.Outlines.Forget(); }

// Replaces the trace and its stage alone; the figure, values and projection of the last Follow
// stay.
void DividedWindow::ShowTrace(const TSegmentTrace* trace, int stage)
{
    Scene.Trace(trace, stage);
    Redraw();
}

// Only the distance is brought within range; the rest of the camera is taken as given.
void DividedWindow::PlaceCamera(const TObserverEye& camera)
{
    CameraEye = camera;
    CameraEye.Distance = ClampedObserverDistance(camera.Distance);
    Redraw();
}

double DividedWindow::Share() const
{
    // The cast keeps the division from being one of whole numbers, which would give 0 everywhere
    // short of the right end; a slider at 35 gives 0.35.
    return static_cast<double>(ShareSlider->value()) / ShareSteps;
}

bool DividedWindow::Sweeping() const { return Sweep->isActive(); }

QString DividedWindow::Note() const
{
    // isHidden asks about the label's own state, so a note is still told while the window itself
    // is not on the screen.
    return NoteLabel->isHidden() ? QString() : NoteLabel->text();
}

bool DividedWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The widget already has its new size when this event arrives, so width and height are the new
    // ones. The event is not swallowed: the picture widget still gets it afterwards.
    if (watched == Picture && event->type() == QEvent::Resize) {
        Picture->CreatePicture(Picture->width(), Picture->height());
        Redraw();
    }
    return QWidget::eventFilter(watched, event);
}

// Without a known scene this does nothing, but the slider, Labels and camera keep what was set,
// and the first redraw that has a scene uses it.
void DividedWindow::Redraw()
{
    if (!Scene.Known)
        return;
    const TDividedOptions options{
        .Share = Share(),
        .Labels = Labels->isChecked(),
        .Trace = MainPictureTrace(*this, Scene.Traced, Scene.TracedStage)};
    DrawNotedPicture(*Picture, *NoteLabel,
                     QStringLiteral("The view after the division cannot be drawn"),
                     [&](TCanvas& canvas, int width, int height) {
                         return RenderDividedScene(canvas, width, height, Scene.Figure,
                                                   Scene.Outlines, Scene.Values, Scene.Projection,
                                                   CameraEye, options);
                     });
}

void DividedWindow::Turn(int acrossDegrees, int upDegrees)
{
    PlaceCamera(TurnedEye(CameraEye, acrossDegrees, upDegrees));
}

// Each zoom starts from the camera as it stands, and PlaceCamera limits the distance, so turning
// the wheel further at the end of the range goes no further.
void DividedWindow::Zoom(int notches) { PlaceCamera(ZoomedEye(CameraEye, notches)); }

// A sweep from the slider's right end starts again from the pyramid's frame.
void DividedWindow::Play(bool playing)
{
    // Reached both when the user presses Pause and when SweepStep unchecks the button at the end,
    // so the timer and the button's text are put back in one place.
    if (!playing) {
        Sweep->stop();
        PlayButton->setText(QStringLiteral("Play"));
        return;
    }
    // Moving the slider redraws at once, so the pyramid's frame shows before the first timer step.
    // From anywhere else the sweep goes on from there: from 30 it takes 35 steps, or 1.4 seconds.
    if (ShareSlider->value() == ShareSlider->maximum())
        ShareSlider->setValue(ShareSlider->minimum());
    PlayButton->setText(QStringLiteral("Pause"));
    Sweep->start();
}

void DividedWindow::SweepStep()
{
    // Capped at the right end: from 99 the step goes to 100, not 101.
    ShareSlider->setValue(std::min(ShareSlider->value() + SharePerStep, ShareSlider->maximum()));
    // Unchecking the button calls Play(false), which stops the timer. The slider is read again
    // after the step, so a sweep also ends if the user has dragged it to the right end meanwhile.
    if (ShareSlider->value() == ShareSlider->maximum())
        PlayButton->setChecked(false);
}

} // namespace vexilo

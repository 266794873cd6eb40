#pragma once

#include "DividedScene.h"
#include "FollowedScene.h"
#include "SceneRendering.h"
#include "SegmentTrace.h"

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace vexilo {

class PictureWidget;

// "After the Division": the main eye's scene after the perspective division, where its pyramid
// is a box, drawn at the window's own size. The main window hands it every redraw while it is
// visible. The slider carries the scene from the pyramid's frame (at its left end) to after the
// division (at its right), and Play sweeps it there. Its camera is its own: dragging turns it,
// the wheel (and +, -) moves it, the arrow keys step it, and Home or a double-click puts it back
// where it starts.
class DividedWindow : public QWidget {
    Q_OBJECT

public:
    explicit DividedWindow(QWidget* parent = nullptr);

    // As ObserverWindow::Follow: the figure (nullptr for none) must last until the next Follow
    // or the window's end, and a figure made anew in its place is told with FigureRemade.
    void Follow(const TFigure* figure, const TSceneValues& values, TViewProjection projection,
                const TSegmentTrace* trace = nullptr, int stage = 0);
    void FigureRemade();
    // As ObserverWindow::ShowTrace.
    void ShowTrace(const TSegmentTrace* trace, int stage);
    TObserverEye Camera() const { return CameraEye; }
    // Puts the camera there, its distance kept within range, and draws what it sees: the one
    // way its drags, wheel, keys and reset move it.
    void PlaceCamera(const TObserverEye& camera);
    // How far the division has gone, 0 to 1, as the slider shows it.
    double Share() const;
    bool Sweeping() const;
    // What the picture cannot show, in words; empty when it shows everything.
    QString Note() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Redraw();
    void Turn(int acrossDegrees, int upDegrees);
    void Zoom(int notches);
    void Play(bool playing);
    void SweepStep();

    PictureWidget* Picture = nullptr;
    QLabel* NoteLabel = nullptr;
    QSlider* ShareSlider = nullptr;
    QPushButton* PlayButton = nullptr;
    QTimer* Sweep = nullptr;
    QAction* Labels = nullptr;

    TFollowedScene Scene;
    TObserverEye CameraEye = DividedCameraStart();
};

} // namespace vexilo

#pragma once

#include "PipelineReadout.h"
#include "SceneRendering.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QAction;
class QTimer;

namespace vexilo {

namespace Ui {
class TFormVexilo;
}

class PipelineWindow;

// The main window: the eye and screen controls, the choice of figure, the picture and the
// rotation animation. Every picture comes from RenderFigure; the handlers only decide when.
class TFormVexilo : public QWidget {
    Q_OBJECT

public:
    explicit TFormVexilo(QWidget* parent = nullptr);
    ~TFormVexilo() override;

    // Event handlers, each taking the object that raised the event. Each catches at its own
    // boundary and hands an error to the application's report, so that no exception crosses
    // Qt's signal or event code.
    void FormCreate(QObject* Sender);
    void SpinEditBoxChange(QObject* Sender);
    void ComboBoxFigureChange(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void SpeedChange(QObject* Sender);
    void StaticText2Click(QObject* Sender);
    void StaticText1Click(QObject* Sender);
    void AzSpeedKeyPress(QObject* Sender);

    // The picture turns the eye when dragged with the left button (a degree per 2 pixels:
    // across for the azimuth, up for a higher elevation) and moves it nearer or farther with the
    // wheel, each change written through the spin edits as the animation writes its steps.
    void ImageMouseDown(QObject* Sender, Qt::MouseButton Button, QPoint Position);
    void ImageMouseMove(QObject* Sender, Qt::MouseButtons Buttons, QPoint Position);
    void ImageMouseUp(QObject* Sender, Qt::MouseButton Button, QPoint Position);
    void ImageMouseWheel(QObject* Sender, int WheelDelta);
    void ImageContextPopup(QObject* Sender, QPoint GlobalPosition);

    // The commands of the picture's menu, also on Ctrl+S, Ctrl+C and F2.
    void SavePictureAsExecute(QObject* Sender);
    void CopyPictureExecute(QObject* Sender);
    void ViewingPipelineExecute(QObject* Sender);

    // Draws the picture from nothing with the controls' current values; errors pass on.
    void RenderFigure();

    // The viewing transformation and world window of the last picture drawn.
    const TSceneView& SceneView() const { return View; }

    // For tests: how many pictures have been begun, and an observer told the values of each.
    using TRenderObserver = std::function<void(int figureIndex, const TSceneValues& values)>;
    int RenderCount() const { return Renders; }
    void SetRenderObserver(TRenderObserver observer) { RenderObserver = std::move(observer); }
    // The viewing-pipeline window, once it has been opened.
    PipelineWindow* Pipeline() const { return PipelineView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSceneValues ControlValues() const;
    TPipelineScene PipelineScene() const;
    void FollowInPipeline();
    bool HasSelectedText(const QObject* field) const;

    std::unique_ptr<Ui::TFormVexilo> ui;
    QTimer* Timer1 = nullptr;
    QAction* SavePictureAs = nullptr;
    QAction* CopyPicture = nullptr;
    QAction* ViewingPipeline = nullptr;
    PipelineWindow* PipelineView = nullptr;

    bool SettingPresets = false;
    bool ElevationRising = false;
    // Set while an animation step, a drag or a wheel writes the eye: a change that fails as the
    // one before it did is then reported only once.
    bool InRepeatedStep = false;
    std::int64_t TicksPerMs = 0;
    std::int64_t AzLastStep = 0;
    std::int64_t AzInterval = 0;
    std::int64_t AzNextStep = 0;
    std::int64_t ElLastStep = 0;
    std::int64_t ElInterval = 0;
    std::int64_t ElNextStep = 0;

    bool Dragging = false;
    QPoint DragStart;
    int DragAzimuth = 0;   // degrees turned since the press
    int DragElevation = 0;
    int WheelRemainder = 0; // eighths of a degree short of a whole notch
    QString SaveFolder;

    TSceneView View{};
    int ViewFigure = -1;
    TSceneValues ViewValues{};
    std::string RenderFailure;
    int Renders = 0;
    TRenderObserver RenderObserver;
};

} // namespace vexilo

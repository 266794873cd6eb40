#pragma once

#include "SceneRendering.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QTimer;

namespace vexilo {

namespace Ui {
class TFormVexilo;
}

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

    // Draws the picture from nothing with the controls' current values; errors pass on.
    void RenderFigure();

    // The viewing transformation and world window of the last picture drawn.
    const TSceneView& SceneView() const { return View; }

    // For tests: how many pictures have been begun, and an observer told the values of each.
    using TRenderObserver = std::function<void(int figureIndex, const TSceneValues& values)>;
    int RenderCount() const { return Renders; }
    void SetRenderObserver(TRenderObserver observer) { RenderObserver = std::move(observer); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TFormVexilo> ui;
    QTimer* Timer1 = nullptr;

    bool SettingPresets = false;
    bool ElevationRising = false;
    bool InAnimationStep = false;
    std::int64_t TicksPerMs = 0;
    std::int64_t AzLastStep = 0;
    std::int64_t AzInterval = 0;
    std::int64_t AzNextStep = 0;
    std::int64_t ElLastStep = 0;
    std::int64_t ElInterval = 0;
    std::int64_t ElNextStep = 0;

    TSceneView View{};
    int Renders = 0;
    TRenderObserver RenderObserver;
};

} // namespace vexilo

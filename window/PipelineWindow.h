#pragma once

#include "PipelineReadout.h"

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QScrollArea;

namespace vexilo {

class LineTraceSection;
class SteadyLabel;
class SteadyParagraph;

// "Viewing Pipeline": the numbers of the last redraw, for one world point that the user types in,
// and for one segment of the picture that the main window follows.
// It only shows what ReadPipeline computes; the main window hands it each redraw while it is
// visible and the current one when it opens. Each of its readouts keeps its room whatever it
// shows, so the window keeps its size. Ctrl+Plus and Ctrl+Minus make its text larger and
// smaller, and the window with it, within the screen; cut to a screen too small for it, it
// scrolls.
class PipelineWindow : public QWidget {
    Q_OBJECT

public:
    explicit PipelineWindow(QWidget* parent = nullptr);

    void Follow(const TPipelineScene& scene);
    THVector WorldPoint() const;
    LineTraceSection& LineTrace() { return *LineTraceView; }
    QSize sizeHint() const override;
    // In percent of the desktop's size, on the nearest of TextSize's steps.
    void SetTextSize(int percent);
    int TextSize() const { return TextSizePercent; }

signals:
    // The user made the text larger or smaller.
    void TextSizeChanged(int percent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Refresh();
    void ShowBlank(const QString& status);
    void FitStatusWidth();
    void ChangeTextSize(int percent);
    void FitToScreen();

    TPipelineScene Scene{};
    bool HasScene = false;
    QFont DesktopFont;
    int TextSizePercent;

    SteadyLabel* RedrawValue = nullptr;
    SteadyLabel* EyePositionValue = nullptr;
    SteadyLabel* FieldOfViewValue = nullptr;
    SteadyLabel* ProjectionValue = nullptr;
    QLabel* InsideLabel = nullptr;
    SteadyLabel* MatrixValue[4][4] = {};
    QDoubleSpinBox* PointField[3] = {};
    SteadyLabel* EyeCoordinatesValue = nullptr;
    SteadyLabel* InsideValue = nullptr;
    SteadyLabel* PixelValue = nullptr;
    SteadyParagraph* StatusValue = nullptr;
    LineTraceSection* LineTraceView = nullptr;
    QScrollArea* Rows = nullptr;
};

} // namespace vexilo

#pragma once

#include "PipelineReadout.h"

#include <QWidget>

class QDoubleSpinBox;
class QLabel;

namespace vexilo {

class LineTraceSection;
class SteadyLabel;

// "Viewing Pipeline": the numbers of the last redraw, for one world point that the user types in,
// and for one segment of the picture that the main window follows.
// It only shows what ReadPipeline computes; the main window hands it each redraw while it is
// visible and the current one when it opens.
class PipelineWindow : public QWidget {
    Q_OBJECT

public:
    explicit PipelineWindow(QWidget* parent = nullptr);

    void Follow(const TPipelineScene& scene);
    THVector WorldPoint() const;
    LineTraceSection& LineTrace() { return *LineTraceView; }

private:
    void Refresh();
    void ShowBlank(const QString& status);

    TPipelineScene Scene{};
    bool HasScene = false;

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
    QLabel* StatusValue = nullptr;
    LineTraceSection* LineTraceView = nullptr;
};

} // namespace vexilo

#pragma once

#include "ChosenSegment.h"
#include "TraceNumbers.h"

#include <QGroupBox>
#include <QImage>
#include <QSize>

#include <array>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace vexilo {

class SteadyLabel;

// "A line through the pipeline": the stages of the chosen segment of the main picture as a
// table, the current stage marked, beside a picture of the plane of the division with its nine
// regions and the segment there at that stage, with buttons that ask to step through the
// segments and the stages. It only shows what it is given; the main window keeps the choice.
class LineTraceSection : public QGroupBox {
    Q_OBJECT

public:
    LineTraceSection(int decimals, QWidget* parent);

    // The figure's name is empty for none; the scene is the one the segment was traced in, with
    // the size in pixels of the image drawn.
    void Show(const TChosenSegment& chosen, const QString& figureName, const TTraceScene& scene);

signals:
    // 1 for the next, -1 for the previous.
    void SegmentStepRequested(int step);
    void StageStepRequested(int step);

private:
    using TTableRow = std::array<SteadyLabel*, 3>; // the stage, the start, the end

    void ShowTable(const TTraceNumbers& trace, int stage);
    void ShowPlane(const TSegmentTrace& trace, int stage);
    TTableRow& TableRow(int row);

    int Decimals;
    QLabel* SegmentValue = nullptr;
    QWidget* Table = nullptr;
    QGridLayout* TableGrid = nullptr;
    std::vector<TTableRow> TableRows; // kept when fewer are shown, for the next trace
    QLabel* OutcomeValue = nullptr;
    QWidget* Plane = nullptr;
    QLabel* PlanePicture = nullptr;
    QLabel* PlaneNote = nullptr; // what the picture cannot show
    QImage ShownPlane;
    QPushButton* PreviousStage = nullptr;
    QPushButton* NextStage = nullptr;
};

} // namespace vexilo

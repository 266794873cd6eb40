#pragma once

#include "ChosenSegment.h"
#include "OwnSegment.h"
#include "TraceNumbers.h"

#include <QGroupBox>
#include <QImage>
#include <QSize>

#include <array>
#include <optional>
#include <vector>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace vexilo {

class SteadyLabel;
class SteadyParagraph;

// "A line through the pipeline": the stages of the chosen segment of the main picture as a
// table, the current stage marked and its formula under the table, beside a picture of the plane
// of the division with its nine regions and the segment there at that stage, with buttons that
// ask to step through the segments and the stages, and to follow none. Copy Trace puts the
// segment's trace on the clipboard, as a Markdown table for slides and notes and as plain text.
// Two world points typed in, and Enter or Trace, ask for a segment of one's own between them. It
// only shows what it is given; the main window keeps the choice. Its layout stays as it is while
// one steps: the table has room for the rows of a segment clipped in a few rounds, and scrolls to
// the current stage of one clipped in more.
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
    void ClearRequested();
    void OwnSegmentRequested(vexilo::TOwnSegment segment);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TTableRow = std::array<SteadyLabel*, 3>; // the stage, the start, the end

    void ShowCurrentView();
    void ShowTable(const TTraceNumbers& trace, int stage);
    void ShowPlane(const TSegmentTrace& trace, int stage);
    void ShowStageNote(const TTraceNumbers& trace, int stage);
    TTableRow& TableRow(int row);
    void FitRoom();
    void CopyTrace() const;
    QLayout* OwnSegmentFields();
    TOwnSegment OwnSegment() const;

    int Decimals;
    SteadyParagraph* SegmentValue = nullptr;
    QScrollArea* TableArea = nullptr;
    QTabWidget* Views = nullptr; // the table, or the plane of the division
    QWidget* Table = nullptr;
    QGridLayout* TableGrid = nullptr;
    QLabel* Heading = nullptr; // one of the headings, for the height of their row
    std::vector<TTableRow> TableRows; // kept when fewer are shown, for the next trace
    std::optional<TTraceNumbers> ShownTrace; // the trace that Copy Trace copies
    std::optional<TSegmentTrace> ShownSegment; // the same, for the plane of the division
    int ShownStage = 0;
    int ShownCount = 0; // of the redraw's segments
    SteadyParagraph* StageNoteValue = nullptr;
    SteadyParagraph* OutcomeValue = nullptr;
    QPushButton* ClearSegment = nullptr;
    QPushButton* CopyTraceButton = nullptr;
    QWidget* Plane = nullptr;
    QLabel* PlanePicture = nullptr;
    QLabel* PlaneNote = nullptr; // what the picture cannot show
    QImage ShownPlane;
    QPushButton* PreviousStage = nullptr;
    QPushButton* NextStage = nullptr;
    std::array<QDoubleSpinBox*, 6> OwnEnds{}; // x, y, z of the start (A), then of the end (B)
};

} // namespace vexilo

#include "LineTraceSection.h"

#include "ImageCanvas.h"
#include "NineRegions.h"
#include "RedrawTrace.h"
#include "SteadyLabel.h"
#include "TraceStage.h"
#include "TraceTable.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexilo {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The current stage's rows are marked in words as well as in colour.
const QString Marker = QStringLiteral("\u25b6 ");
const QString Unmarked = QStringLiteral("  ");

// Room from the start for the stages of a segment that needs no clipping and for the usual
// numbers, so that the window keeps its size as they change.
const QString UsualStep = QStringLiteral("\u25b6 Region code");
const QString UsualPoint = QStringLiteral("(-00.0000, -00.0000, 00.0000)");

// The plane of the division's picture, a side in pixels of the layout.
constexpr int PlaneSide = 220;

QPushButton* StepButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

LineTraceSection::LineTraceSection(int decimals, QWidget* parent)
    : QGroupBox(QStringLiteral("A line through the pipeline"), parent), Decimals(decimals)
{
    setObjectName(QStringLiteral("LineTraceSection"));
    SegmentValue = new QLabel(this);
    SegmentValue->setObjectName(QStringLiteral("TraceSegmentValue"));
    SegmentValue->setWordWrap(true);
    SegmentValue->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Table = new QWidget(this);
    Table->setObjectName(QStringLiteral("TraceTable"));
    TableGrid = new QGridLayout(Table);
    TableGrid->setContentsMargins(0, 0, 0, 0);
    TableGrid->setHorizontalSpacing(12);
    TableGrid->setVerticalSpacing(2);
    const char* headings[3] = {"Stage", "Start (A)", "End (B)"};
    for (int column = 0; column < 3; ++column) {
        auto* heading = new QLabel(QString::fromLatin1(headings[column]), Table);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        TableGrid->addWidget(heading, 0, column);
    }

    Plane = new QWidget(this);
    Plane->setObjectName(QStringLiteral("DivisionPlane"));
    auto* planeTitle = new QLabel(QStringLiteral("The plane of the division: x/z, y/z"), Plane);
    PlanePicture = new QLabel(Plane);
    PlanePicture->setObjectName(QStringLiteral("DivisionPlanePicture"));
    PlanePicture->setFixedSize(PlaneSide, PlaneSide);
    // As a steady label does, each fills its own background, so that a new picture or note
    // repaints it alone and not the box beneath it.
    PlanePicture->setAutoFillBackground(true);
    PlanePicture->setToolTip(QStringLiteral(
        "The nine regions of the region codes: the square is what the screen shows; A and B "
        "are the segment's ends, and 1, 2, ... each round of clipping's new end, with its code"));
    PlaneNote = new QLabel(Plane);
    PlaneNote->setObjectName(QStringLiteral("DivisionPlaneNote"));
    PlaneNote->setWordWrap(true);
    PlaneNote->setAutoFillBackground(true);
    PlaneNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for four lines from the start, so that a note that comes and goes as the animation
    // runs lays nothing out again.
    PlaneNote->setFixedSize(PlaneSide, 4 * PlaneNote->fontMetrics().lineSpacing());
    auto* planeLayout = new QVBoxLayout(Plane);
    planeLayout->setContentsMargins(0, 0, 0, 0);
    planeLayout->addWidget(planeTitle);
    planeLayout->addWidget(PlanePicture);
    planeLayout->addWidget(PlaneNote);
    planeLayout->addStretch();
    auto* tableAndPlane = new QHBoxLayout;
    tableAndPlane->addWidget(Table, 0, Qt::AlignTop);
    tableAndPlane->addSpacing(12);
    tableAndPlane->addWidget(Plane, 0, Qt::AlignTop);

    OutcomeValue = new QLabel(this);
    OutcomeValue->setObjectName(QStringLiteral("TraceOutcomeValue"));
    OutcomeValue->setWordWrap(true);
    OutcomeValue->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* previousSegment = StepButton("PreviousSegment", "Previous Segment", this);
    auto* nextSegment = StepButton("NextSegment", "Next Segment", this);
    PreviousStage = StepButton("PreviousStage", "Previous Stage", this);
    NextStage = StepButton("NextStage", "Next Stage", this);
    connect(previousSegment, &QPushButton::clicked, this, [this] { emit SegmentStepRequested(-1); });
    connect(nextSegment, &QPushButton::clicked, this, [this] { emit SegmentStepRequested(1); });
    connect(PreviousStage, &QPushButton::clicked, this, [this] { emit StageStepRequested(-1); });
    connect(NextStage, &QPushButton::clicked, this, [this] { emit StageStepRequested(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previousSegment);
    buttons->addWidget(nextSegment);
    buttons->addStretch();
    buttons->addWidget(PreviousStage);
    buttons->addWidget(NextStage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SegmentValue);
    layout->addLayout(tableAndPlane);
    layout->addWidget(OutcomeValue);
    layout->addLayout(buttons);
    ShadeLikeItsInside(*this);

    Show({}, QString(), TTraceScene{});
}

void LineTraceSection::Show(const TChosenSegment& chosen, const QString& figureName,
                            const TTraceScene& scene)
{
    const QString figure = figureName.isEmpty() ? QStringLiteral("no figure") : figureName;
    const bool traced = chosen.Trace.has_value();
    if (!chosen.IsChosen())
        SegmentValue->setText(QStringLiteral(
            "Click near a line in the picture to follow it through the pipeline, or press ] or [ "
            "on the picture to step through all its segments in drawing order."));
    else if (!chosen.Failure.empty())
        SegmentValue->setText(QStringLiteral("Segment %1: the redraw failed: %2")
                                  .arg(QString::number(chosen.Segment), Text(chosen.Failure)));
    else if (!traced)
        SegmentValue->setText(
            QStringLiteral("Segment %1 is out of range: %2 has %3 %4.")
                .arg(QString::number(chosen.Segment), figure,
                     QString::number(chosen.SegmentCount),
                     chosen.SegmentCount == 1 ? QStringLiteral("segment")
                                              : QStringLiteral("segments")));
    else
        SegmentValue->setText(QStringLiteral("Segment %1 of %2, %3")
                                  .arg(QString::number(chosen.Segment),
                                       QString::number(chosen.SegmentCount), figure));

    Table->setVisible(traced);
    Plane->setVisible(traced);
    OutcomeValue->setVisible(traced);
    const int stages = traced ? TraceStageCount(*chosen.Trace) : 0;
    PreviousStage->setEnabled(traced && chosen.Stage > 0);
    NextStage->setEnabled(traced && chosen.Stage < stages - 1);
    if (!traced)
        return;
    const TTraceNumbers numbers = TraceNumbersOf(*chosen.Trace, scene);
    ShowTable(numbers, chosen.Stage);
    ShowPlane(*chosen.Trace, chosen.Stage);
    QString outcome = QStringLiteral("Outcome: ") + Text(TraceOutcomeText(numbers));
    if (chosen.Trace->Drawn())
        outcome += QStringLiteral(". Pixels of the %1 \u00d7 %2 picture, rows counted down from "
                                  "the top.")
                       .arg(scene.PictureWidth)
                       .arg(scene.PictureHeight);
    else
        outcome += QStringLiteral(". The picture has no line of it to mark.");
    OutcomeValue->setText(outcome);
}

// The animation shows a new trace every frame: each cell is a steady label of its own, so that
// only those whose numbers change are painted again.
void LineTraceSection::ShowTable(const TTraceNumbers& trace, int stage)
{
    const std::vector<TTraceTableRow> rows = TraceTableRows(trace, Decimals);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const TTraceTableRow& line = rows[row];
        const bool current = line.Stage == stage;
        const QString texts[3] = {(current ? Marker : Unmarked) + Text(line.Step),
                                  Text(line.Start), Text(line.End)};
        TTableRow& cells = TableRow(static_cast<int>(row));
        for (std::size_t column = 0; column < cells.size(); ++column) {
            SteadyLabel* cell = cells[column];
            if (cell->font().bold() != current) {
                QFont font = cell->font();
                font.setBold(current);
                cell->setFont(font);
                cell->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
                cell->setForegroundRole(current ? QPalette::HighlightedText : QPalette::WindowText);
            }
            cell->ShowText(texts[column]);
            cell->show();
        }
    }
    for (std::size_t row = rows.size(); row < TableRows.size(); ++row)
        for (SteadyLabel* cell : TableRows[row])
            cell->hide();
}

// Drawn at the screen's own resolution, as the main picture is.
void LineTraceSection::ShowPlane(const TSegmentTrace& trace, int stage)
{
    const qreal ratio = devicePixelRatioF();
    const int side = qRound(PlaneSide * ratio);
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    TImageCanvas canvas(image);
    const std::string note = DrawNineRegions(canvas, side, side, trace, stage);
    if (image != ShownPlane) {
        PlanePicture->setPixmap(QPixmap::fromImage(image));
        ShownPlane = image;
    }
    if (Text(note) != PlaneNote->text())
        PlaneNote->setText(Text(note));
}

// Row 0 of the grid holds the headings.
LineTraceSection::TTableRow& LineTraceSection::TableRow(int row)
{
    while (static_cast<int>(TableRows.size()) <= row) {
        const int line = static_cast<int>(TableRows.size());
        TTableRow cells{};
        for (int column = 0; column < 3; ++column) {
            auto* cell = new SteadyLabel(column == 0 ? UsualStep : UsualPoint, Table);
            cell->setObjectName(QStringLiteral("TraceCell_%1_%2").arg(line).arg(column));
            if (column > 0) // numbers in columns of equal digits
                cell->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            TableGrid->addWidget(cell, line + 1, column);
            cells[static_cast<std::size_t>(column)] = cell;
        }
        TableRows.push_back(cells);
    }
    return TableRows[static_cast<std::size_t>(row)];
}

} // namespace vexilo

#include "LineTraceSection.h"

#include "RedrawTrace.h"
#include "TraceStage.h"
#include "TraceTable.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexilo {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The current stage's rows are marked in words as well as in colour.
const QString Marker = QStringLiteral("\u25b6 ");
const QString Unmarked = QStringLiteral("  ");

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

    Table = new QTableWidget(0, 3, this);
    Table->setObjectName(QStringLiteral("TraceTable"));
    Table->setHorizontalHeaderLabels(
        {QStringLiteral("Stage"), QStringLiteral("Start (A)"), QStringLiteral("End (B)")});
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
    // The whole table in sight, however many rounds of clipping it holds.
    Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Rows of one line each, so that a segment of many rounds still fits on the screen.
    Table->verticalHeader()->setMinimumSectionSize(Table->fontMetrics().height());
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);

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
    layout->addWidget(Table);
    layout->addWidget(OutcomeValue);
    layout->addLayout(buttons);

    Show({}, QString(), {});
}

void LineTraceSection::Show(const TChosenSegment& chosen, const QString& figureName, QSize picture)
{
    const QString figure = figureName.isEmpty() ? QStringLiteral("no figure") : figureName;
    const bool traced = chosen.Trace.has_value();
    if (!chosen.IsChosen())
        SegmentValue->setText(QStringLiteral(
            "Click near a line in the picture to follow it through the pipeline, or press ] or [ "
            "on the picture to step through all its segments in drawing order."));
    else if (!chosen.Failure.empty())
        SegmentValue->setText(QStringLiteral("Segment %1: the redraw failed: %2")
                                  .arg(chosen.Segment)
                                  .arg(Text(chosen.Failure)));
    else if (!traced)
        SegmentValue->setText(QStringLiteral("Segment %1 is out of range: %2 has %3 segments.")
                                  .arg(chosen.Segment)
                                  .arg(figure)
                                  .arg(chosen.SegmentCount));
    else
        SegmentValue->setText(QStringLiteral("Segment %1 of %2, %3")
                                  .arg(chosen.Segment)
                                  .arg(chosen.SegmentCount)
                                  .arg(figure));

    Table->setVisible(traced);
    OutcomeValue->setVisible(traced);
    const int stages = traced ? TraceStageCount(*chosen.Trace) : 0;
    PreviousStage->setEnabled(traced && chosen.Stage > 0);
    NextStage->setEnabled(traced && chosen.Stage < stages - 1);
    if (!traced) {
        Table->setRowCount(0);
        return;
    }
    ShowTable(*chosen.Trace, chosen.Stage);
    QString outcome = QStringLiteral("Outcome: ") + Text(std::string(OutcomeText(chosen.Trace->Outcome)));
    if (chosen.Trace->Drawn())
        outcome += QStringLiteral(". Pixels of the %1 \u00d7 %2 picture, rows counted down from "
                                  "the top.")
                       .arg(picture.width())
                       .arg(picture.height());
    else
        outcome += QStringLiteral(". The picture has no line of it to mark.");
    OutcomeValue->setText(outcome);
}

void LineTraceSection::ShowTable(const TSegmentTrace& trace, int stage)
{
    const std::vector<TTraceTableRow> rows = TraceTableRows(trace, Decimals);
    Table->setRowCount(static_cast<int>(rows.size()));
    const QPalette colours = palette();
    const QFont words = Table->font();
    const QFont numbers = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int row = 0; row < Table->rowCount(); ++row) {
        const TTraceTableRow& line = rows[static_cast<std::size_t>(row)];
        const bool current = line.Stage == stage;
        const QString cells[3] = {(current ? Marker : Unmarked) +
                                      Text(line.Step),
                                  Text(line.Start), Text(line.End)};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            QFont font = column == 0 ? words : numbers;
            font.setBold(current);
            item->setFont(font);
            if (current) {
                item->setBackground(colours.highlight());
                item->setForeground(colours.highlightedText());
            }
            Table->setItem(row, column, item);
        }
    }
}

} // namespace vexilo

#include "LineTraceSection.h"

#include "ImageCanvas.h"
#include "NineRegions.h"
#include "LayoutFonts.h"
#include "RedrawTrace.h"
#include "SteadyLabel.h"
#include "TraceFormats.h"
#include "TraceStage.h"
#include "TraceTable.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace vexilo {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The current stage's rows are marked in words as well as in colour.
const QString Marker = QStringLiteral("\u25b6 ");
const QString Unmarked = QStringLiteral("  ");

// Room from the start for the longest usual texts of each column, so that the columns keep their
// width as the numbers change: a round's side and t, and a code of two sides behind the eye (the
// widest point, of three numbers in the hundreds, is narrower).
const QString UsualStep = Marker + QStringLiteral("Round 0: right side, t = 0.0000");
const QString UsualEnd = QStringLiteral("10 (right 4, below 2), behind the eye");

// The table has rows for a segment clipped in up to this many rounds without scrolling.
constexpr int RoomForRounds = 3;

// The paragraphs' lines: the segment's name or how to choose one, the stage's formula with its
// numbers, and the outcome with what became of each end.
constexpr int SegmentLines = 2;
constexpr int NoteLines = 3;
constexpr int OutcomeLines = 3;

// The plane of the division's picture, a side in pixels of the layout.
constexpr int PlaneSide = 170;

QPushButton* StepButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Inside a dialog, an auto-default button could be pressed by the Return key; these react only
    // when worked themselves.
    button->setAutoDefault(false);
    return button;
}

// Hidden, it keeps its room, so that nothing below it moves up.
void KeepRoomWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

// The rows of a trace clipped in RoomForRounds rounds, whatever its numbers.
int RoomyTraceRows(int decimals)
{
    TTraceNumbers roomy{};
    roomy.Rounds.resize(RoomForRounds);
    roomy.Screen.emplace();
    return static_cast<int>(TraceTableRows(roomy, decimals).size());
}

} // namespace

LineTraceSection::LineTraceSection(int decimals, QWidget* parent)
    : QGroupBox(QStringLiteral("A line through the pipeline"), parent), Decimals(decimals)
{
    setObjectName(QStringLiteral("LineTraceSection"));
    SegmentValue = new SteadyParagraph(SegmentLines, this);
    SegmentValue->setObjectName(QStringLiteral("TraceSegmentValue"));
    SegmentValue->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Table = new QWidget;
    Table->setObjectName(QStringLiteral("TraceTable"));
    TableGrid = new QGridLayout(Table);
    TableGrid->setContentsMargins(0, 0, 0, 0);
    TableGrid->setHorizontalSpacing(12);
    TableGrid->setVerticalSpacing(2);
    TableGrid->setSizeConstraint(QLayout::SetFixedSize);
    const char* headings[3] = {"Stage", "Start (A)", "End (B)"};
    for (int column = 0; column < 3; ++column) {
        auto* heading = new QLabel(QString::fromLatin1(headings[column]), Table);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        TableGrid->addWidget(heading, 0, column, Qt::AlignLeft);
        Heading = heading;
    }
    TableRow(RoomyTraceRows(Decimals) - 1); // the rows of a roomy trace, hidden until one is shown
    for (const TTableRow& row : TableRows)
        for (SteadyLabel* cell : row)
            cell->hide();
    TableArea = new QScrollArea(this);
    TableArea->setObjectName(QStringLiteral("TraceTableArea"));
    TableArea->setFrameShape(QFrame::NoFrame);
    TableArea->setWidget(Table);
    KeepRoomWhenHidden(*TableArea);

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
    // Room for three lines from the start, so that a note that comes and goes as the animation
    // runs lays nothing out again.
    PlaneNote->setFixedSize(PlaneSide, 3 * PlaneNote->fontMetrics().lineSpacing());
    auto* planeLayout = new QVBoxLayout(Plane);
    planeLayout->setContentsMargins(0, 0, 0, 0);
    planeLayout->addWidget(planeTitle);
    planeLayout->addWidget(PlanePicture);
    planeLayout->addWidget(PlaneNote);
    planeLayout->addStretch();

    StageNoteValue = new SteadyParagraph(NoteLines, this);
    StageNoteValue->setObjectName(QStringLiteral("TraceStageNoteValue"));
    KeepRoomWhenHidden(*StageNoteValue);
    OutcomeValue = new SteadyParagraph(OutcomeLines, this);
    OutcomeValue->setObjectName(QStringLiteral("TraceOutcomeValue"));
    OutcomeValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KeepRoomWhenHidden(*OutcomeValue);

    auto* previousSegment = StepButton("PreviousSegment", "Previous Segment", this);
    auto* nextSegment = StepButton("NextSegment", "Next Segment", this);
    ClearSegment = StepButton("ClearSegment", "Clear Segment", this);
    ClearSegment->setToolTip(QStringLiteral("Follow no segment: no picture marks one (Escape on "
                                            "the picture)"));
    CopyTraceButton = StepButton("CopyTrace", "Copy Trace", this);
    CopyTraceButton->setToolTip(
        QStringLiteral("The segment's trace on the clipboard, as a Markdown table and as text"));
    PreviousStage = StepButton("PreviousStage", "Previous Stage", this);
    NextStage = StepButton("NextStage", "Next Stage", this);
    connect(previousSegment, &QPushButton::clicked, this, [this] { emit SegmentStepRequested(-1); });
    connect(nextSegment, &QPushButton::clicked, this, [this] { emit SegmentStepRequested(1); });
    connect(ClearSegment, &QPushButton::clicked, this, &LineTraceSection::ClearRequested);
    connect(CopyTraceButton, &QPushButton::clicked, this, &LineTraceSection::CopyTrace);
    connect(PreviousStage, &QPushButton::clicked, this, [this] { emit StageStepRequested(-1); });
    connect(NextStage, &QPushButton::clicked, this, [this] { emit StageStepRequested(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previousSegment);
    buttons->addWidget(nextSegment);
    buttons->addWidget(ClearSegment);
    buttons->addStretch();
    buttons->addWidget(CopyTraceButton);
    buttons->addWidget(PreviousStage);
    buttons->addWidget(NextStage);

    // The stages' table and the plane of the division take turns in one place, so that the
    // plane makes the window neither wider nor taller.
    Views = new QTabWidget(this);
    Views->setObjectName(QStringLiteral("TraceViews"));
    Views->setDocumentMode(true);
    Views->addTab(TableArea, QStringLiteral("Stages"));
    Views->addTab(Plane, QStringLiteral("Plane of the Division"));
    KeepRoomWhenHidden(*Views);
    connect(Views, &QTabWidget::currentChanged, this, &LineTraceSection::ShowCurrentView);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SegmentValue);
    layout->addWidget(Views);
    layout->addWidget(StageNoteValue);
    layout->addWidget(OutcomeValue);
    layout->addLayout(buttons);
    layout->addLayout(OwnSegmentFields());
    layout->addStretch();
    ShadeLikeItsInside(*this);

    FitRoom();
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

    Views->setVisible(traced);
    StageNoteValue->setVisible(traced);
    OutcomeValue->setVisible(traced);
    const int stages = traced ? TraceStageCount(*chosen.Trace) : 0;
    ClearSegment->setEnabled(chosen.IsChosen());
    CopyTraceButton->setEnabled(traced);
    PreviousStage->setEnabled(traced && chosen.Stage > 0);
    NextStage->setEnabled(traced && chosen.Stage < stages - 1);
    if (!traced) {
        ShownTrace.reset();
        ShownSegment.reset();
        return;
    }
    const TTraceNumbers& numbers = ShownTrace.emplace(TraceNumbersOf(*chosen.Trace, scene));
    ShownSegment = chosen.Trace;
    ShownStage = chosen.Stage;
    ShownCount = chosen.SegmentCount;
    ShowCurrentView();
    ShowStageNote(numbers, chosen.Stage);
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

// Of the table and the plane, only the one in front follows each new trace; the other catches
// up when its tab is chosen.
void LineTraceSection::ShowCurrentView()
{
    if (!ShownTrace || !ShownSegment)
        return;
    if (Views->currentWidget() == Plane)
        ShowPlane(*ShownSegment, ShownStage);
    else
        ShowTable(*ShownTrace, ShownStage);
}

// The animation shows a new trace every frame: each cell is a steady label of its own, so that
// only those whose numbers change are painted again.
void LineTraceSection::ShowTable(const TTraceNumbers& trace, int stage)
{
    const std::vector<TTraceTableRow> rows = TraceTableRows(trace, Decimals);
    int firstMarked = -1, lastMarked = -1;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const TTraceTableRow& line = rows[row];
        const bool current = line.Stage == stage;
        if (current) {
            lastMarked = static_cast<int>(row);
            if (firstMarked < 0)
                firstMarked = lastMarked;
        }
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
    // A segment clipped in more rounds than the table has room for scrolls to its stage.
    if (firstMarked >= 0) {
        TableGrid->activate(); // the rows just shown are placed where they will be painted
        TableArea->ensureWidgetVisible(TableRows[static_cast<std::size_t>(lastMarked)][0], 0, 0);
        TableArea->ensureWidgetVisible(TableRows[static_cast<std::size_t>(firstMarked)][0], 0, 0);
    }
}

// "Own segment from (x, y, z) / to (x, y, z) [Trace]", the ends one above the other, at first
// along the x axis through the cube and, seen from the cube's start, out of the view at one end:
// clipped.
QLayout* LineTraceSection::OwnSegmentFields()
{
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Own segment from"), this), 0, 0, Qt::AlignRight);
    fields->addWidget(new QLabel(QStringLiteral("to"), this), 1, 0, Qt::AlignRight);
    const char* axes[3] = {"x ", "y ", "z "};
    for (std::size_t k = 0; k < OwnEnds.size(); ++k) {
        auto* field = new QDoubleSpinBox(this);
        field->setObjectName(QStringLiteral("Own%1%2")
                                 .arg(QLatin1Char(k < 3 ? 'A' : 'B'))
                                 .arg(QLatin1Char(static_cast<char>('X' + k % 3))));
        field->setRange(-99999, 99999);
        field->setDecimals(2);
        field->setSingleStep(0.5);
        field->setPrefix(QString::fromLatin1(axes[k % 3]));
        field->setValue(k == 0 ? -2 : k == 3 ? 2 : 0);
        field->installEventFilter(this); // for Enter
        fields->addWidget(field, k < 3 ? 0 : 1, 1 + static_cast<int>(k % 3));
        OwnEnds[k] = field;
    }
    auto* trace = StepButton("TraceOwnSegment", "Trace", this);
    trace->setToolTip(QStringLiteral("Draw this segment after the figure and follow it (Enter)"));
    connect(trace, &QPushButton::clicked, this, [this] { emit OwnSegmentRequested(OwnSegment()); });
    fields->addWidget(trace, 1, 4);
    fields->setColumnStretch(5, 1);
    return fields;
}

TOwnSegment LineTraceSection::OwnSegment() const
{
    const auto at = [this](std::size_t k) { return OwnEnds[k]->value(); };
    return {MakeVector3D(at(0), at(1), at(2)), MakeVector3D(at(3), at(4), at(5))};
}

// Enter in a field traces the segment as typed, the field's text read first.
bool LineTraceSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* field = qobject_cast<QDoubleSpinBox*>(watched);
        if (field != nullptr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            field->interpretText();
            emit OwnSegmentRequested(OwnSegment());
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// In the trace's own formats, as the command line prints them.
void LineTraceSection::CopyTrace() const
{
    if (!ShownTrace)
        return;
    const std::span<const TTraceNumbers> trace(&*ShownTrace, 1);
    auto* copied = new QMimeData;
    const std::string markdown = TraceInFormat(TTraceFormat::Markdown, trace, ShownCount);
    copied->setData(QStringLiteral("text/markdown"), QByteArray::fromStdString(markdown));
    copied->setText(Text(TraceInFormat(TTraceFormat::Text, trace, ShownCount)));
    QGuiApplication::clipboard()->setMimeData(copied);
}

// "Round 1: clipping moves the end (B) onto ...", for the stage marked.
void LineTraceSection::ShowStageNote(const TTraceNumbers& trace, int stage)
{
    for (const TTraceStageNote& note : TraceStageNotes(trace, Decimals))
        if (note.Stage == stage) {
            QString name = Text(note.Name);
            if (!name.isEmpty())
                name[0] = name[0].toUpper();
            StageNoteValue->setText(name + QStringLiteral(": ") + Text(TraceNoteText(note)));
            return;
        }
    StageNoteValue->setText(QString());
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
            auto* cell = new SteadyLabel(column == 0 ? UsualStep : UsualEnd, Table);
            cell->setObjectName(QStringLiteral("TraceCell_%1_%2").arg(line).arg(column));
            if (column > 0) // numbers in columns of equal digits
                cell->setFont(FixedPitchFamily());
            TableGrid->addWidget(cell, line + 1, column);
            cells[static_cast<std::size_t>(column)] = cell;
        }
        TableRows.push_back(cells);
    }
    return TableRows[static_cast<std::size_t>(row)];
}

// The cells have fitted their usual texts to the font by the time the section hears of it.
void LineTraceSection::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitRoom();
}

// The table's room: its headings and the rows of a roomy trace, each column as wide as its
// usual text in bold, as the current stage shows it. The paragraphs take the table's width.
void LineTraceSection::FitRoom()
{
    const TTableRow& usual = TableRow(0);
    int width = 2 * TableGrid->horizontalSpacing();
    int height = 0;
    for (std::size_t column = 0; column < usual.size(); ++column) {
        QLabel bold(column == 0 ? UsualStep : UsualEnd);
        QFont font = usual[column]->font();
        font.setBold(true);
        bold.setFont(font);
        const QSize room = bold.sizeHint().expandedTo(usual[column]->size());
        width += room.width();
        height = std::max(height, room.height());
    }
    const int spacing = TableGrid->verticalSpacing();
    const int rows = RoomyTraceRows(Decimals);
    TableArea->setFixedSize(width, Heading->sizeHint().height() + rows * (height + spacing));
    for (SteadyParagraph* paragraph : {SegmentValue, StageNoteValue, OutcomeValue})
        paragraph->FitWidth(width);
}

} // namespace vexilo

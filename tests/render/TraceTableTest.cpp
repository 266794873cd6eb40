#include "TraceTable.h"

#include "DecimalPoint.h"
#include "FigureTable.h"
#include "FloatFormat.h"
#include "OwnSegment.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexilo {
namespace {

// The cube from the front with the eye just outside it, W = 30 and D = 20: the frame of the
// front view at distance 2 carries a world point to eye coordinates (x, z, y + 2), and 2D/W =
// 4/3 scales x and y into the pyramid's frame.
constexpr TSceneValues FrontClose{0, 0, 2, 30, 20};

TTraceNumbers Traced(const TFigure& figure, const TSceneValues& values, int segment,
                     TViewProjection projection = viewPerspective)
{
    TSilentCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace redraw =
        TraceRedraw(canvas, PictureSize, PictureSize, &figure, values, projection, segment);
    EXPECT_EQ(redraw.Segments.size(), 1u);
    return TraceNumbersOf(redraw.Segments.at(0), redraw.Scene);
}

// A segment of one's own at FrontClose, traced as the redraw's last.
TTraceNumbers OwnTraced(THVector from, THVector to)
{
    const TFigure figure = WithOwnSegment(FigureAt(0), {from, to});
    return Traced(figure, FrontClose, SegmentCountOf(figure));
}

std::vector<std::string> Column(const std::vector<TTraceTableRow>& rows,
                                std::string TTraceTableRow::*cell)
{
    std::vector<std::string> column;
    for (const TTraceTableRow& row : rows)
        column.push_back(row.*cell);
    return column;
}

class TraceTable : public testing_support::WithDecimalPoint {};

// Segment 2 runs from the corner (-1, 1, 1) to (-1, -1, 1): in the eye's frame (-1, 1, 3) to
// (-1, 1, 1), in the pyramid's (-4/3, 4/3, 3) to (-4/3, 4/3, 1). Its end lies left of x = -z
// and above y = z; clipping moves it onto the left side, where z + x, 5/3 at the start and -1/3
// at the end, is 0: t = (5/3) / (5/3 + 1/3) = 5/6, z = 3 - 2 t = 4/3. On the screen the start is at
// D x / z = 20 (-1) / 3 = -20/3 of W/2 = 15: -4/9, and the 393 steps of the picture put it at
// 393 (5/9) / 2 = 109.2.
TEST_F(TraceTable, rowsShowEveryStageInItsOwnUnitsForASegmentThatOneRoundClips)
{
    const std::vector<TTraceTableRow> rows = TraceTableRows(Traced(*FigureAt(0), FrontClose, 2), 4);
    EXPECT_EQ(Column(rows, &TTraceTableRow::Step),
              (std::vector<std::string>{"World", "Eye", "Pyramid's frame", "Region code",
                                        "Round 1: left side, t = 0.8333",
                                        "Region code", "Screen", "Normalised", "Pixels"}));
    EXPECT_EQ(Column(rows, &TTraceTableRow::Start),
              (std::vector<std::string>{"(-1.0000, 1.0000, 1.0000)", "(-1.0000, 1.0000, 3.0000)",
                                        "(-1.3333, 1.3333, 3.0000)", "0 (inside)", "unchanged",
                                        "0 (inside)", "(-6.6667, 6.6667)", "(-0.4444, 0.4444)",
                                        "(109, 109)"}));
    EXPECT_EQ(Column(rows, &TTraceTableRow::End),
              (std::vector<std::string>{"(-1.0000, -1.0000, 1.0000)", "(-1.0000, 1.0000, 1.0000)",
                                        "(-1.3333, 1.3333, 1.0000)", "9 (left 8, above 1)",
                                        "(-1.3333, 1.3333, 1.3333)", "0 (inside)",
                                        "(-15.0000, 15.0000)", "(-1.0000, 1.0000)", "(0, 0)"}));
    std::vector<int> stages;
    for (const TTraceTableRow& row : rows)
        stages.push_back(row.Stage);
    EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 2, 3, 3, 4, 4, 5}));
}

TEST_F(TraceTable, notesPutThisSegmentsNumbersIntoEachStagesFormula)
{
    const std::vector<TTraceStageNote> notes =
        TraceStageNotes(Traced(*FigureAt(0), FrontClose, 2), 4);
    ASSERT_EQ(notes.size(), 6u);
    std::vector<std::string> names;
    for (const TTraceStageNote& note : notes)
        names.push_back(note.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"world", "eye", "pyramid's frame", "round 1",
                                               "on the screen", "pixels"}));
    EXPECT_EQ(notes[1].Formula, "A \u2212 E on those axes, the eye E at (0.0000, -2.0000, 0.0000): "
                                "(-1.0000, 1.0000, 3.0000)");
    EXPECT_EQ(notes[2].Formula,
              "A: x = 2D/W \u00b7 x = 2 \u00d7 20 / 30 \u00d7 (-1.0000) = -1.3333");
    EXPECT_EQ(notes[3].Formula,
              "t = d(A) / (d(A) \u2212 d(B)), d = z + x: 1.6667 / (1.6667 \u2212 (-0.3333)) = "
              "0.8333; A + t (B \u2212 A) = (-1.3333, 1.3333, 1.3333)");
    EXPECT_EQ(notes[4].Formula,
              "A: x = D\u00b7x/z = 20 \u00d7 (-1.0000) / 3.0000 = -6.6667, \u00f7 15 = -0.4444");
    EXPECT_EQ(notes[5].Formula,
              "A: column = round((x + 1) / 2 \u00d7 393) = round((-0.4444 + 1) / 2 \u00d7 393) = "
              "109, row = 393 \u2212 round((0.4444 + 1) / 2 \u00d7 393) = 109");
    EXPECT_EQ(TraceNoteText(notes[5]), notes[5].What + "; " + notes[5].Formula);
    EXPECT_EQ(TraceNoteText(notes[0]), "the figure's own coordinates"); // it computes nothing
    EXPECT_EQ(notes[5].What, "column and row of the 394 \u00d7 394 picture, rows counted down "
                             "from the top");
    EXPECT_NE(notes[4].What.find("30 \u00d7 30 screen at D = 20"), std::string::npos);
}

TEST_F(TraceTable, inParallelTheEyeKeepsItsDepthAndTheBoxTakesThePyramidsPlace)
{
    // The front view's origin lies 2 ahead: the box's frame is the eye's times 4/3 / 2.
    const TTraceNumbers n = Traced(*FigureAt(0), FrontClose, 2, viewParallel);
    const std::vector<TTraceTableRow> rows = TraceTableRows(n, 4);
    EXPECT_EQ(rows[1].Start, "(-1.0000, 1.0000, 3.0000)");
    EXPECT_EQ(rows[2].Step, "Box's frame");
    EXPECT_EQ(rows[2].Start, "(-0.6667, 0.6667, 1.0000)");
    const std::vector<TTraceStageNote> notes = TraceStageNotes(n, 4);
    EXPECT_EQ(notes[2].Name, "box's frame");
    EXPECT_EQ(notes[2].Formula, "A: x = 2D/(W\u00b7z0) \u00b7 x = 2 \u00d7 20 / (30 \u00d7 2.0000) "
                                "\u00d7 (-1.0000) = -0.6667");
    EXPECT_EQ(notes.back().Name, "pixels");
    EXPECT_NE(notes[notes.size() - 2].Formula.find("D\u00b7x/z0 = 20 \u00d7 (-1.0000) / 2.0000 = -10.0000"),
              std::string::npos)
        << notes[notes.size() - 2].Formula;
}

// Segments of one's own at FrontClose, where a world point (x, y, z) is seen at (x, z, y + 2).
TEST_F(TraceTable, theOutcomeSaysWhatHappenedToEachEnd)
{
    struct Row {
        const char* Name;
        THVector From, To;
        const char* Outcome;
    };
    const Row rows[] = {
        {"inside", MakeVector3D(0, 0, 0), MakeVector3D(0.5, 0, 0.5),
         "inside, drawn whole: both ends inside the view"},
        {"one end cut", MakeVector3D(0, 0, 0), MakeVector3D(-3, 0, 0),
         "clipped, drawn in part: the start (A) inside the view, the end (B) moved onto the left "
         "side"},
        // (1, 0, -2) in the pyramid's frame is coded left and below; it lands on the left side
        // still behind the eye, right of x = z there, and a second round moves it onto that.
        {"from behind the eye", MakeVector3D(0, 0, 0), MakeVector3D(0.75, -4, 0),
         "clipped, drawn in part: the start (A) inside the view, the end (B) moved from behind "
         "the eye onto the right side"},
        {"both behind the eye", MakeVector3D(0, -3, 0), MakeVector3D(0.5, -4, 0.2),
         "outside, nothing drawn: both ends behind the eye"},
        {"both beyond one side", MakeVector3D(2, 0, 0), MakeVector3D(3, 0.5, 0),
         "outside, nothing drawn: both ends beyond the right side"},
        {"sharing one of their sides", MakeVector3D(-3, 0, 3), MakeVector3D(-3, 0, 0),
         "outside, nothing drawn: the start (A) beyond the left and above sides, the end (B) "
         "beyond the left side; both lie beyond the left side"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TraceOutcomeText(OwnTraced(row.From, row.To)), row.Outcome) << row.Name;
}

// With the eye inside the cube, the edge from (-1, -1, 1) to (1, -1, 1) starts barely in front
// of it, beyond the left side; clipping moves that end onto the left side's plane behind the eye,
// where the other end lies too.
TEST_F(TraceTable, anEndThatClippingMovesBehindTheEyeIsSaidToBeThere)
{
    const TTraceNumbers n = Traced(*FigureAt(0), {30, 45, 1, 10, 30}, 3);
    ASSERT_EQ(n.Rounds.size(), 1u);
    EXPECT_FALSE(n.From.BehindEye);
    EXPECT_EQ(TraceOutcomeText(n), "outside, nothing drawn: the start (A) moved onto the left "
                                   "side, there behind the eye, the end (B) behind the eye");
    const std::vector<TTraceTableRow> rows = TraceTableRows(n, 4);
    EXPECT_EQ(rows[5].Start, "6 (right 4, below 2), behind the eye");
}

TEST_F(TraceTable, anEndBehindTheEyeSaysSoBesideItsCode)
{
    const std::vector<TTraceTableRow> rows =
        TraceTableRows(OwnTraced(MakeVector3D(0, 0, 0), MakeVector3D(0.75, -4, 0)), 4);
    EXPECT_EQ(rows[3].Step, "Region code");
    EXPECT_EQ(rows[3].Start, "0 (inside)");
    EXPECT_EQ(rows[3].End, "10 (left 8, below 2), behind the eye");
}

} // namespace
} // namespace vexilo

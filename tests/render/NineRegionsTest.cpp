#include "NineRegions.h"

#include "ObserverPainter.h"
#include "ObserverTraceMarks.h"
#include "RecordingCanvas.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "TraceStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

constexpr int Size = 300;

THVector At(double x, double y, double z) { return MakeVector3D(x, y, z); }

// The eye at (0, -10, 0) looks along +y at the origin; the screen, 5 wide at 5, scales x and z by
// 2, so a point of the plane y = 0 lies at depth 10 and at x/z = x / 5, y/z = z / 5. A runs
// from (-3, 3), left and above, to B at (3, -0.5), right: the first round moves A onto the left
// side at (-1, 1.8333), which still lies above; the second moves it onto the top at
// (0.4286, 1); the third moves B onto the right side at (1, 0.6667).
constexpr TSceneValues Values{0, 0, 10, 5, 5};

TSegmentTrace Traced(const THVector& from, const THVector& to)
{
    const TFigure figure{"one segment", Values, {-1, 1, -1, 1}, std::nullopt,
                         [from, to](TPantoGraph& p) {
                             p.JumpTo(from);
                             p.DrawTo(to);
                         }};
    TSilentCanvas canvas(PictureSize, PictureSize);
    return TraceRedraw(canvas, PictureSize, PictureSize, &figure, Values, viewPerspective, 1)
        .Segments.at(0);
}

TSegmentTrace ThreeRounds() { return Traced(At(-15, 0, 15), At(15, 0, -2.5)); }

struct Plane {
    double Reach; // the plane shown reaches this far from the middle each way
    int Column(double u) const { return static_cast<int>(std::lround((u + Reach) / (2 * Reach) * (Size - 1))); }
    int Row(double v) const { return static_cast<int>(std::lround((Reach - v) / (2 * Reach) * (Size - 1))); }
};

bool MarkerAt(const std::vector<RecordedLine>& lines, TColor color, const Plane& plane, double u,
              double v)
{
    const int x = plane.Column(u), y = plane.Row(v);
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
        return l.Color == color && std::abs(l.X0 - x) <= 4 && std::abs(l.Y0 - y) <= 4 &&
               std::abs(l.X1 - x) <= 4 && std::abs(l.Y1 - y) <= 4;
    });
}

bool LineFromTo(const std::vector<RecordedLine>& lines, TColor color, const Plane& plane,
                double u0, double v0, double u1, double v1)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    const int x0 = plane.Column(u0), y0 = plane.Row(v0), x1 = plane.Column(u1), y1 = plane.Row(v1);
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
        return l.Color == color &&
               ((near(l.X0, x0) && near(l.Y0, y0) && near(l.X1, x1) && near(l.Y1, y1)) ||
                (near(l.X0, x1) && near(l.Y0, y1) && near(l.X1, x0) && near(l.Y1, y0)));
    });
}

std::vector<std::string> TextsOf(const RecordingCanvas& canvas)
{
    std::vector<std::string> texts;
    for (const auto& text : canvas.Texts)
        texts.push_back(text.Text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(NineRegions, TheSegmentClippedInThreeRoundsIsShownStepByStepWithTheStages)
{
    const TSegmentTrace trace = ThreeRounds();
    ASSERT_EQ(trace.Rounds.size(), 3u);
    ASSERT_EQ(trace.CodeFrom, 9);
    ASSERT_EQ(trace.CodeTo, 4);
    // The plane reaches 1.15 times the farthest point shown, but no more than three times the
    // square: A at x/z = -3 stands on its edge.
    const Plane plane{3};
    const double second = -3 + 6 * (2 / 3.5); // where the line from A to B meets y/z = 1
    const double kept[3][2][2] = {{{-1, 1 + 5.0 / 6}, {3, -0.5}},
                                  {{second, 1}, {3, -0.5}},
                                  {{second, 1}, {1, 2.0 / 3}}};
    for (int stage = 0; stage < TraceStageCount(trace); ++stage) {
        SCOPED_TRACE(stage);
        const TTraceStage kind = TraceStageAt(trace, stage);
        RecordingCanvas canvas(Size, Size);
        EXPECT_EQ(DrawNineRegions(canvas, Size, Size, trace, stage), "");
        const std::vector<std::string> texts = TextsOf(canvas);
        for (const char* code : {"0", "1", "2", "4", "8", "5", "6", "9", "10"})
            EXPECT_TRUE(Has(texts, code)) << code;
        EXPECT_TRUE(LineFromTo(canvas.Lines, clScreenEdge, stage == 0 ? Plane{2} : plane, -1, 1,
                               1, 1));
        if (kind.Kind == TTraceStage::World) {
            EXPECT_FALSE(Has(texts, "A 9"));
            continue;
        }
        EXPECT_TRUE(MarkerAt(canvas.Lines, clTraceMark, plane, -3, 3));
        EXPECT_TRUE(MarkerAt(canvas.Lines, clTraceMark, plane, 3, -0.5));
        EXPECT_TRUE(Has(texts, "A 9"));
        EXPECT_TRUE(Has(texts, "B 4"));
        const int done = kind.Kind == TTraceStage::ClipRound ? kind.Round + 1
                         : kind.Kind == TTraceStage::Eye || kind.Kind == TTraceStage::Pyramid
                             ? 0
                             : 3;
        const double ends[3][2] = {{-1, 1 + 5.0 / 6}, {second, 1}, {1, 2.0 / 3}};
        const char* words[3] = {"1: 1", "2: 0", "3: 0"};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(MarkerAt(canvas.Lines, clTracePixel, plane, ends[r][0], ends[r][1]), r < done)
                << "round " << r;
            EXPECT_EQ(Has(texts, words[r]), r < done) << words[r];
        }
        if (done == 0)
            EXPECT_TRUE(LineFromTo(canvas.Lines, clTraceMark, plane, -3, 3, 3, -0.5));
        else {
            const auto& k = kept[done - 1];
            EXPECT_TRUE(LineFromTo(canvas.Lines, clTraceMark, plane, k[0][0], k[0][1], k[1][0],
                                   k[1][1]));
            EXPECT_TRUE(LineFromTo(canvas.Lines, clTraceCutAway, plane, -3, 3, k[0][0], k[0][1]));
        }
    }
}

TEST(NineRegions, AnEndBehindTheEyeHasNoPlaceAndTheNoteSaysSo)
{
    // B stands 5 behind the eye, its depth -5.
    const TSegmentTrace trace = Traced(At(2, 0, 1), At(1, -15, 0));
    ASSERT_LT(trace.EyeTo.Elements[2], 0);
    RecordingCanvas canvas(Size, Size);
    const std::string note = DrawNineRegions(canvas, Size, Size, trace, 1);
    EXPECT_EQ(note, "B lies behind the eye (z = -5.00): it has no place in this plane.");
    const std::vector<std::string> texts = TextsOf(canvas);
    EXPECT_TRUE(Has(texts, "A " + std::to_string(trace.CodeFrom)));
    EXPECT_FALSE(Has(texts, "B " + std::to_string(trace.CodeTo)));
    // A lies at (0.4, 0.2). In the eye's frame the segment runs from (4, 2, 10) to (2, 0, -5)
    // and meets the eye's plane at (8/3, 2/3, 0): the part in front runs off the picture from A
    // that way.
    const Plane plane{2};
    const int ax = plane.Column(0.4), ay = plane.Row(0.2);
    EXPECT_TRUE(std::any_of(canvas.Lines.begin(), canvas.Lines.end(), [&](const RecordedLine& l) {
        const bool fromA = std::abs(l.X0 - ax) <= 1 && std::abs(l.Y0 - ay) <= 1;
        const double across = l.X1 - l.X0, up = l.Y0 - l.Y1;
        return l.Color == clTraceMark && fromA && (l.X1 >= Size - 2 || l.Y1 <= 1) &&
               std::abs(across * (2.0 / 3) - up * (8.0 / 3)) <= 2 * std::hypot(8.0 / 3, 2.0 / 3);
    }));
    EXPECT_FALSE(PlaceInDivisionPlane(trace.EyeTo).has_value());
    EXPECT_FALSE(PlaceInDivisionPlane(At(1, 1, 0)).has_value());
    EXPECT_EQ(PlaceInDivisionPlane(At(3, -1, 2)), (std::array<double, 2>{1.5, -0.5}));
}

// A at x/z = -8, y/z = 1: the plane reaches only three times the square.
TEST(NineRegions, AnEndFarOffIsDrawnAtThePicturesEdgeAndSaid)
{
    const TSegmentTrace trace = Traced(At(-40, 0, 5), At(0, 0, 0));
    RecordingCanvas canvas(Size, Size);
    EXPECT_EQ(DrawNineRegions(canvas, Size, Size, trace, 1),
              "A lies at (-8.00, 1.00), beyond the edge.");
    const Plane plane{3};
    EXPECT_TRUE(MarkerAt(canvas.Lines, clTraceMark, plane, -3, 1));
    EXPECT_TRUE(MarkerAt(canvas.Lines, clTraceMark, plane, 0, 0));
}

// The words say what the picture shows, stage by stage: the ends from the eye's stage on, each
// round's new end once it is done, and a segment dropped at its last stage.
TEST(NineRegions, TheDescriptionSaysWhereTheEndsAndEachRoundsNewEndLie)
{
    const std::string regions = "The plane of the division, x/z across and y/z up: the square "
                                "that the screen shows and the eight regions round it, each with "
                                "its code.";
    const std::string ends = " A, code 9, at (-3.00, 3.00). B, code 4, at (3.00, -0.50).";
    const std::string rounds[3] = {
        " Round 1 moves A to (-1.00, 1.83), code 1, and the part it cuts away turns grey.",
        " Round 2 moves A to (0.43, 1.00), code 0, and the part it cuts away turns grey.",
        " Round 3 moves B to (1.00, 0.67), code 0, and the part it cuts away turns grey."};
    const TSegmentTrace trace = ThreeRounds();
    ASSERT_EQ(TraceStageCount(trace), 8);
    const struct {
        int Stage;
        std::string Said;
    } cases[] = {
        {-1, regions + " The segment has its place there from its eye coordinates on."},
        {0, regions + " The segment has its place there from its eye coordinates on."},
        {1, regions + ends},
        {2, regions + ends},
        {3, regions + ends + rounds[0]},
        {4, regions + ends + rounds[0] + rounds[1]},
        {5, regions + ends + rounds[0] + rounds[1] + rounds[2]},
        {7, regions + ends + rounds[0] + rounds[1] + rounds[2]},
        {99, regions + ends + rounds[0] + rounds[1] + rounds[2]},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeNineRegions(trace, c.Stage), c.Said) << "stage " << c.Stage;

    // B 5 behind the eye, as above.
    EXPECT_EQ(DescribeNineRegions(Traced(At(2, 0, 1), At(1, -15, 0)), 1),
              regions + " A, code 0, at (0.40, 0.20). B lies behind the eye.");
    // Both ends left of the view: no round, and the segment is dropped at its last stage alone.
    const TSegmentTrace left = Traced(At(-40, 0, 0), At(-30, 0, 5));
    ASSERT_FALSE(left.Drawn());
    ASSERT_TRUE(left.Rounds.empty());
    const std::string leftEnds = " A, code 8, at (-8.00, 0.00). B, code 8, at (-6.00, 1.00).";
    EXPECT_EQ(DescribeNineRegions(left, 1), regions + leftEnds);
    EXPECT_EQ(DescribeNineRegions(left, 2),
              regions + leftEnds + " Clipping drops the segment: it turns grey.");
}

} // namespace
} // namespace vexilo

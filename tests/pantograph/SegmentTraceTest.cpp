#include "SegmentTrace.h"

#include "PantoGraphTesting.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace vexilo {
namespace {

using testing_support::ComponentsOf;
using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

// The window -1..1 on the default 400 x 300 canvas: 199.5 pixels per unit across, 149.5 up.
// The loaded matrix moves every world point 2 along z, in front of the eye.
class SegmentTraceFixture : public ::testing::Test {
protected:
    SegmentTraceFixture()
    {
        p.SetWorldWindow(-1, 1, -1, 1);
        p.LoadTransform(MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1));
        p.TraceSegments(&recorder, true);
    }

    RecordingCanvas canvas;
    TPantoGraph p{canvas};
    TSegmentRecorder recorder;
};

// Worked by hand: the eye ends (0, 0, 2) and (4, 1, 2); the end lies beyond x = z, so it moves
// onto that plane where x - z goes from -2 to 2, half way: (2, 0.5, 2). On the screen the
// ends are x/z, y/z: (0, 0) and (1, 0.25); in pixels (1 * 199.5, 1 * 149.5) rounds to
// (200, 150), row 299 - 150 = 149, and (2 * 199.5, 1.25 * 149.5) to (399, 187), row 112.
TEST_F(SegmentTraceFixture, aSegmentLeavingThroughTheRightSideIsTracedNumberByNumber)
{
    p.JumpTo(MakeVector3D(0, 0, 0));
    p.DrawTo(MakeVector3D(4, 1, 0));

    ASSERT_EQ(recorder.SegmentCount(), 1);
    ASSERT_EQ(recorder.Traces().size(), 1u);
    const TSegmentTrace& trace = recorder.Traces()[0];
    EXPECT_EQ(trace.Segment, 1);
    EXPECT_EQ(ComponentsOf(trace.WorldFrom), ComponentsOf(MakeVector3D(0, 0, 0)));
    EXPECT_EQ(ComponentsOf(trace.WorldTo), ComponentsOf(MakeVector3D(4, 1, 0)));
    EXPECT_EQ(ComponentsOf(trace.EyeFrom), ComponentsOf(MakeVector3D(0, 0, 2)));
    EXPECT_EQ(ComponentsOf(trace.EyeTo), ComponentsOf(MakeVector3D(4, 1, 2)));
    EXPECT_EQ(trace.CodeFrom, 0);
    EXPECT_EQ(trace.CodeTo, 4);
    ASSERT_EQ(trace.Rounds.size(), 1u);
    EXPECT_FALSE(trace.Rounds[0].MovedStart);
    EXPECT_EQ(trace.Rounds[0].Side, 4);
    EXPECT_EQ(ComponentsOf(trace.Rounds[0].Point), ComponentsOf(MakeVector3D(2, 0.5, 2)));
    EXPECT_EQ(trace.Rounds[0].Code, 0);
    EXPECT_EQ(trace.Outcome, TClipOutcome::Clipped);
    ASSERT_TRUE(trace.Drawn());
    EXPECT_DOUBLE_EQ(trace.Line->U0, 0);
    EXPECT_DOUBLE_EQ(trace.Line->V0, 0);
    EXPECT_DOUBLE_EQ(trace.Line->U1, 1);
    EXPECT_DOUBLE_EQ(trace.Line->V1, 0.25);
    EXPECT_EQ((RecordedLine{0, trace.Line->X0, trace.Line->Y0, trace.Line->X1, trace.Line->Y1}),
              (RecordedLine{0, 200, 149, 399, 112}));
    ASSERT_EQ(canvas.Lines.size(), 1u);
    EXPECT_EQ(canvas.Lines[0], (RecordedLine{0, 200, 149, 399, 112}));
}

// Relative mode comes before the transform: the world ends are the sums, and a kept point drawn
// to later gives back the world point it was made of.
TEST_F(SegmentTraceFixture, worldEndsAreTakenAfterRelativeModeAndKeptPointsRememberThem)
{
    TKeptPoint kept;
    p.JumpTo(MakeVector3D(0.5, 0, 0), kept);
    p.SetRelativeMode(true);
    p.DrawTo(MakeVector3D(0, 0.25, 0));
    p.DrawTo(MakeVector3D(-0.5, 0, 0));
    p.SetRelativeMode(false);
    p.DrawTo(kept);

    ASSERT_EQ(recorder.Traces().size(), 3u);
    const auto& traces = recorder.Traces();
    // The accumulated point starts at the origin, not at the jump's point.
    EXPECT_EQ(ComponentsOf(traces[0].WorldFrom), ComponentsOf(MakeVector3D(0.5, 0, 0)));
    EXPECT_EQ(ComponentsOf(traces[0].WorldTo), ComponentsOf(MakeVector3D(0, 0.25, 0)));
    EXPECT_EQ(ComponentsOf(traces[1].WorldTo), ComponentsOf(MakeVector3D(-0.5, 0.25, 0)));
    EXPECT_EQ(ComponentsOf(traces[2].WorldFrom), ComponentsOf(MakeVector3D(-0.5, 0.25, 0)));
    EXPECT_EQ(ComponentsOf(traces[2].WorldTo), ComponentsOf(MakeVector3D(0.5, 0, 0)));
    EXPECT_EQ(ComponentsOf(traces[2].EyeTo), ComponentsOf(MakeVector3D(0.5, 0, 2)));
    for (const TSegmentTrace& trace : traces)
        EXPECT_EQ(trace.Outcome, TClipOutcome::Inside) << trace.Segment;
}

TEST_F(SegmentTraceFixture, onlyTheAskedSegmentIsKeptWhileEverySegmentIsCounted)
{
    TSegmentRecorder second(2);
    p.TraceSegments(&second, true);
    p.JumpTo(MakeVector3D(0, 0, 0));
    p.DrawTo(MakeVector3D(0.5, 0, 0));
    p.DrawTo(MakeVector3D(9, 0, 0)); // beyond the right side, clipped
    p.JumpTo(MakeVector3D(0, 0, 0));
    p.DrawTo(MakeVector3D(0, 0.5, 0));

    EXPECT_EQ(second.SegmentCount(), 3);
    ASSERT_EQ(second.Traces().size(), 1u);
    EXPECT_EQ(second.Traces()[0].Segment, 2);
    EXPECT_EQ(ComponentsOf(second.Traces()[0].WorldFrom), ComponentsOf(MakeVector3D(0.5, 0, 0)));
    EXPECT_EQ(second.Traces()[0].Outcome, TClipOutcome::Clipped);
    EXPECT_EQ(canvas.Lines.size(), 3u); // the trace draws what it traces
}

struct OutcomeCase {
    const char* Name;
    THVector From, To; // eye coordinates: no transform is loaded
    TClipOutcome Outcome;
    std::size_t Rounds;
    bool Drawn;
};

class SegmentTraceOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(SegmentTraceOutcomes, eachWayOfSettlingIsToldWithItsRounds)
{
    const OutcomeCase& c = GetParam();
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    p.SetWorldWindow(-1, 1, -1, 1);
    TSegmentRecorder recorder;
    p.TraceSegments(&recorder, true);
    if (c.From.Size != 0)
        p.JumpTo(c.From);
    p.DrawTo(c.To);

    ASSERT_EQ(recorder.Traces().size(), 1u);
    const TSegmentTrace& trace = recorder.Traces()[0];
    EXPECT_EQ(trace.Outcome, c.Outcome);
    EXPECT_EQ(trace.Rounds.size(), c.Rounds);
    EXPECT_EQ(trace.Drawn(), c.Drawn);
    EXPECT_EQ(canvas.Lines.size(), c.Drawn ? 1u : 0u);
    if (trace.Drawn()) {
        EXPECT_EQ(canvas.Lines[0], (RecordedLine{canvas.Lines[0].Color, trace.Line->X0,
                                                 trace.Line->Y0, trace.Line->X1, trace.Line->Y1}));
    }
    for (const TClipRound& round : trace.Rounds)
        EXPECT_EQ(round.Code, p.RegionCode(round.Point));
}

// An empty From starts at the pen's first place, the window's 2D corner (-1, -1).
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SegmentTraceOutcomes,
    ::testing::Values(
        OutcomeCase{"WhollyInside", MakeVector3D(0, 0, 1), MakeVector3D(0.5, -0.5, 1),
                    TClipOutcome::Inside, 0, true},
        OutcomeCase{"BothEndsLeftOfThePyramid", MakeVector3D(-3, 0, 1), MakeVector3D(-2, 0.5, 1),
                    TClipOutcome::Outside, 0, false},
        OutcomeCase{"BothEndsOutsideCrossingThePyramid", MakeVector3D(-3, 0, 1),
                    MakeVector3D(3, 0, 1), TClipOutcome::Clipped, 2, true},
        OutcomeCase{"CrossingBehindTheEye", MakeVector3D(0, 0, 1), MakeVector3D(0, 0, -1),
                    TClipOutcome::Clipped, 1, true},
        OutcomeCase{"BehindTheEyeWithTheOtherEndBeyond", MakeVector3D(4, 4, -3),
                    MakeVector3D(-2, 0, -3), TClipOutcome::BehindEye, 0, false},
        // Corner to corner of the pyramid: each crossing lands a rounding off the other plane.
        OutcomeCase{"CornersWhoseCrossingsTakeTurnsForEver", MakeVector3D(2, -2, 2),
                    MakeVector3D(-2, 2, 1), TClipOutcome::RoundLimit, 16, false},
        OutcomeCase{"LevelWithTheWindowCornerItStartsFrom", THVector{},
                    MakeVector3D(-1, 0, 0.5), TClipOutcome::ZeroDenominator, 0, false}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
} // namespace vexilo

#include "TraceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexilo {
namespace {

// A segment from the eye's left and above into the view: the start moves twice, once onto each
// side, and the end never.
TSegmentTrace TwoRounds()
{
    TSegmentTrace trace;
    trace.Segment = 7;
    trace.WorldFrom = MakeVector3D(-3, 2, 1);
    trace.WorldTo = MakeVector3D(0.5, 0.25, 0);
    trace.EyeFrom = MakeVector3D(-3, 2, 1);
    trace.EyeTo = MakeVector3D(0.5, 0.25, 2);
    trace.CodeFrom = 9;
    trace.CodeTo = 0;
    trace.Rounds = {{true, 8, MakeVector3D(-1.5, 1.25, 1.5), 1},
                    {true, 1, MakeVector3D(-1.25, 1.2, 1.2), 0}};
    trace.Outcome = TClipOutcome::Clipped;
    trace.Line = TDrawnLine{0.25, 0.75, 0.6, 0.55, 98, 98, 246, 172};
    return trace;
}

std::vector<std::string> Column(const std::vector<TTraceTableRow>& rows,
                                std::string TTraceTableRow::*cell)
{
    std::vector<std::string> column;
    for (const TTraceTableRow& row : rows)
        column.push_back(row.*cell);
    return column;
}

TEST(TraceTableRows, showEveryStageInOrderAndTheCodesAsEachRoundLeavesThem)
{
    const std::vector<TTraceTableRow> rows = TraceTableRows(TwoRounds(), 2);
    EXPECT_EQ(Column(rows, &TTraceTableRow::Step),
              (std::vector<std::string>{"World", "Eye", "Region code",
                                        "Round 1: start onto left side", "Region code",
                                        "Round 2: start onto above side", "Region code",
                                        "Screen", "Pixels"}));
    EXPECT_EQ(Column(rows, &TTraceTableRow::Start),
              (std::vector<std::string>{"(-3.00, 2.00, 1.00)", "(-3.00, 2.00, 1.00)",
                                        "9 (left, above)", "(-1.50, 1.25, 1.50)", "1 (above)",
                                        "(-1.25, 1.20, 1.20)", "0 (inside)", "(0.25, 0.75)",
                                        "(98, 98)"}));
    EXPECT_EQ(Column(rows, &TTraceTableRow::End),
              (std::vector<std::string>{"(0.50, 0.25, 0.00)", "(0.50, 0.25, 2.00)", "0 (inside)",
                                        "unchanged", "0 (inside)", "unchanged", "0 (inside)",
                                        "(0.60, 0.55)", "(246, 172)"}));
    std::vector<int> stages;
    for (const TTraceTableRow& row : rows)
        stages.push_back(row.Stage);
    EXPECT_EQ(stages, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 5}));
}

TEST(TraceTableRows, ofASegmentThatIsDroppedEndWithItsLastRound)
{
    TSegmentTrace dropped = TwoRounds();
    dropped.Rounds = {{false, 4, MakeVector3D(2, 1, 2), 1}};
    dropped.CodeFrom = 1;
    dropped.CodeTo = 4;
    dropped.Outcome = TClipOutcome::Outside;
    dropped.Line.reset();
    const std::vector<TTraceTableRow> rows = TraceTableRows(dropped, 1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].Step, "Round 1: end onto right side");
    EXPECT_EQ(rows[3].Start, "unchanged");
    EXPECT_EQ(rows[3].End, "(2.0, 1.0, 2.0)");
    // The shared side that drops it shows in both codes.
    EXPECT_EQ(rows[4].Start, "1 (above)");
    EXPECT_EQ(rows[4].End, "1 (above)");
}

} // namespace
} // namespace vexilo

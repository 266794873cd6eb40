/*
 * Records the strokes that DrawFootballField and DrawDigit give the pen and compares them with
 * coordinates worked out here by other means. The field is recorded once and shared by its tests,
 * which pick out strokes by colour, end zone or box; since most comparisons sort both sides, the
 * first test is the one that holds the order of the colours. Three units make a yard: the field is
 * 160 by 360, with the goal lines at y = 30 and y = 330. Expected digits are laid out in a unit
 * cell and then placed on the ground as a person beyond either sideline sees them.
 */
#include "DrawFigures.h"
#include "FieldDigit.h"
#include "FigureRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using testing_support::FigureRecording;
using testing_support::Point3;
using testing_support::PointOf;
using testing_support::RecordFigure;
using testing_support::Segment;
using testing_support::Sorted;
using testing_support::SortedSegments;
using testing_support::Stroke;

// The recording is made on the first call and kept for the whole run. The three colours differ,
// which lets the tests tell lines, markings and goal posts apart afterwards.
const FigureRecording& Field()
{
    static const FigureRecording field = RecordFigure(
        [](TPantoGraph& p) { DrawFootballField(p, clLime, clPurple, clGray); });
    return field;
}

Segment Ground(double x0, double y0, double x1, double y1)
{
    return Segment({x0, y0, 0}, {x1, y1, 0});
}

// Both ends have to lie in a zone, and the goal lines themselves count as inside. The yard numbers
// stay clear of that, as they reach from y = 55 to y = 305.
bool InEndZone(const Stroke& s)
{
    const auto inZone = [](const Point3& p) { return p.Y <= 30 || p.Y >= 330; };
    return inZone(s.From) && inZone(s.To);
}

// The ranges follow from the counts: 225 strokes for the lines, 46 for the letters, 134 for the
// digits and 10 for the goal posts. Each side has 67 digit strokes: nine zeros of 4 make 36, and
// the tens digits 1 2 3 4 5 4 3 2 1 make 1+5+4+3+5+3+4+5+1 = 31.
TEST(DrawFootballField, Draws415SegmentsInLineThenMarkingThenGoalPostColour)
{
    const FigureRecording& field = Field();
    // The slices below use fixed offsets into the vector, so a wrong count has to end the test
    // here.
    ASSERT_EQ(field.Strokes.size(), 415u);

    const std::vector<Stroke>& strokes = field.Strokes;
    const auto strokesBetween = [&](std::size_t first, std::size_t last) {
        return std::vector<Stroke>(strokes.begin() + static_cast<std::ptrdiff_t>(first),
                                   strokes.begin() + static_cast<std::ptrdiff_t>(last));
    };
    for (const Stroke& s : strokesBetween(0, 225))
        EXPECT_EQ(s.Color, clLime);
    for (const Stroke& s : strokesBetween(225, 271)) {
        EXPECT_EQ(s.Color, clPurple);
        EXPECT_TRUE(InEndZone(s)) << "letters first: " << s.From << "-" << s.To;
    }
    for (const Stroke& s : strokesBetween(271, 405)) {
        EXPECT_EQ(s.Color, clPurple);
        EXPECT_FALSE(InEndZone(s)) << "then digits: " << s.From << "-" << s.To;
    }
    for (const Stroke& s : strokesBetween(405, 415))
        EXPECT_EQ(s.Color, clGray);

    // The digits set no colour of their own; each goal post sets its colour anew.
    EXPECT_EQ(field.PenColors, (std::vector<TColor>{clLime, clPurple, clGray, clGray}));
    EXPECT_EQ(field.CoordKind, coordCartesian);
}

TEST(DrawFootballField, DrawsTheLinesAndMarksEveryYardBetweenTheGoalLines)
{
    std::vector<Segment> expected;
    for (double y : {0.0, 360.0})
        expected.push_back(Ground(0, y, 160, y)); // end lines
    for (int line = 0; line <= 20; ++line)
        expected.push_back(Ground(0, 30 + 15 * line, 160, 30 + 15 * line)); // goal to goal
    expected.push_back(Ground(0, 0, 0, 360));
    expected.push_back(Ground(160, 0, 160, 360));
    for (int line = 1; line <= 19; ++line) {
        const double y = 30 + 15 * line;
        expected.push_back(Ground(45, y - 1.5, 45, y + 1.5));
        expected.push_back(Ground(115, y - 1.5, 115, y + 1.5));
    }
    for (int yard = 1; yard <= 99; ++yard) {
        if (yard % 5 == 0)
            continue;
        const double y = 30 + 3 * yard;
        expected.push_back(Ground(45, y, 48, y));
        expected.push_back(Ground(112, y, 115, y));
    }
    expected.push_back(Ground(77, 39, 83, 39));
    expected.push_back(Ground(77, 321, 83, 321));

    // 2 end lines, 21 lines from goal to goal, 2 sidelines, 38 cross marks, 160 yard marks (80
    // yards, as every fifth is skipped) and 2 short lines make 225. This checks the loops above,
    // not the drawing.
    EXPECT_EQ(expected.size(), 225u);
    EXPECT_EQ(SortedSegments(Field().StrokesIn(clLime)), Sorted(expected));
}

TEST(DrawFootballField, PutsNoCrossMarksOnEitherGoalLine)
{
    for (const Stroke& s : Field().Strokes) {
        // A cross mark is known by its place, a stroke along y at x = 45 or x = 115, whatever its
        // colour. The comparisons below are strict, so a stroke that just ends on a goal line does
        // not cross it.
        const bool atHash = s.From.X == s.To.X && (s.From.X == 45 || s.From.X == 115);
        for (const double goalLine : {30.0, 330.0}) {
            const bool crosses = std::min(s.From.Y, s.To.Y) < goalLine &&
                                 std::max(s.From.Y, s.To.Y) > goalLine;
            EXPECT_FALSE(atHash && crosses) << s.From << "-" << s.To;
        }
    }
}

TEST(DrawFootballField, ReachesFromTheFieldsEdgesToTheGoalPostFeetAndTops)
{
    Point3 low = Field().Strokes.front().From;
    Point3 high = low;
    for (const Stroke& s : Field().Strokes) {
        for (const Point3& p : {s.From, s.To}) {
            low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
            high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
        }
        if (s.Color != clGray) {
            EXPECT_TRUE(s.From.Z == 0 && s.To.Z == 0) << "on the ground: " << s.From;
        }
    }
    EXPECT_EQ(low, (Point3{0, -5, 0}));
    EXPECT_EQ(high, (Point3{160, 365, 28}));
}

TEST(DrawFootballField, StandsAGoalPostFiveUnitsOutsideEachEndLine)
{
    std::vector<Segment> expected;
    for (const auto& [endLine, outside] : {std::pair{0.0, -5.0}, std::pair{360.0, 365.0}}) {
        expected.push_back(Segment({80, outside, 0}, {80, outside, 10}));  // the post
        expected.push_back(Segment({80, outside, 10}, {80, endLine, 10})); // the arm
        expected.push_back(Segment({70, endLine, 10}, {90, endLine, 10})); // the crossbar
        expected.push_back(Segment({70, endLine, 10}, {70, endLine, 28})); // the uprights
        expected.push_back(Segment({90, endLine, 10}, {90, endLine, 28}));
    }
    EXPECT_EQ(SortedSegments(Field().StrokesIn(clGray)), Sorted(expected));
    // Sorting hides the order, so the last point is checked apart: the far post comes last and
    // ends at the top of its upright at x = 90.
    EXPECT_EQ(PointOf(Field().LastPoint), (Point3{90, 360, 28}));
}

struct Letter {
    double Left, Right, Lowest, Highest;
    std::size_t Strokes;
};

// Strokes whose x ranges overlap belong to one letter; letters stand apart along x.
std::vector<Letter> LettersOf(std::vector<Stroke> strokes)
{
    const auto left = [](const Stroke& s) { return std::min(s.From.X, s.To.X); };
    // Once sorted by left edge, a stroke can only join the latest letter or open a new one, so one
    // pass is enough. The ranges 0..4, 2..6 and 8..9 give two letters, 0..6 and 8..9; a stroke
    // that starts exactly at the right edge still joins.
    std::sort(strokes.begin(), strokes.end(),
              [&](const Stroke& a, const Stroke& b) { return left(a) < left(b); });
    std::vector<Letter> letters;
    for (const Stroke& s : strokes) {
        const Letter l{left(s), std::max(s.From.X, s.To.X), std::min(s.From.Y, s.To.Y),
                       std::max(s.From.Y, s.To.Y), 1};
        if (letters.empty() || l.Left > letters.back().Right) {
            letters.push_back(l);
            continue;
        }
        Letter& last = letters.back();
        // A stroke sorted later may end earlier, so the larger right edge is kept: 0..6 followed
        // by 2..3 must stay 0..6.
        last = {last.Left, std::max(last.Right, l.Right), std::min(last.Lowest, l.Lowest),
                std::max(last.Highest, l.Highest), last.Strokes + 1};
    }
    return letters;
}

TEST(DrawFootballField, WritesAWordOfBlockCapitalsTwentyUnitsTallInEachEndZone)
{
    FigureRecording letters;
    for (const Stroke& s : Field().StrokesIn(clPurple))
        if (InEndZone(s))
            letters.Strokes.push_back(s);
    ASSERT_EQ(letters.Strokes.size(), 46u);
    EXPECT_EQ(letters.Polylines().size(), 23u) << "pen jumps";

    std::vector<Stroke> nearZone, farZone;
    for (const Stroke& s : letters.Strokes)
        (s.From.Y <= 30 ? nearZone : farZone).push_back(s);

    const std::vector<Letter> nearWord = LettersOf(nearZone);
    EXPECT_EQ(nearWord.size(), 8u);
    for (const Letter& l : nearWord) {
        // Both words have their feet towards the middle of the field. In the near zone the top
        // therefore has the smaller y, 5, and in the far zone the larger one, 355.
        EXPECT_EQ(l.Lowest, 5) << "top of the letter at x = " << l.Left;
        EXPECT_EQ(l.Highest, 25) << "foot of the letter at x = " << l.Left;
    }

    const std::vector<Letter> farWord = LettersOf(farZone);
    ASSERT_EQ(farWord.size(), 7u);
    for (std::size_t k = 0; k < farWord.size(); ++k) {
        const Letter& l = farWord[k];
        // The second group is one level stroke halfway between the feet at 335 and the tops at
        // 355, so the full height cannot be asked of it.
        if (k == 1) {
            EXPECT_TRUE(l.Strokes == 1 && l.Lowest == 345 && l.Highest == 345) << "the hyphen";
            continue;
        }
        EXPECT_EQ(l.Lowest, 335) << "foot of the letter at x = " << l.Left;
        EXPECT_EQ(l.Highest, 355) << "top of the letter at x = " << l.Left;
    }
    EXPECT_TRUE(nearWord.front().Left >= 0 && nearWord.back().Right <= 160);
    EXPECT_TRUE(farWord.front().Left >= 0 && farWord.back().Right <= 160);
}

// A digit as its viewer sees it, in a unit cell: u from left to right, v from foot to head.
struct GlyphStroke {
    double U0, V0, U1, V1;
};

// A side that runs the whole height is one stroke and not two halves, since segments are compared
// and not the look of the digit. The tens digits run from 1 to 5, so 0 to 5 are enough.
std::vector<GlyphStroke> Glyph(int digit)
{
    const GlyphStroke top{0, 1, 1, 1}, middle{0, 0.5, 1, 0.5}, bottom{0, 0, 1, 0};
    const GlyphStroke left{0, 0, 0, 1}, right{1, 0, 1, 1};
    const GlyphStroke upperLeft{0, 0.5, 0, 1}, lowerLeft{0, 0, 0, 0.5};
    const GlyphStroke upperRight{1, 0.5, 1, 1}, lowerRight{1, 0, 1, 0.5};
    switch (digit) {
    case 0: return {top, bottom, left, right};
    case 1: return {right};
    case 2: return {top, upperRight, middle, lowerLeft, bottom};
    case 3: return {top, right, middle, bottom};
    case 4: return {upperLeft, middle, right};
    case 5: return {top, upperLeft, middle, lowerRight, bottom};
    default: return {};
    }
}

// Where a viewer beyond a sideline sees a 3-unit cell on the ground: its foot nearest the viewer,
// its head towards the field, its left edge at LeftY and its right edge 3 units to the right.
struct ViewedCell {
    double FootX, HeadwardX; // ±1: towards the field
    double LeftY, RightwardY; // ±1: the viewer's right
};

// This viewer looks towards growing x, so their right hand points to smaller y and the left edge
// of the cell is at yLow + 3.
ViewedCell FromNearSideline(double yLow) { return {10, 1, yLow + 3, -1}; }
ViewedCell FromFarSideline(double yLow) { return {150, -1, yLow, 1}; }

std::vector<Segment> DigitOnGround(int digit, const ViewedCell& cell)
{
    const auto place = [&cell](double u, double v) {
        // In the near cell with yLow = 62, the upper right corner (1, 1) comes to x = 10 + 3 = 13
        // and y = 65 - 3 = 62.
        return Point3{cell.FootX + cell.HeadwardX * 3 * v, cell.LeftY + cell.RightwardY * 3 * u, 0};
    };
    std::vector<Segment> segments;
    for (const GlyphStroke& g : Glyph(digit))
        segments.emplace_back(place(g.U0, g.V0), place(g.U1, g.V1));
    return Sorted(segments);
}

std::vector<Segment> StrokesInBox(const std::vector<Stroke>& strokes, double xLow, double yLow)
{
    const auto inside = [&](const Point3& p) {
        return p.X >= xLow && p.X <= xLow + 3 && p.Y >= yLow && p.Y <= yLow + 3;
    };
    std::vector<Stroke> found;
    for (const Stroke& s : strokes)
        if (inside(s.From) && inside(s.To))
            found.push_back(s);
    return SortedSegments(found);
}

class YardNumbers : public ::testing::TestWithParam<int> {};

// On both sides the tens digit stands to its viewer's left of the line and the zero to the right,
// each 2 units from the line.
TEST_P(YardNumbers, FaceBothSidelinesWithTheTensDigitLeftOfTheLine)
{
    const int line = GetParam();
    // The numbers rise to 50 at y = 180 and fall again beyond it: y = 210 gives (330 - 210) / 3 =
    // 40 and a tens digit of 4.
    const int yards = line <= 180 ? (line - 30) / 3 : (330 - line) / 3;
    const int tens = yards / 10;
    const std::vector<Stroke> marking = Field().StrokesIn(clPurple);

    // For the line at y = 60 the near side has its tens digit at y 62..65 and its zero at y
    // 55..58. The far side has the two swapped, because its viewer faces the other way.
    EXPECT_EQ(StrokesInBox(marking, 10, line + 2), DigitOnGround(tens, FromNearSideline(line + 2)));
    EXPECT_EQ(StrokesInBox(marking, 10, line - 5), DigitOnGround(0, FromNearSideline(line - 5)));
    EXPECT_EQ(StrokesInBox(marking, 147, line - 5), DigitOnGround(tens, FromFarSideline(line - 5)));
    EXPECT_EQ(StrokesInBox(marking, 147, line + 2), DigitOnGround(0, FromFarSideline(line + 2)));
}

INSTANTIATE_TEST_SUITE_P(DrawFootballField, YardNumbers,
                         ::testing::Values(60, 90, 120, 150, 180, 210, 240, 270, 300),
                         [](const ::testing::TestParamInfo<int>& testCase) {
                             return "OnTheLineAtY" + std::to_string(testCase.param);
                         });

TEST(DrawDigit, DrawsEachDigitUprightForAPositiveCellAndTurnedForANegativeOne)
{
    for (int digit = 0; digit <= 5; ++digit) {
        const FigureRecording upright = RecordFigure(
            [digit](TPantoGraph& p) { football_field::DrawDigit(p, digit, 10, 40, 3); });
        const FigureRecording turned = RecordFigure(
            [digit](TPantoGraph& p) { football_field::DrawDigit(p, digit, 150, 40, -3); });

        // A negative size makes the cell reach from its corner towards smaller x and y: from (150,
        // 40) with -3 it covers x 147..150 and y 37..40, hence the 37 below.
        EXPECT_EQ(SortedSegments(upright.Strokes), DigitOnGround(digit, FromNearSideline(40)))
            << digit;
        EXPECT_EQ(SortedSegments(turned.Strokes), DigitOnGround(digit, FromFarSideline(37)))
            << digit;
    }
}

TEST(DrawDigit, DrawsNothingForADigitOutsideZeroToFiveAndLeavesThePen)
{
    const auto jumpOnly = [](TPantoGraph& p) { p.JumpTo(MakeVector3D(5, 7, 0)); };
    // The same jump without a digit gives the pen state to compare with, so a digit that is not
    // drawn must not even change the pen's settings.
    const FigureRecording before = RecordFigure(jumpOnly);

    for (const int digit : {-1, 6, 7, 9, 10, 50, INT_MIN, INT_MAX}) {
        const FigureRecording after = RecordFigure([&](TPantoGraph& p) {
            jumpOnly(p);
            football_field::DrawDigit(p, digit, 10, 40, 3);
        });
        EXPECT_TRUE(after.Strokes.empty()) << digit;
        EXPECT_EQ(PointOf(after.LastPoint), (Point3{5, 7, 0})) << digit;
        EXPECT_EQ(after.Pen, before.Pen) << digit;
    }
}

} // namespace
} // namespace vexilo

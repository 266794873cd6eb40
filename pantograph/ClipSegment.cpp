#include "GraphicsPrimitivesLibrary.h"

#include "Exceptions.h"

#include <cstdint>

namespace vexilo {

namespace {

// Cohen-Sutherland on the pyramid does not always settle: an end behind the eye that lies
// between the planes x = -z and x = z is coded left only, and the line's crossings with the two
// planes can then take turns for ever. A segment still unsettled after this many moves is dropped.
constexpr int MaxClipRounds = 16;

} // namespace

// Cohen-Sutherland: A is moved until its code is 0 before B is moved at all, one bit per round,
// and the crossing is always computed from A towards B with the formulas of A's size. A zero
// denominator only arises for a segment wholly outside the pyramid.
void TPantoGraph::ClipSegment(THVector& A, THVector& B, bool& Visible,
                              TSegmentTracer* Reports) const
{
    std::uint8_t codeA = RegionCode(A);
    std::uint8_t codeB = RegionCode(B);
    if (Reports != nullptr)
        Reports->ClipCodes(codeA, codeB);
    Visible = (codeA & codeB) == 0;
    TClipOutcome outcome = Visible ? TClipOutcome::Inside : TClipOutcome::Outside;

    for (int round = 0; Visible && (codeA | codeB) != 0; ++round) {
        if (round == MaxClipRounds) {
            Visible = false;
            outcome = TClipOutcome::RoundLimit;
            break;
        }
        const bool moveA = codeA != 0;
        const std::uint8_t code = moveA ? codeA : codeB;
        const std::uint8_t bit = (code & 8) ? 8 : (code & 4) ? 4 : (code & 2) ? 2 : 1;

        const double ax = A.Elements[0], ay = A.Elements[1];
        const double bx = B.Elements[0], by = B.Elements[1];
        THVector& moved = moveA ? A : B;
        if (A.Size == 4) {
            // An end behind the eye is coded on one side only, so the end that stays may lie
            // beyond x = z (or y = z) too: the whole segment is then outside. Moving onto the
            // plane would instead return a lone point that is not on the segment at all.
            const THVector& staying = moveA ? B : A;
            if (staying.Size == 4 &&
                ((bit == 4 && staying.Elements[0] > staying.Elements[2]) ||
                 (bit == 1 && staying.Elements[1] > staying.Elements[2]))) {
                Visible = false;
                outcome = TClipOutcome::BehindEye;
                break;
            }
            const double az = A.Elements[2];
            const double dz = B.Elements[2] - az;
            double numerator, denominator;
            switch (bit) {
            case 8: numerator = az + ax; denominator = (ax - bx) - dz; break;
            case 4: numerator = az - ax; denominator = (bx - ax) - dz; break;
            case 2: numerator = az + ay; denominator = (ay - by) - dz; break;
            default: numerator = az - ay; denominator = (by - ay) - dz; break;
            }
            if (CheckFinite(denominator) == 0.0) {
                Visible = false;
                outcome = TClipOutcome::ZeroDenominator;
                break;
            }
            const double t = CheckFinite(numerator / denominator);
            const double zi = CheckFinite(dz * t + az);
            double x, y;
            switch (bit) {
            case 8: x = -zi; y = CheckFinite((by - ay) * t + ay); break;
            case 4: x = zi; y = CheckFinite((by - ay) * t + ay); break;
            case 2: x = CheckFinite((bx - ax) * t + ax); y = -zi; break;
            default: x = CheckFinite((bx - ax) * t + ax); y = zi; break;
            }
            moved = MakeVector3D(x, y, zi);
        } else {
            const double dx = CheckFinite(bx - ax);
            const double dy = CheckFinite(by - ay);
            // Only a 3D end coded against the pyramid can lie level with a 2D base point.
            const double across = (bit & 12) ? dx : dy;
            if (across == 0.0) {
                Visible = false;
                outcome = TClipOutcome::ZeroDenominator;
                break;
            }
            switch (bit) {
            case 8: moved = MakeVector2D(WindowXMin, CheckFinite((WindowXMin - ax) * dy / dx + ay)); break;
            case 4: moved = MakeVector2D(WindowXMax, CheckFinite((WindowXMax - ax) * dy / dx + ay)); break;
            case 2: moved = MakeVector2D(CheckFinite((WindowYMin - ay) * dx / dy + ax), WindowYMin); break;
            default: moved = MakeVector2D(CheckFinite((WindowYMax - ay) * dx / dy + ax), WindowYMax); break;
            }
        }
        const std::uint8_t movedCode = RegionCode(moved);
        (moveA ? codeA : codeB) = movedCode;
        Visible = (codeA & codeB) == 0;
        outcome = Visible ? TClipOutcome::Clipped : TClipOutcome::Outside;
        if (Reports != nullptr)
            Reports->ClipRound({moveA, bit, moved, movedCode});
    }
    if (Reports != nullptr)
        Reports->ClipOutcome(outcome);
}

} // namespace vexilo

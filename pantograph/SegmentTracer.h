#pragma once

#include "GraphicsMathLibrary.h"

#include <cstdint>

namespace vexilo {

struct TKeptPoint;

// How ClipSegment settled a segment. A segment that the engine finds inside as it stands, or
// draws with clipping off, never reaches ClipSegment: a trace leaves it inside with codes 0.
enum class TClipOutcome : std::uint8_t {
    Inside,          // both ends coded 0 from the start: no round
    Clipped,         // both ends coded 0 after one round or more
    Outside,         // the two ends' codes share a side
    BehindEye,       // an end behind the eye, coded on one side, while the other end lies
                     // beyond the opposite plane: no crossing on the segment
    RoundLimit,      // still unsettled after the rounds' limit, dropped
    ZeroDenominator, // the line runs along the plane it should cross, dropped
};

// One round of clipping: one end moved onto one side.
struct TClipRound {
    bool MovedStart;   // the segment's start (A); else its end (B)
    std::uint8_t Side; // 8 left, 4 right, 2 below, 1 above
    THVector Point;    // where the end landed
    std::uint8_t Code; // the landed end's new region code
};

// A line handed to the canvas: its ends on the screen, in the world window's units, and its
// ends in canvas pixels, rows counted downward from the top as DrawLine receives them.
struct TDrawnLine {
    double U0, V0, U1, V1;
    std::int32_t X0, Y0, X1, Y1;
};

// Told of every segment that DrawTo is given, after the stored transform and before clipping:
// a second view of the same figure can then be drawn from the very points the engine used.
// The other calls, told only to a pantograph that also draws what it traces, follow one
// segment through the engine with the engine's own numbers; by default they are ignored.
class TSegmentTracer {
public:
    virtual ~TSegmentTracer() = default;
    // A jump or a line is given a point: World is it after relative mode and the coordinate
    // conversion, before the transform. Kept is the record the step fills, or null; a later
    // step to that record is told by KeptPointGiven.
    virtual void PointGiven(const THVector& /*World*/, const TKeptPoint* /*Kept*/) {}
    virtual void KeptPointGiven(const TKeptPoint& /*Kept*/) {}
    virtual void Segment(const THVector& From, const THVector& To) = 0;
    // ClipSegment's codes of the two ends as it starts, each round, and how it settled.
    virtual void ClipCodes(std::uint8_t /*CodeA*/, std::uint8_t /*CodeB*/) {}
    virtual void ClipRound(const TClipRound& /*Round*/) {}
    virtual void ClipOutcome(TClipOutcome /*Outcome*/) {}
    // What of the segment reached the canvas; not told for a segment that clipping dropped.
    virtual void Drawn(const TDrawnLine& /*Line*/) {}
};

} // namespace vexilo

#pragma once

#include "GraphicsPrimitivesLibrary.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace vexilo {

// One segment's way through the pipeline, as the engine drew it. A world end of size 0 is one
// the tracer was never told: a kept point filled before it began, or the window's corner where
// a pantograph's pen starts.
struct TSegmentTrace {
    int Segment = 0;                   // its DrawTo's place in the drawing order, from 1
    THVector WorldFrom{}, WorldTo{};   // after relative mode and conversion, before the transform
    THVector EyeFrom{}, EyeTo{};       // after the loaded matrix
    std::uint8_t CodeFrom = 0, CodeTo = 0; // 8 left, 4 right, 2 below, 1 above
    std::vector<TClipRound> Rounds;
    TClipOutcome Outcome = TClipOutcome::Inside;
    std::optional<TDrawnLine> Line; // none when clipping dropped the segment

    bool Drawn() const { return Line.has_value(); }
};

// Collects the trace of one segment of what a pantograph draws, or of every segment, while it
// draws. Set it with TraceSegments(&recorder, true) so that the segments are drawn as ever.
class TSegmentRecorder : public TSegmentTracer {
public:
    static constexpr int EverySegment = 0;
    explicit TSegmentRecorder(int segment = EverySegment) : Wanted(segment) {}

    // The DrawTo calls told so far, kept or not.
    int SegmentCount() const { return Count; }
    const std::vector<TSegmentTrace>& Traces() const { return Recorded; }

    void PointGiven(const THVector& World, const TKeptPoint* Kept) override;
    void KeptPointGiven(const TKeptPoint& Kept) override;
    void Segment(const THVector& From, const THVector& To) override;
    void ClipCodes(std::uint8_t CodeA, std::uint8_t CodeB) override;
    void ClipRound(const TClipRound& Round) override;
    void ClipOutcome(TClipOutcome Outcome) override;
    void Drawn(const TDrawnLine& Line) override;

private:
    void NextWorldPoint(const THVector& world);
    // The points after the segment wanted end none of it: the rest of the drawing is only
    // counted, and the world points of a long figure are not kept for nothing.
    bool WantedIsBehind() const { return Wanted != EverySegment && Count >= Wanted; }
    TSegmentTrace* Current() { return Recording ? &Recorded.back() : nullptr; }

    int Wanted;
    int Count = 0;
    bool Recording = false;
    THVector PreviousWorld{}, LastWorld{};
    std::unordered_map<const TKeptPoint*, THVector> KeptWorld;
    std::vector<TSegmentTrace> Recorded;
};

} // namespace vexilo

/*
 * Builds segment traces from the calls a pantograph makes while it steps. A point call first
 * shifts the world points, Segment then counts the line and opens a record if it is wanted, and
 * later clip and line reports fill that newest record.
 */
#include "SegmentTrace.h"

namespace vexilo {

// A segment runs from the point of the step before it to the point of its own step.
void TSegmentRecorder::NextWorldPoint(const THVector& world)
{
    PreviousWorld = LastWorld;
    LastWorld = world;
}

void TSegmentRecorder::PointGiven(const THVector& World, const TKeptPoint* Kept)
{
    // Count does not yet include the line this point may end: with Wanted 3, the third line's
    // point arrives at Count 2 and is taken.
    if (WantedIsBehind())
        return;
    NextWorldPoint(World);
    if (Kept != nullptr)
        KeptWorld[Kept] = World;
}

void TSegmentRecorder::KeptPointGiven(const TKeptPoint& Kept)
{
    if (WantedIsBehind())
        return;
    const auto found = KeptWorld.find(&Kept);
    NextWorldPoint(found != KeptWorld.end() ? found->second : THVector{});
}

void TSegmentRecorder::Segment(const THVector& From, const THVector& To)
{
    ++Count;
    // Set anew for each line, so reports about an unwanted one find Current null and cannot
    // overwrite an earlier trace.
    Recording = Wanted == EverySegment || Wanted == Count;
    if (!Recording)
        return;
    TSegmentTrace trace;
    trace.Segment = Count;
    trace.WorldFrom = PreviousWorld;
    trace.WorldTo = LastWorld;
    trace.EyeFrom = From;
    trace.EyeTo = To;
    Recorded.push_back(std::move(trace));
}

void TSegmentRecorder::ClipCodes(std::uint8_t CodeA, std::uint8_t CodeB)
{
    if (TSegmentTrace* trace = Current()) {
        trace->CodeFrom = CodeA;
        trace->CodeTo = CodeB;
    }
}

void TSegmentRecorder::ClipRound(const TClipRound& Round)
{
    if (TSegmentTrace* trace = Current())
        trace->Rounds.push_back(Round);
}

void TSegmentRecorder::ClipOutcome(TClipOutcome Outcome)
{
    if (TSegmentTrace* trace = Current())
        trace->Outcome = Outcome;
}

void TSegmentRecorder::Drawn(const TDrawnLine& Line)
{
    if (TSegmentTrace* trace = Current())
        trace->Line = Line;
}

} // namespace vexilo

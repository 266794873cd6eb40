#pragma once

#include "SegmentTrace.h"

#include <cstddef>

namespace vexilo {

// The stages a traced segment passes, in the pipeline's order: its world ends, the same ends in
// the eye's own frame, in the frame where the view's sides are x = ±z and y = ±z (with their
// region codes), each round of clipping, and, for a segment that is drawn, its ends on the
// screen and its pixels. A learner walks them one at a time.
struct TTraceStage {
    enum TKind { World, Eye, Pyramid, ClipRound, Screen, Pixels };
    TKind Kind = World;
    int Round = -1; // the round of clipping, from 0; -1 for the other kinds
};

inline int TraceStageCount(const TSegmentTrace& trace)
{
    return 3 + static_cast<int>(trace.Rounds.size()) + (trace.Drawn() ? 2 : 0);
}

// Stage index, from 0 to TraceStageCount(trace) - 1.
inline TTraceStage TraceStageAt(const TSegmentTrace& trace, int index)
{
    const int rounds = static_cast<int>(trace.Rounds.size());
    if (index <= 0)
        return {TTraceStage::World, -1};
    if (index == 1)
        return {TTraceStage::Eye, -1};
    if (index == 2)
        return {TTraceStage::Pyramid, -1};
    if (index < 3 + rounds)
        return {TTraceStage::ClipRound, index - 3};
    return {index == 3 + rounds ? TTraceStage::Screen : TTraceStage::Pixels, -1};
}

} // namespace vexilo

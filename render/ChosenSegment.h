#pragma once

#include "SegmentTrace.h"

#include <optional>
#include <string>

namespace vexilo {

// The segment of the main picture that the user follows through the pipeline, the stage of it
// they look at, and what the last redraw found of it.
struct TChosenSegment {
    int Segment = 0;      // from 1 in drawing order; 0 while none is chosen
    int Stage = 0;        // from 0, as TraceStageAt counts
    int SegmentCount = 0; // of the last redraw, those that clipping drops included; 0 if unknown
    std::optional<TSegmentTrace> Trace; // none out of range, or when the redraw failed
    std::string Failure;                // the error of a redraw that failed

    bool IsChosen() const { return Segment > 0; }

    // What a redraw traced of the segment. The stage stays where it was, within the new trace's
    // stages: the same segment of the next animation step is seen at the same stage.
    void Traced(const TSegmentRecorder& recorder);
    // A redraw that failed: nothing of an earlier trace is kept.
    void Failed(std::string failure);
    // Goes to the next (1) or previous (-1) stage, stopping at the first and the last.
    void StepStage(int step);
};

// The segment that stepping by 1 (next) or -1 (previous) goes to: the first or the last of count
// while none is chosen, else the next one, stopping at 1 and at count. An unknown count (0)
// stops only at 1.
int SteppedSegment(int segment, int step, int count);

} // namespace vexilo

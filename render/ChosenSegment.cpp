/*
 * Keeps the stage across redraws, failed ones included, and steps stage and segment numbers
 * without wrapping round.
 */
#include "ChosenSegment.h"

#include "TraceStage.h"

#include <algorithm>
#include <utility>

namespace vexilo {

void TChosenSegment::Traced(const TSegmentRecorder& recorder)
{
    SegmentCount = recorder.SegmentCount();
    Failure.clear();
    if (recorder.Traces().empty()) {
        // Stage is left alone, so a later trace resumes there.
        Trace.reset();
        return;
    }
    Trace = recorder.Traces().front();
    Stage = std::clamp(Stage, 0, TraceStageCount(*Trace) - 1);
}

void TChosenSegment::Failed(std::string failure)
{
    SegmentCount = 0;
    Trace.reset();
    Failure = std::move(failure);
}

void TChosenSegment::StepStage(int step)
{
    if (Trace)
        Stage = std::clamp(Stage + step, 0, TraceStageCount(*Trace) - 1);
}

int SteppedSegment(int segment, int step, int count)
{
    // With none chosen, stepping back gives 8 of 8, but 1 when the count is unknown.
    if (segment <= 0)
        return step > 0 || count <= 0 ? 1 : count;
    const int next = std::max(segment + step, 1);
    return count > 0 ? std::min(next, count) : next;
}

} // namespace vexilo

#pragma once

#include "SegmentTrace.h"

#include <string>
#include <vector>

namespace vexilo {

// One row of a traced segment's table: what a stage shows of the segment's start (A) and end
// (B). A stage may take more than one row: the eye coordinates come with their region codes,
// and a round of clipping with the codes it leaves.
struct TTraceTableRow {
    int Stage; // the stage (see TraceStageAt) the row belongs to
    std::string Step;
    std::string Start;
    std::string End;
};

// The rows of every stage of the trace in the pipeline's order, numbers with the given count of
// decimals. A round names the end it moves and the side, and shows the end it leaves alone as
// unchanged; the codes after a round are those of both ends as clipping then holds them.
std::vector<TTraceTableRow> TraceTableRows(const TSegmentTrace& trace, int decimals);

} // namespace vexilo

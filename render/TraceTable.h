#pragma once

#include "TraceNumbers.h"

#include <string>
#include <vector>

namespace vexilo {

// One row of a traced segment's table: what a stage shows of the segment's start (A) and end
// (B). A stage may take more than one row: the pyramid's frame comes with its region codes, a
// round of clipping with the codes it leaves, the screen with the same point normalised.
struct TTraceTableRow {
    int Stage; // the stage (see TraceStageAt) the row belongs to
    std::string Step;
    std::string Start;
    std::string End;
};

// The rows of every stage of the trace in the pipeline's order, numbers with the given count of
// decimals. A round names the side and where the segment crosses it, and shows the end it leaves
// alone as unchanged; the codes after a round are those of both ends as clipping then
// holds them. An end behind the eye says so beside its code.
std::vector<TTraceTableRow> TraceTableRows(const TTraceNumbers& trace, int decimals);

// What a stage does, in one line, and its formula with this segment's numbers put in: for the
// start (A), or for the end that the stage is about where that is another.
struct TTraceStageNote {
    int Stage;
    std::string Name; // "world", "eye", ..., "round 1", "on the screen", "pixels"
    std::string What;
    std::string Formula; // empty where the stage computes nothing
};

std::vector<TTraceStageNote> TraceStageNotes(const TTraceNumbers& trace, int decimals);
// What the stage does and its formula in one line: "where the ray from the eye meets ...; A: x =
// D·x/z = 30 × 1.3660 / 10.5517 = 3.8838, ÷ 5 = 0.7768".
std::string TraceNoteText(const TTraceStageNote& note);

// How clipping settled the segment and what happened to each end: "clipped, drawn in part: the
// start (A) inside the view, the end (B) moved onto the left side", "outside, nothing drawn:
// both ends behind the eye".
std::string TraceOutcomeText(const TTraceNumbers& trace);

} // namespace vexilo

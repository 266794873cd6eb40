#include "TraceTable.h"

#include "RedrawTrace.h"
#include "TraceStage.h"

namespace vexilo {

std::vector<TTraceTableRow> TraceTableRows(const TSegmentTrace& trace, int decimals)
{
    std::vector<TTraceTableRow> rows;
    std::uint8_t codeFrom = trace.CodeFrom;
    std::uint8_t codeTo = trace.CodeTo;
    const int stages = TraceStageCount(trace);
    for (int stage = 0; stage < stages; ++stage) {
        const TTraceStage at = TraceStageAt(trace, stage);
        switch (at.Kind) {
        case TTraceStage::World:
            rows.push_back({stage, "World", TracePointText(trace.WorldFrom, decimals),
                            TracePointText(trace.WorldTo, decimals)});
            break;
        case TTraceStage::Eye:
            rows.push_back({stage, "Eye", TracePointText(trace.EyeFrom, decimals),
                            TracePointText(trace.EyeTo, decimals)});
            rows.push_back({stage, "Region code", RegionCodeText(codeFrom), RegionCodeText(codeTo)});
            break;
        case TTraceStage::ClipRound: {
            const TClipRound& round = trace.Rounds[static_cast<std::size_t>(at.Round)];
            (round.MovedStart ? codeFrom : codeTo) = round.Code;
            const std::string moved = TracePointText(round.Point, decimals);
            const std::string step = "Round " + std::to_string(at.Round + 1) + ": " +
                                     (round.MovedStart ? "start" : "end") + " onto " +
                                     std::string(ClipSideName(round.Side)) + " side";
            rows.push_back({stage, step, round.MovedStart ? moved : "unchanged",
                            round.MovedStart ? "unchanged" : moved});
            rows.push_back({stage, "Region code", RegionCodeText(codeFrom), RegionCodeText(codeTo)});
            break;
        }
        case TTraceStage::Screen:
            rows.push_back({stage, "Screen", TracePointText(MakeVector2D(trace.Line->U0, trace.Line->V0), decimals),
                            TracePointText(MakeVector2D(trace.Line->U1, trace.Line->V1), decimals)});
            break;
        case TTraceStage::Pixels:
            rows.push_back({stage, "Pixels", TracePixelText(trace.Line->X0, trace.Line->Y0),
                            TracePixelText(trace.Line->X1, trace.Line->Y1)});
            break;
        }
    }
    return rows;
}

} // namespace vexilo

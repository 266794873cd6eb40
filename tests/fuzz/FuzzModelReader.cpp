// Reads any bytes as a model file. The reader must either refuse them with a short message that
// names the file (and the line, where one line is at fault), or give a model whose edges each
// join two distinct vertices that exist, the smaller first, each edge once, in order, and whose
// every vertex lies in the unit cube; such a model must then be drawn at the cube's own view
// without an error, for a fault of the file is never the view's.

#include "FuzzChecks.h"
#include "UserFigures.h"
#include "WireFrame.h"

#include <cstdint>
#include <string>

namespace {

using namespace vexilo;
using fuzzing::Fault;

const std::string FileName = "fuzz.obj";

void CheckRefusal(const std::string& message)
{
    if (!message.starts_with(FileName + ": ") && !message.starts_with(FileName + ", line "))
        Fault("a refusal that does not name the file: " + message);
    // A message quotes a word of the file at most, cut short: never a whole line.
    if (message.size() > 200)
        Fault("a refusal of " + std::to_string(message.size()) + " bytes");
}

void CheckModel(const TWireFrame& frame)
{
    if (frame.Edges.empty() || frame.Edges.size() > MaxWireFrameEdges)
        Fault("a model of " + std::to_string(frame.Edges.size()) + " edges");
    for (std::size_t e = 0; e < frame.Edges.size(); ++e) {
        const TWireFrameEdge& edge = frame.Edges[e];
        if (edge.From >= edge.To || edge.To >= frame.Vertices.size())
            Fault("edge " + std::to_string(e) + " joins " + std::to_string(edge.From) + " and " +
                  std::to_string(edge.To) + " of " + std::to_string(frame.Vertices.size()) +
                  " vertices");
        if (e > 0 && !(frame.Edges[e - 1] < edge))
            Fault("edge " + std::to_string(e) + " out of order or twice");
    }
    for (std::size_t v = 0; v < frame.Vertices.size(); ++v) {
        const TWireFramePoint& p = frame.Vertices[v];
        for (const double c : {p.X, p.Y, p.Z})
            if (!(c >= -1 && c <= 1)) // a NaN fails too
                Fault("vertex " + std::to_string(v) + " outside the unit cube: " + std::to_string(c));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TWireFrame frame;
    try {
        frame = ReadWireFrame(text, FileName);
    } catch (const EWireFrameError& error) {
        CheckRefusal(error.what());
        return 0;
    }
    CheckModel(frame);

    fuzzing::ExpectDrawnAtItsPresets(UserFigure(FileName, std::move(frame)));
    return 0;
}

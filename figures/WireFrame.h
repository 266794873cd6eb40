#pragma once

#include "Colors.h"
#include "Exceptions.h"
#include "GraphicsPrimitivesLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexilo {

// A model file that cannot be drawn. The message names the file, and the line where one line is
// at fault.
class EWireFrameError : public Exception {
    using Exception::Exception;
};

// Beyond these a model is refused before it is built, rather than exhausting memory.
constexpr std::size_t MaxWireFrameEdges = 10'000'000;
constexpr std::size_t MaxWireFrameVertices = 2 * MaxWireFrameEdges;
constexpr std::uintmax_t MaxWireFrameFileBytes = std::uintmax_t{1} << 30;

struct TWireFramePoint {
    double X, Y, Z;
};

// Two vertex indices, the smaller first.
struct TWireFrameEdge {
    std::uint32_t From, To;
    bool operator==(const TWireFrameEdge&) const = default;
    auto operator<=>(const TWireFrameEdge&) const = default;
};

// The edges of a model's faces and lines, each once, over vertices scaled into -1 .. 1: centred
// on the bounding box of the vertices the edges use, its largest half extent onto 1, one scale
// for all three axes so that the model keeps its shape.
struct TWireFrame {
    std::vector<TWireFramePoint> Vertices;
    std::vector<TWireFrameEdge> Edges;
};

// Reads a Wavefront OBJ file: its faces, as their outlines, and its `l` lines, in every group;
// indices counted from 1 or, when negative, back from the last vertex before them. Throws
// EWireFrameError for a file that is missing, unreadable, not text, empty or too large, for a
// line at fault, and for a model without an edge.
TWireFrame LoadWireFrame(const std::string& fileName);

// The same from the text of a file, which fileName only names in the messages.
TWireFrame ReadWireFrame(const std::string& text, const std::string& fileName);

// Throws EWireFrameError, naming fileName, for a file of more bytes than a model may have, before
// its text is read.
void CheckModelFileSize(const std::string& fileName, std::uintmax_t bytes);

void DrawWireFrame(TPantoGraph& pantograph, const TWireFrame& frame, TColor color);

} // namespace vexilo

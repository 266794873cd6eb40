#pragma once

#include "WireFrame.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// What a check of an OBJ text found before the text is handed to the loader, which neither
// reports the line of a fault nor refuses an index beyond the vertices, a missing coordinate
// or a value that is not finite, and which leaves out the `l` lines it streams past.
struct TObjTextScan {
    std::size_t VertexCount = 0;
    // A face's sides and a line's segments, counted before shared edges are merged.
    std::size_t SideCount = 0;
    // The segments of the `l` lines, their indices resolved and counted from 0.
    std::vector<TWireFrameEdge> LineSegments;
};

// Throws EWireFrameError, naming fileName and the line, at the first vertex without three finite
// coordinates and the first face or line corner that is no index of a vertex.
TObjTextScan ScanObjText(std::string_view text, const std::string& fileName);

// The number, from 1, of the line that gives the vertex of index vertexIndex (from 0).
std::size_t LineOfVertex(std::string_view text, std::size_t vertexIndex);

} // namespace vexilo

#pragma once

#include "WireFrame.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// What one pass over an OBJ text finds, beside the loader, which reads the vertices' coordinates
// but neither reports the line of a fault nor refuses an index beyond the vertices, a missing
// coordinate or a value that is not finite, and which leaves out the `l` lines it streams past.
struct TObjTextScan {
    std::size_t VertexCount = 0;
    // Stretches of the text, in order, that hold all its vertex lines and little else, for the
    // loader to read the coordinates from without wading through the faces.
    std::vector<std::string_view> VertexStretches;
    // The vertex lines that go on in the lines after them, each joined into one line: the
    // stretches that hold them point here, where a line stays put however many are added.
    std::deque<std::string> JoinedVertexLines;
    // The sides of the faces and the segments of the lines, each as an edge, indices resolved and
    // counted from 0, as often as the text gives them; a side from a vertex to itself is left out.
    std::vector<TWireFrameEdge> Edges;
};

// Throws EWireFrameError, naming fileName, for a text that is not text, is empty or is too large,
// and, naming the line, at the first vertex without three finite coordinates and the first face
// or line corner that is no index of a vertex.
TObjTextScan ScanObjText(std::string_view text, const std::string& fileName);

// The number, from 1, of the line that gives the vertex of index vertexIndex (from 0).
std::size_t LineOfVertex(std::string_view text, std::size_t vertexIndex);

} // namespace vexilo

// A model of the user's own, opened in the page: its file's name and bytes written in by the
// page, read with the desktop's reader, or read by a worker and written in whole.

#include "PageState.h"
#include "UserFigures.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

using namespace vexilo;
using namespace vexilo::page;

#ifdef VEXILO_READS_MODELS
namespace {

std::string ModelName, ModelText, ModelFailure;
std::uintmax_t ModelBytes = 0; // the file's size
// A model read and not yet a figure: read here, or written here by the page from what its
// reader in a worker read.
TWireFrame ModelFrame;

// While a model is read its text, the reader's lists and the model itself are all held at
// once, about three and a half times the text; the page's memory ends at 2 GiB.
constexpr std::uintmax_t MaxPageModelBytes = std::uintmax_t{512} << 20;

std::string Mebibytes(std::uintmax_t bytes)
{
    return std::to_string((bytes + (std::uintmax_t{1} << 20) - 1) >> 20) + " MiB";
}

// Whatever step of the opening runs out of memory, the user is told which file and why.
template <typename Step>
bool ModelStep(Step step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        ModelFailure = ModelName + ": the page's memory ran out while it was read (" +
                       Mebibytes(ModelBytes) + ")";
    } catch (const std::exception& error) {
        ModelFailure = error.what();
    }
    ModelText = std::string();
    ModelFrame = TWireFrame();
    return false;
}

} // namespace

extern "C" {

// Where the page writes a model file's name, and then its bytes, for vexilo_read_wire_frame to
// read. A file larger than the page can hold is refused before it is read, with its size: the
// place of its bytes is then null, as it is for one that memory cannot hold, and
// vexilo_model_failure() says why.
EMSCRIPTEN_KEEPALIVE char* vexilo_model_name(int bytes)
{
    ModelName.assign(std::size_t(std::max(bytes, 0)), '\0');
    return ModelName.data();
}

EMSCRIPTEN_KEEPALIVE int vexilo_check_model_size(double bytes)
{
    ModelFailure.clear();
    ModelBytes = static_cast<std::uintmax_t>(std::clamp(bytes, 0.0, 1e18));
    if (ModelBytes <= MaxPageModelBytes)
        return 0;
    ModelFailure = ModelName + ": " + Mebibytes(ModelBytes) + " is more than the page can hold (" +
                   Mebibytes(MaxPageModelBytes) + "); the desktop program opens models up to " +
                   Mebibytes(MaxWireFrameFileBytes);
    return -1;
}

EMSCRIPTEN_KEEPALIVE char* vexilo_model_text(double bytes)
{
    ModelText = std::string();
    ModelFrame = TWireFrame();
    if (vexilo_check_model_size(bytes) != 0)
        return nullptr;
    return ModelStep([bytes] { ModelText.resize(static_cast<std::size_t>(bytes)); })
               ? ModelText.data()
               : nullptr;
}

// Reads the model written there with the desktop's reader, into the model that is not yet a
// figure; 0, or -1 with vexilo_model_failure() saying why.
EMSCRIPTEN_KEEPALIVE int vexilo_read_wire_frame()
{
    const bool read = ModelStep([] {
        if (!ModelFailure.empty())
            throw EWireFrameError(ModelFailure);
        ModelFrame = ReadWireFrame(ModelText, ModelName);
    });
    ModelText = std::string();
    return read ? 0 : -1;
}

// The model read: its vertices (x, y, z as doubles) and its edges (two 32-bit vertex indices),
// their counts (which 0 and 1), and room for as many as a reader elsewhere read, to be written
// there; 0, or -1 with vexilo_model_failure() saying why.
EMSCRIPTEN_KEEPALIVE double vexilo_wire_frame_count(int which)
{
    return static_cast<double>(which == 0 ? ModelFrame.Vertices.size() : ModelFrame.Edges.size());
}
EMSCRIPTEN_KEEPALIVE TWireFramePoint* vexilo_wire_frame_vertices() { return ModelFrame.Vertices.data(); }
EMSCRIPTEN_KEEPALIVE TWireFrameEdge* vexilo_wire_frame_edges() { return ModelFrame.Edges.data(); }

EMSCRIPTEN_KEEPALIVE int vexilo_wire_frame_room(double vertices, double edges)
{
    ModelFailure.clear();
    return ModelStep([vertices, edges] {
               if (!(vertices >= 0 && vertices <= double(MaxWireFrameVertices) && edges >= 0 &&
                     edges <= double(MaxWireFrameEdges)))
                   throw EWireFrameError(ModelName + ": too large to hold");
               ModelFrame.Vertices.resize(static_cast<std::size_t>(vertices));
               ModelFrame.Edges.resize(static_cast<std::size_t>(edges));
           })
               ? 0
               : -1;
}

// Makes the model read a figure under the file's name, as the window does: after the five, or,
// for a name in the list already, in its place, read again. Returns the figure's index, or -1
// with vexilo_model_failure() saying why, the list as it was. A model written by the page is
// checked first, for a drawing of it reads every vertex that an edge names.
EMSCRIPTEN_KEEPALIVE int vexilo_add_wire_frame()
{
    int index = -1;
    ModelStep([&index] {
        const auto vertexCount = ModelFrame.Vertices.size();
        const bool whole =
            !ModelFrame.Edges.empty() &&
            std::all_of(ModelFrame.Edges.begin(), ModelFrame.Edges.end(),
                        [vertexCount](const TWireFrameEdge& e) {
                            return e.From < vertexCount && e.To < vertexCount;
                        }) &&
            std::all_of(ModelFrame.Vertices.begin(), ModelFrame.Vertices.end(),
                        [](const TWireFramePoint& p) {
                            return std::abs(p.X) <= 1 && std::abs(p.Y) <= 1 && std::abs(p.Z) <= 1;
                        });
        if (!whole)
            throw EWireFrameError(ModelName + ": cannot be read as a model");
        index = Listed(UserFigure(ModelName, std::move(ModelFrame)));
    });
    ModelFrame = TWireFrame();
    return index;
}

// Reads the model written there and makes it a figure, in one call.
EMSCRIPTEN_KEEPALIVE int vexilo_open_wire_frame()
{
    return vexilo_read_wire_frame() == 0 ? vexilo_add_wire_frame() : -1;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_model_failure() { return ModelFailure.c_str(); }

} // extern "C"
#endif

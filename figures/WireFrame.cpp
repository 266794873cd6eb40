#include "WireFrame.h"

#include "ObjTextScan.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <streambuf>

namespace vexilo {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& fault)
{
    throw EWireFrameError(fileName + ": " + fault);
}

std::string ReadModelFile(const std::string& fileName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(fileName, error);
    if (!fs::exists(status))
        Fail(fileName, "no such file");
    if (fs::is_directory(status))
        Fail(fileName, "a folder, not a file");
    if (!fs::is_regular_file(status))
        Fail(fileName, "cannot be read: not a plain file");
    const std::uintmax_t size = fs::file_size(fileName, error);
    if (error)
        Fail(fileName, "cannot be read");
    if (size > MaxWireFrameFileBytes)
        Fail(fileName, "too large to hold (more than " +
                           std::to_string(MaxWireFrameFileBytes >> 20) + " MiB)");

    std::ifstream in(fileName, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size)))
        Fail(fileName, "cannot be read");
    return text;
}

// Control characters other than the white space of text mark a file that is no OBJ text: an
// image, an archive, a model in a binary format.
bool IsText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
               byte != '\r';
    });
}

bool IsBlankText(const std::string& text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// Lets the loader read the text where it lies, without a copy; it only ever reads.
class TTextBuffer : public std::streambuf {
public:
    explicit TTextBuffer(const std::string& text)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

TWireFrameEdge EdgeOf(std::uint32_t a, std::uint32_t b)
{
    return a < b ? TWireFrameEdge{a, b} : TWireFrameEdge{b, a};
}

// What the loader streams: every vertex, and every face as the sides of its outline.
struct TModelCollector {
    std::vector<TWireFramePoint> Vertices;
    std::vector<TWireFrameEdge> Sides;
    std::vector<std::uint32_t> Corners;
    bool IndexFault = false;

    static void AddVertex(void* self, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z,
                          tinyobj::real_t)
    {
        static_cast<TModelCollector*>(self)->Vertices.push_back({x, y, z});
    }

    static void AddFace(void* self, tinyobj::index_t* indices, int count)
    {
        static_cast<TModelCollector*>(self)->AddFace(indices, count);
    }

    void AddFace(const tinyobj::index_t* indices, int count)
    {
        // The indices come as written; a negative one counts back from the vertices read so far.
        Corners.clear();
        const auto before = static_cast<long long>(Vertices.size());
        for (int k = 0; k < count; ++k) {
            const long long written = indices[k].vertex_index;
            const long long vertex = written > 0 ? written - 1 : before + written;
            if (written == 0 || vertex < 0) {
                IndexFault = true;
                return;
            }
            Corners.push_back(static_cast<std::uint32_t>(vertex));
        }
        for (std::size_t k = 0; k < Corners.size(); ++k) {
            const std::uint32_t a = Corners[k];
            const std::uint32_t b = Corners[(k + 1) % Corners.size()];
            if (a != b)
                Sides.push_back(EdgeOf(a, b));
        }
    }
};

// Sorted as one 64-bit key an edge, which is quicker than comparing the two halves; each edge
// then stays once.
void SortAndMerge(std::vector<TWireFrameEdge>& edges)
{
    std::vector<std::uint64_t> keys(edges.size());
    std::transform(edges.begin(), edges.end(), keys.begin(), [](const TWireFrameEdge& e) {
        return std::uint64_t{e.From} << 32 | e.To;
    });
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    edges.resize(keys.size());
    edges.shrink_to_fit();
    std::transform(keys.begin(), keys.end(), edges.begin(), [](std::uint64_t key) {
        return TWireFrameEdge{static_cast<std::uint32_t>(key >> 32),
                              static_cast<std::uint32_t>(key)};
    });
}

// Centred on the box of the vertices the edges use, the largest half extent onto 1. The centre
// and the half extents are halved before they are combined, so that no sum overflows.
void ScaleIntoUnitCube(TWireFrame& frame)
{
    double low[3], high[3];
    std::fill(std::begin(low), std::end(low), std::numeric_limits<double>::infinity());
    std::fill(std::begin(high), std::end(high), -std::numeric_limits<double>::infinity());
    const auto include = [&](const TWireFramePoint& p) {
        const double c[3] = {p.X, p.Y, p.Z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], c[axis]);
            high[axis] = std::max(high[axis], c[axis]);
        }
    };
    for (const TWireFrameEdge& edge : frame.Edges) {
        include(frame.Vertices[edge.From]);
        include(frame.Vertices[edge.To]);
    }

    double centre[3];
    double halfExtent = 0;
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = low[axis] / 2 + high[axis] / 2;
        halfExtent = std::max(halfExtent, high[axis] / 2 - low[axis] / 2);
    }
    // A model whose edges all shrink to one point sits at the centre.
    const double scale = halfExtent > 0 ? 1 / halfExtent : 0;
    for (TWireFramePoint& p : frame.Vertices) {
        p.X = std::clamp((p.X - centre[0]) * scale, -1.0, 1.0);
        p.Y = std::clamp((p.Y - centre[1]) * scale, -1.0, 1.0);
        p.Z = std::clamp((p.Z - centre[2]) * scale, -1.0, 1.0);
    }
}

} // namespace

TWireFrame ReadWireFrame(const std::string& text, const std::string& fileName)
{
    if (!IsText(text))
        Fail(fileName, "not a text file");
    if (IsBlankText(text))
        Fail(fileName, "empty");

    TObjTextScan scan = ScanObjText(text, fileName);

    TModelCollector collector;
    collector.Vertices.reserve(scan.VertexCount);
    collector.Sides.reserve(scan.SideCount);
    tinyobj::callback_t callbacks;
    callbacks.vertex_cb = &TModelCollector::AddVertex;
    callbacks.index_cb = &TModelCollector::AddFace;
    TTextBuffer buffer(text);
    std::istream in(&buffer);
    std::string warnings, errors;
    const bool loaded =
        tinyobj::LoadObjWithCallback(in, callbacks, &collector, nullptr, &warnings, &errors);
    if (!loaded || collector.IndexFault || collector.Vertices.size() != scan.VertexCount)
        Fail(fileName, "cannot be read as a model" + (errors.empty() ? "" : ": " + errors));

    TWireFrame frame;
    frame.Vertices = std::move(collector.Vertices);
    frame.Edges = std::move(collector.Sides);
    for (const TWireFrameEdge& segment : scan.LineSegments)
        if (segment.From != segment.To)
            frame.Edges.push_back(EdgeOf(segment.From, segment.To));
    scan.LineSegments = {};

    SortAndMerge(frame.Edges);
    if (frame.Edges.empty())
        Fail(fileName, "no edge to draw");
    if (frame.Edges.size() > MaxWireFrameEdges)
        Fail(fileName, "too large to hold (more than " + std::to_string(MaxWireFrameEdges) +
                           " edges)");
    if (frame.Edges.back().To >= frame.Vertices.size())
        Fail(fileName, "cannot be read as a model");

    // The loader's own reading of a number may overflow where the check's did not.
    for (std::size_t v = 0; v < frame.Vertices.size(); ++v) {
        const TWireFramePoint& p = frame.Vertices[v];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
            throw EWireFrameError(fileName + ", line " + std::to_string(LineOfVertex(text, v)) +
                                  ": a coordinate that is not finite");
    }

    ScaleIntoUnitCube(frame);
    return frame;
}

TWireFrame LoadWireFrame(const std::string& fileName)
{
    return ReadWireFrame(ReadModelFile(fileName), fileName);
}

namespace {

THVector PointOf(const TWireFrame& frame, std::uint32_t vertex)
{
    const TWireFramePoint& p = frame.Vertices[vertex];
    return MakeVector3D(p.X, p.Y, p.Z);
}

// Beyond this many vertices, keeping each one would cost more memory than its work is worth.
constexpr std::size_t MaxKeptVertices = std::size_t{1} << 20;

} // namespace

// A model comes back to a vertex once for every edge that meets there: the first visit carries it
// through the pipeline and keeps it, later ones jump or draw to what was kept.
void DrawWireFrame(TPantoGraph& pantograph, const TWireFrame& frame, TColor color)
{
    pantograph.SetPenColor(color);
    pantograph.SelectCoordKind(coordCartesian);
    if (frame.Vertices.size() > MaxKeptVertices) {
        for (const TWireFrameEdge& edge : frame.Edges) {
            pantograph.JumpTo(PointOf(frame, edge.From));
            pantograph.DrawTo(PointOf(frame, edge.To));
        }
        return;
    }
    std::vector<TKeptPoint> kept(frame.Vertices.size());
    for (const TWireFrameEdge& edge : frame.Edges) {
        if (TKeptPoint& from = kept[edge.From]; from.Holds())
            pantograph.JumpTo(from);
        else
            pantograph.JumpTo(PointOf(frame, edge.From), from);
        if (TKeptPoint& to = kept[edge.To]; to.Holds())
            pantograph.DrawTo(to);
        else
            pantograph.DrawTo(PointOf(frame, edge.To), to);
    }
}

} // namespace vexilo

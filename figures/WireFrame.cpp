#include "WireFrame.h"

#include "ObjTextScan.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexilo {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& fault)
{
    throw EWireFrameError(fileName + ": " + fault);
}

[[noreturn]] void FailForSystemError(const std::string& fileName, int error)
{
    if (error == ENOENT)
        Fail(fileName, "no such file");
    Fail(fileName, std::string("cannot be read: ") + std::strerror(error));
}

// Opened without waiting, so that a FIFO is refused rather than waited on; the reason for a
// refusal is the system's own, as for a folder that may not be searched.
std::string ReadModelFile(const std::string& fileName)
{
    struct TOpenFile {
        int Fd;
        ~TOpenFile() { close(Fd); }
    };
    const TOpenFile file{open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    const int fd = file.Fd;
    if (fd < 0)
        FailForSystemError(fileName, errno);
    struct stat status {};
    if (fstat(fd, &status) != 0)
        FailForSystemError(fileName, errno);
    if (!S_ISREG(status.st_mode))
        Fail(fileName, S_ISDIR(status.st_mode) ? "a folder, not a file"
                                                 : "cannot be read: not a plain file");
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    CheckModelFileSize(fileName, size);

    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            FailForSystemError(fileName, n < 0 ? errno : EIO); // EIO: it shrank as it was read
        got += static_cast<std::size_t>(n);
    }
    return text;
}

// Lets the loader read the stretches where they lie, one after another, without a copy; it only
// ever reads. Each stretch ends with its last line's end, so that no two lines run together.
class TStretchBuffer : public std::streambuf {
public:
    explicit TStretchBuffer(const std::vector<std::string_view>& stretches) : Stretches(stretches)
    {
    }

protected:
    int_type underflow() override
    {
        if (Next == Stretches.size())
            return traits_type::eof();
        const std::string_view stretch = Stretches[Next++];
        char* begin = const_cast<char*>(stretch.data());
        setg(begin, begin, begin + stretch.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    const std::vector<std::string_view>& Stretches;
    std::size_t Next = 0;
};

// The coordinates are the loader's: its reading of a decimal is not always the nearest double,
// and a reading of our own would move about half of a model's numbers by a bit, and with them
// the odd pixel of its picture.
void AddVertex(void* vertices, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z,
               tinyobj::real_t)
{
    static_cast<std::vector<TWireFramePoint>*>(vertices)->push_back({x, y, z});
}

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
// and the half extents are halved before they are combined, so that no sum overflows; and each
// offset is divided by the half extent, for the reciprocal of a subnormal one is infinite, and an
// offset of 0 times that is no number.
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
    const auto scaled = [halfExtent](double c, double middle) {
        return halfExtent > 0 ? std::clamp((c - middle) / halfExtent, -1.0, 1.0) : 0.0;
    };
    for (TWireFramePoint& p : frame.Vertices)
        p = {scaled(p.X, centre[0]), scaled(p.Y, centre[1]), scaled(p.Z, centre[2])};
}

} // namespace

TWireFrame ReadWireFrame(const std::string& text, const std::string& fileName)
{
    TObjTextScan scan = ScanObjText(text, fileName);

    TWireFrame frame;
    frame.Vertices.reserve(scan.VertexCount);
    tinyobj::callback_t callbacks;
    callbacks.vertex_cb = &AddVertex;
    TStretchBuffer buffer(scan.VertexStretches);
    std::istream in(&buffer);
    std::string warnings, errors;
    const bool loaded =
        tinyobj::LoadObjWithCallback(in, callbacks, &frame.Vertices, nullptr, &warnings, &errors);
    if (!loaded || frame.Vertices.size() != scan.VertexCount)
        Fail(fileName, "cannot be read as a model" + (errors.empty() ? "" : ": " + errors));

    frame.Edges = std::move(scan.Edges);
    SortAndMerge(frame.Edges);
    if (frame.Edges.empty())
        Fail(fileName, "no edge to draw");
    if (frame.Edges.size() > MaxWireFrameEdges)
        Fail(fileName, "too large to hold (more than " + std::to_string(MaxWireFrameEdges) +
                           " edges)");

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

void CheckModelFileSize(const std::string& fileName, std::uintmax_t bytes)
{
    if (bytes > MaxWireFrameFileBytes)
        Fail(fileName, "too large to hold (more than " +
                           std::to_string(MaxWireFrameFileBytes >> 20) + " MiB)");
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

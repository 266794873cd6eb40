#include "ObjTextScan.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vexilo {

namespace {

// Lines end at "\n", "\r\n" or a lone "\r", as the loader splits them, so that line numbers and
// vertex numbers agree with what it reads.
template <typename LineVisitor>
void ForEachLine(std::string_view text, LineVisitor&& visit)
{
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (!visit(++number, text.substr(start, end - start)))
            return;
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

// The next word of s, which loses it and the blanks before it; empty at the end.
std::string_view NextWord(std::string_view& s)
{
    s = TrimLeft(s);
    std::size_t i = 0;
    while (i < s.size() && !IsBlank(s[i]))
        ++i;
    const std::string_view word = s.substr(0, i);
    s.remove_prefix(i);
    return word;
}

enum TObjLineKind : std::uint8_t { lineOther, lineVertex, lineFace, lineSegments };

// The kinds the loader tells apart by a letter and a blank; "vn", "vt" and the rest are other.
TObjLineKind KindOf(std::string_view& line)
{
    line = TrimLeft(line);
    if (line.size() < 2 || !IsBlank(line[1]))
        return lineOther;
    const char letter = line[0];
    line.remove_prefix(2);
    switch (letter) {
    case 'v':
        return lineVertex;
    case 'f':
        return lineFace;
    case 'l':
        return lineSegments;
    default:
        return lineOther;
    }
}

std::string_view WithoutPlus(std::string_view word)
{
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    return word;
}

class TScanner {
public:
    TScanner(const std::string& fileName, std::size_t totalVertices)
        : FileName(fileName), TotalVertices(totalVertices)
    {
    }

    bool Visit(std::size_t number, std::string_view line)
    {
        LineNumber = number;
        switch (KindOf(line)) {
        case lineVertex:
            CheckVertex(line);
            ++Scan.VertexCount;
            break;
        case lineFace:
            Scan.SideCount += CountCorners(line);
            break;
        case lineSegments:
            AddSegments(line);
            break;
        case lineOther:
            break;
        }
        // Refused as soon as the count passes the bound, before the segments use up memory; twice
        // the edges, for in a closed mesh each edge is the side of two faces.
        if (Scan.SideCount > 2 * MaxWireFrameEdges)
            throw EWireFrameError(FileName + ": too large to hold (more than " +
                                  std::to_string(MaxWireFrameEdges) + " edges)");
        return true;
    }

    TObjTextScan Scan;

private:
    [[noreturn]] void Fail(const std::string& fault) const
    {
        throw EWireFrameError(FileName + ", line " + std::to_string(LineNumber) + ": " + fault);
    }

    void CheckVertex(std::string_view rest) const
    {
        for (const char* axis : {"x", "y", "z"}) {
            const std::string_view word = NextWord(rest);
            if (word.empty())
                Fail(std::string("a vertex without its ") + axis + " coordinate");
            const std::string_view digits = WithoutPlus(word);
            double value = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (end != digits.data() + digits.size() ||
                (error != std::errc{} && error != std::errc::result_out_of_range))
                Fail("the coordinate \"" + std::string(word) + "\" is not a number");
            if (!std::isfinite(value) || (error == std::errc::result_out_of_range && !Underflows(digits)))
                Fail("the coordinate \"" + std::string(word) + "\" is not finite");
        }
    }

    // A number too small for a double is 0 to the loader too; only a too large one is a fault.
    static bool Underflows(std::string_view digits)
    {
        const std::size_t e = digits.find_first_of("eE");
        return e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    }

    // The vertex a corner names ("7", "7/2", "7//3", "-1/2/3"), counted from 0.
    std::uint32_t VertexOfCorner(std::string_view corner) const
    {
        const std::string_view index = WithoutPlus(corner.substr(0, corner.find('/')));
        long long value = 0;
        const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
        if (index.empty() || end != index.data() + index.size() ||
            (error != std::errc{} && error != std::errc::result_out_of_range))
            Fail("the corner \"" + std::string(corner) + "\" is not a vertex index");
        const auto before = static_cast<long long>(Scan.VertexCount);
        const auto total = static_cast<long long>(TotalVertices);
        if (error == std::errc::result_out_of_range || value > total)
            Fail("vertex index " + std::string(index) + " is beyond the " +
                 std::to_string(TotalVertices) + " vertices");
        if (value == 0)
            Fail("vertex index 0: indices count from 1");
        if (value < 0 && -value > before)
            Fail("vertex index " + std::string(index) + " reaches back past the " +
                 std::to_string(Scan.VertexCount) + " vertices before it");
        return static_cast<std::uint32_t>(value > 0 ? value - 1 : before + value);
    }

    std::size_t CountCorners(std::string_view rest) const
    {
        std::size_t corners = 0;
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            VertexOfCorner(word);
            ++corners;
        }
        return corners;
    }

    void AddSegments(std::string_view rest)
    {
        bool first = true;
        std::uint32_t previous = 0;
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            const std::uint32_t vertex = VertexOfCorner(word);
            if (!first) {
                Scan.LineSegments.push_back({previous, vertex});
                ++Scan.SideCount;
            }
            previous = vertex;
            first = false;
        }
    }

    const std::string& FileName;
    std::size_t TotalVertices;
    std::size_t LineNumber = 0;
};

std::size_t CountVertexLines(std::string_view text)
{
    std::size_t count = 0;
    ForEachLine(text, [&count](std::size_t, std::string_view line) {
        count += KindOf(line) == lineVertex;
        return true;
    });
    return count;
}

} // namespace

TObjTextScan ScanObjText(std::string_view text, const std::string& fileName)
{
    // Counted first, for a face may name a vertex given further down.
    const std::size_t totalVertices = CountVertexLines(text);
    if (totalVertices > MaxWireFrameVertices)
        throw EWireFrameError(fileName + ": too large to hold (more than " +
                              std::to_string(MaxWireFrameVertices) + " vertices)");

    TScanner scanner(fileName, totalVertices);
    ForEachLine(text, [&scanner](std::size_t number, std::string_view line) {
        return scanner.Visit(number, line);
    });
    return std::move(scanner.Scan);
}

std::size_t LineOfVertex(std::string_view text, std::size_t vertexIndex)
{
    std::size_t found = 0;
    std::size_t seen = 0;
    ForEachLine(text, [&](std::size_t number, std::string_view line) {
        if (KindOf(line) != lineVertex)
            return true;
        if (seen++ < vertexIndex)
            return true;
        found = number;
        return false;
    });
    return found;
}

} // namespace vexilo

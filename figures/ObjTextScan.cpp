#include "ObjTextScan.h"

#include "DoubleFromChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

namespace vexilo {

namespace {

// Lines end at "\n", "\r\n" or a lone "\r", as the loader splits them, so that line numbers and
// vertex numbers agree with what it reads; a line that ends in a backslash goes on in the next
// one, and a UTF-8 byte-order mark before the first line is no part of it. On the way it notes
// control characters other than the white space of text, which mark a file that is no OBJ text:
// an image, an archive, a model in a binary format.
class TObjLines {
public:
    explicit TObjLines(std::string_view text) : Text(text)
    {
        if (Text.starts_with("\xEF\xBB\xBF"))
            Start = 3;
    }

    // The next line, without its end, joined with the lines it goes on in; false after the last.
    bool Next(std::string_view& line)
    {
        if (Start >= Text.size())
            return false;
        FirstLineNumber = LineNumber + 1;
        line = NextPhysical();
        Continued = line.ends_with('\\');
        if (!Continued)
            return true;
        Joined.assign(line.substr(0, line.size() - 1));
        for (std::string_view more; Start < Text.size() && line.ends_with('\\');) {
            line = more = NextPhysical();
            Joined.append(1, ' ').append(more.ends_with('\\') ? more.substr(0, more.size() - 1) : more);
        }
        line = Joined;
        return true;
    }

    // The number, from 1, of the line Next gave last, or of the first of the lines it joined.
    std::size_t Number() const { return FirstLineNumber; }
    // Where the line after it begins, past the end of the one Next gave last.
    const char* NextLineStart() const { return Text.data() + std::min(Start, Text.size()); }
    // Whether the line Next gave last ended in a backslash, and so was joined from several (or
    // from one and the end of the text) and lies in none of them.
    bool WasJoined() const { return Continued; }
    bool HoldsControlCharacter() const { return SawControlCharacter; }

private:
    std::string_view NextPhysical()
    {
        std::size_t end = Start;
        for (; end < Text.size(); ++end) {
            const auto byte = static_cast<unsigned char>(Text[end]);
            if (byte >= 0x20)
                continue;
            if (byte == '\n' || byte == '\r')
                break;
            if (byte != '\t' && byte != '\v' && byte != '\f')
                SawControlCharacter = true;
        }
        const std::string_view line = Text.substr(Start, end - Start);
        ++LineNumber;
        Start = end + 1;
        if (end < Text.size() && Text[end] == '\r' && Start < Text.size() && Text[Start] == '\n')
            ++Start;
        return line;
    }

    std::string_view Text;
    std::size_t Start = 0;
    std::size_t LineNumber = 0;
    std::size_t FirstLineNumber = 0;
    std::string Joined;
    bool Continued = false;
    bool SawControlCharacter = false;
};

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

bool IsVertexLine(std::string_view line)
{
    return KindOf(line) == lineVertex;
}

std::size_t CountVertexLines(TObjLines& lines)
{
    std::size_t count = 0;
    for (std::string_view line; lines.Next(line);)
        count += IsVertexLine(line);
    return count;
}

// A word as a message shows it: a long one cut short, at the start of a character, for a line
// may be as long as the file.
std::string Shown(std::string_view word)
{
    constexpr std::size_t longest = 40;
    if (word.size() <= longest)
        return std::string(word);
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(word.substr(0, cut)) + "...";
}

std::string_view WithoutPlus(std::string_view word)
{
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    return word;
}

class TScanner {
public:
    TScanner(std::string_view text, const std::string& fileName) : Lines(text), FileName(fileName)
    {
    }

    TObjTextScan Run()
    {
        std::exception_ptr lineFault;
        try {
            for (std::string_view line; Lines.Next(line);)
                Visit(line);
        } catch (const EWireFrameError&) {
            // A faulty line is told only when the whole text is not refused for more than that
            // line, so the rest is still read for its characters and its vertices.
            lineFault = std::current_exception();
            Scan.VertexCount += CountVertexLines(Lines);
        }
        if (Lines.HoldsControlCharacter())
            throw EWireFrameError(FileName + ": not a text file");
        if (!SawText)
            throw EWireFrameError(FileName + ": empty");
        if (Scan.VertexCount > MaxWireFrameVertices)
            throw EWireFrameError(FileName + ": too large to hold (more than " +
                                  std::to_string(MaxWireFrameVertices) + " vertices)");
        if (lineFault)
            std::rethrow_exception(lineFault);
        return std::move(Scan);
    }

private:
    void Visit(std::string_view line)
    {
        if (!SawText)
            SawText = line.find_first_not_of(" \t\v\f") != std::string_view::npos;
        const char* start = line.data();
        const std::string_view whole = line;
        switch (KindOf(line)) {
        case lineVertex:
            ++Scan.VertexCount;
            CheckVertex(line);
            if (Lines.WasJoined())
                AddJoinedVertex(whole);
            else
                AddToVertexStretch(start, Lines.NextLineStart());
            break;
        case lineFace:
            AddFace(WithoutComment(line));
            break;
        case lineSegments:
            AddSegments(WithoutComment(line));
            break;
        case lineOther:
            break;
        }
        // The loader reads neither a line joined from several nor a comment after a corner.
        if (Lines.WasJoined() || whole.find('#') != std::string_view::npos)
            StretchEnds = true;
    }

    // Refused as soon as the count passes the bound, within a line, before the edges use up
    // memory; twice the edges, for in a closed mesh each edge is the side of two faces.
    void CountSide()
    {
        if (++SideCount > 2 * MaxWireFrameEdges)
            throw EWireFrameError(FileName + ": too large to hold (more than " +
                                  std::to_string(MaxWireFrameEdges) + " edges)");
    }

    [[noreturn]] void Fail(const std::string& fault) const
    {
        throw EWireFrameError(FileName + ", line " + std::to_string(Lines.Number()) + ": " + fault);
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
                DoubleFromChars(digits.data(), digits.data() + digits.size(), value);
            if (end != digits.data() + digits.size() ||
                (error != std::errc{} && error != std::errc::result_out_of_range))
                Fail("the coordinate \"" + Shown(word) + "\" is not a number");
            if (!std::isfinite(value) || (error == std::errc::result_out_of_range && !Underflows(digits)))
                Fail("the coordinate \"" + Shown(word) + "\" is not finite");
        }
    }

    // A number too small for a double is 0 to the loader too; only a too large one is a fault.
    // Out of range, a number is too small when its first significant digit, moved by the
    // exponent, lies after the point: its magnitude's power of ten is then below 0.
    static bool Underflows(std::string_view digits)
    {
        if (digits.starts_with('-'))
            digits.remove_prefix(1);
        const std::size_t e = digits.find_first_of("eE");
        const std::string_view mantissa = digits.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            const std::string_view power = WithoutPlus(digits.substr(e + 1));
            if (std::from_chars(power.data(), power.data() + power.size(), exponent).ec !=
                std::errc{})
                return power.starts_with('-'); // beyond a long long, only its sign matters
        }
        // A mantissa is at most a file long, far from the bound on the exponent.
        constexpr long long beyondAnyMantissa = 1LL << 40;
        if (exponent > beyondAnyMantissa || exponent < -beyondAnyMantissa)
            return exponent < 0;
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_not_of("0.");
        if (first == std::string_view::npos)
            return true;
        const auto power = first < point ? static_cast<long long>(point - first) - 1
                                         : -static_cast<long long>(first - point);
        return power + exponent < 0;
    }

    static std::string_view WithoutComment(std::string_view rest)
    {
        return rest.substr(0, rest.find('#'));
    }

    // A short gap of other lines is read with the vertices, so that a file where they alternate
    // with faces is not cut into as many stretches as it has vertices.
    void AddToVertexStretch(const char* start, const char* end)
    {
        constexpr std::ptrdiff_t shortGap = 256;
        std::vector<std::string_view>& stretches = Scan.VertexStretches;
        if (stretches.empty() || StretchEnds ||
            start - (stretches.back().data() + stretches.back().size()) >= shortGap)
            stretches.emplace_back(start, 0);
        StretchEnds = false;
        const char* first = stretches.back().data();
        stretches.back() = {first, static_cast<std::size_t>(end - first)};
    }

    // A vertex line that goes on in the next lines is handed to the loader as one line of its own.
    void AddJoinedVertex(std::string_view line)
    {
        Scan.JoinedVertexLines.emplace_back(line).append(1, '\n');
        Scan.VertexStretches.emplace_back(Scan.JoinedVertexLines.back());
        StretchEnds = true;
    }

    // Counted only when a corner names a vertex given further down, which few files do.
    std::size_t TotalVertices()
    {
        if (!Total) {
            TObjLines rest = Lines;
            Total = Scan.VertexCount + CountVertexLines(rest);
        }
        return *Total;
    }

    // The vertex a corner names ("7", "7/2", "7//3", "-1/2/3"), counted from 0.
    std::uint32_t VertexOfCorner(std::string_view corner)
    {
        if (std::count(corner.begin(), corner.end(), '/') > 2)
            Fail("the corner \"" + Shown(corner) + "\" is not a vertex index");
        const std::string_view index = WithoutPlus(corner.substr(0, corner.find('/')));
        long long value = 0;
        const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
        if (index.empty() || end != index.data() + index.size() ||
            (error != std::errc{} && error != std::errc::result_out_of_range))
            Fail("the corner \"" + Shown(corner) + "\" is not a vertex index");
        // Compared as given, never negated: the most negative number has no positive twin.
        const auto before = static_cast<long long>(Scan.VertexCount);
        const bool tooLarge = error == std::errc::result_out_of_range;
        const bool negative = index.starts_with('-');
        if (!negative && (tooLarge || (value > before &&
                                       value > static_cast<long long>(TotalVertices()))))
            Fail("vertex index " + Shown(index) + " is beyond the " +
                 std::to_string(TotalVertices()) + " vertices");
        if (value == 0 && !tooLarge)
            Fail("vertex index " + Shown(index) + ": indices count from 1");
        if (negative && (tooLarge || value < -before))
            Fail("vertex index " + Shown(index) + " reaches back past the " +
                 std::to_string(Scan.VertexCount) + " vertices before it");
        return static_cast<std::uint32_t>(value > 0 ? value - 1 : before + value);
    }

    void AddEdge(std::uint32_t a, std::uint32_t b)
    {
        if (a != b)
            Scan.Edges.push_back(a < b ? TWireFrameEdge{a, b} : TWireFrameEdge{b, a});
    }

    // A face's outline: each corner to the next, and the last back to the first.
    void AddFace(std::string_view rest)
    {
        std::size_t corners = 0;
        std::uint32_t first = 0;
        std::uint32_t previous = 0;
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            const std::uint32_t vertex = VertexOfCorner(word);
            CountSide();
            if (corners++ == 0)
                first = vertex;
            else
                AddEdge(previous, vertex);
            previous = vertex;
        }
        if (corners > 0)
            AddEdge(previous, first);
    }

    // A line's segments: each corner to the next, open at the ends.
    void AddSegments(std::string_view rest)
    {
        bool first = true;
        std::uint32_t previous = 0;
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            const std::uint32_t vertex = VertexOfCorner(word);
            if (!first) {
                CountSide();
                AddEdge(previous, vertex);
            }
            previous = vertex;
            first = false;
        }
    }

    TObjLines Lines;
    const std::string& FileName;
    TObjTextScan Scan;
    bool SawText = false;
    // The next vertex starts a stretch of its own: the loader is not to read what lies between.
    bool StretchEnds = false;
    // A face's sides and a line's segments, counted before shared edges are merged.
    std::size_t SideCount = 0;
    std::optional<std::size_t> Total;
};

} // namespace

TObjTextScan ScanObjText(std::string_view text, const std::string& fileName)
{
    return TScanner(text, fileName).Run();
}

std::size_t LineOfVertex(std::string_view text, std::size_t vertexIndex)
{
    TObjLines lines(text);
    std::size_t seen = 0;
    for (std::string_view line; lines.Next(line);)
        if (IsVertexLine(line) && seen++ == vertexIndex)
            return lines.Number();
    return 0;
}

} // namespace vexilo

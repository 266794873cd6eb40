/*
 * Runs a redraw with a recorder listening in, then turns the recorded segments into text.
 * TraceRedraw hands the recorder to RenderScene and collects what it gathered, whether or not the
 * drawing raised. SegmentTraceText and SegmentTraceJson walk one trace in pipeline order: world
 * ends, eye ends, region codes, clipping rounds, then screen and pixel ends if a line was drawn.
 * Both build on the small formatters here, so side names and outcomes read alike in either form.
 * Nothing is kept between calls.
 */
#include "RedrawTrace.h"

#include "FloatFormat.h"

#include <array>
#include <charconv>

namespace vexilo {

TRedrawTrace TraceRedraw(TCanvas& canvas, int width, int height, const TFigure* figure,
                         const TSceneValues& values, TViewProjection projection, int segment)
{
    // Declared outside the try block so that the segments recorded before an exception can still
    // be read after it.
    TSegmentRecorder recorder(segment);
    TRedrawTrace trace;
    try {
        RenderScene(canvas, width, height, figure, values, projection, &recorder);
    } catch (...) {
        // Whatever was thrown is caught; a caller that ignores Error cannot tell a broken-off
        // redraw from a complete one.
        trace.Error = std::current_exception();
    }
    trace.Segments = recorder.Traces();
    trace.SegmentCount = recorder.SegmentCount();
    return trace;
}

namespace {

// A 3D point shows x, y, z and a 2D point x, y: the homogeneous 1 adds nothing.
int Dimensions(const THVector& v) { return v.Size - 1; }

constexpr int TextDecimals = 4;

// The order here is the order of the names in RegionCodeText: code 6 gives "6 (right, below)".
constexpr std::array<std::uint8_t, 4> Sides{8, 4, 2, 1};

std::string PointText(const THVector& v) { return TracePointText(v, TextDecimals); }

// Why a segment drawn in no part was dropped, in JSON's words; empty for a drawn one.
std::string_view OutcomeReason(TClipOutcome outcome)
{
    switch (outcome) {
    case TClipOutcome::Outside: return "shared side";
    case TClipOutcome::BehindEye: return "behind the eye";
    case TClipOutcome::RoundLimit: return "round limit";
    case TClipOutcome::ZeroDenominator: return "zero denominator";
    // Inside and Clipped land here; the empty text makes SegmentTraceJson leave out the "reason"
    // key.
    default: return "";
    }
}

// The shortest digits that read back as the same double.
std::string JsonNumber(double value)
{
    // The shortest form of a double takes at most 24 characters, so the conversion always fits and
    // its error code needs no check. Unlike printf, to_chars ignores the locale, so the decimal
    // sign stays a point.
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

std::string JsonPoint(const THVector& v)
{
    // A vector of Size 4 gives three numbers and one of Size 3 gives two; a Size below 2 has no
    // coordinate to show and becomes null.
    if (Dimensions(v) < 1)
        return "null";
    std::string json = "[";
    for (int i = 0; i < Dimensions(v); ++i)
        json.append(i == 0 ? "" : ",").append(JsonNumber(v.Elements[i]));
    return json.append("]");
}

std::string JsonPair(const std::string& a, const std::string& b)
{
    // Both arguments must already be JSON; this lets pairs nest, as in [[3,4],[10,4]] for the
    // pixel ends.
    return std::string("[").append(a).append(",").append(b).append("]");
}

std::string JsonString(std::string_view text)
{
    // The text goes in unescaped, so it must hold no quote, backslash or control character; the
    // callers here pass fixed words only.
    return std::string("\"").append(text).append("\"");
}

} // namespace

std::string TracePointText(const THVector& v, int decimals)
{
    if (Dimensions(v) < 1)
        return "unknown";
    std::string text = "(";
    for (int i = 0; i < Dimensions(v); ++i)
        text.append(i == 0 ? "" : ", ").append(FormatFixed(v.Elements[i], decimals));
    return text.append(")");
}

std::string TracePixelText(std::int32_t x, std::int32_t y)
{
    return std::string("(").append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
}

std::string_view ClipSideName(std::uint8_t side)
{
    switch (side) {
    case 8: return "left";
    case 4: return "right";
    case 2: return "below";
    // Everything but 8, 4 and 2 ends up here, so pass a single side bit, not a whole region code.
    default: return "above";
    }
}

std::string RegionCodeText(std::uint8_t code)
{
    std::string names;
    for (const std::uint8_t side : Sides)
        if ((code & side) != 0)
            names.append(names.empty() ? "" : ", ").append(ClipSideName(side));
    // The byte is promoted to int, so it prints as a number and not as a character.
    return std::to_string(code) + " (" + (names.empty() ? "inside" : names) + ")";
}

std::string_view OutcomeText(TClipOutcome outcome)
{
    // With no default label, a compiler can warn when an outcome is added to the enum but not
    // worded here.
    switch (outcome) {
    case TClipOutcome::Inside: return "inside, drawn whole";
    case TClipOutcome::Clipped: return "clipped, drawn in part";
    case TClipOutcome::Outside: return "outside: the ends lie beyond one side, nothing drawn";
    case TClipOutcome::BehindEye:
        return "outside: behind the eye, the other end beyond the side, nothing drawn";
    case TClipOutcome::RoundLimit: return "outside: unsettled at the rounds' limit, dropped";
    case TClipOutcome::ZeroDenominator:
        return "outside: the line runs along the side it should cross (zero denominator), dropped";
    }
    return "";
}

std::string_view OutcomeResult(TClipOutcome outcome)
{
    switch (outcome) {
    case TClipOutcome::Inside: return "inside";
    case TClipOutcome::Clipped: return "clipped";
    // The four ways of being dropped share one word; OutcomeReason tells them apart in the JSON.
    default: return "outside";
    }
}

std::string SegmentTraceText(const TSegmentTrace& trace, int count)
{
    std::string text = "Segment " + std::to_string(trace.Segment) + " of " +
                       std::to_string(count) + ": " + std::string(OutcomeText(trace.Outcome)) +
                       "\n";
    text += "  world   " + PointText(trace.WorldFrom) + " to " + PointText(trace.WorldTo) + "\n";
    text += "  eye     " + PointText(trace.EyeFrom) + " to " + PointText(trace.EyeTo) + "\n";
    text += "  codes   " + RegionCodeText(trace.CodeFrom) + " to " + RegionCodeText(trace.CodeTo) + "\n";
    for (std::size_t i = 0; i < trace.Rounds.size(); ++i) {
        const TClipRound& round = trace.Rounds[i];
        // Rounds are numbered from 1 in the text, while the JSON leaves the number to the array's
        // order.
        text += "  round " + std::to_string(i + 1) + ": the " +
                (round.MovedStart ? "start" : "end") + " moves onto the " +
                std::string(ClipSideName(round.Side)) + " side, to " + PointText(round.Point) +
                ", code " + RegionCodeText(round.Code) + "\n";
    }
    // Without a drawn line the block simply ends after the rounds; the JSON form writes nulls
    // instead.
    if (trace.Line) {
        const TDrawnLine& line = *trace.Line;
        text += "  screen  " + PointText(MakeVector2D(line.U0, line.V0)) + " to " +
                PointText(MakeVector2D(line.U1, line.V1)) + "\n";
        text += "  pixels  " + TracePixelText(line.X0, line.Y0) + " to " +
                TracePixelText(line.X1, line.Y1) + "\n";
    }
    return text;
}

std::string SegmentTraceJson(const TSegmentTrace& trace, int count)
{
    std::string json = "{\"segment\":" + std::to_string(trace.Segment) +
                       ",\"of\":" + std::to_string(count);
    json += ",\"world\":" + JsonPair(JsonPoint(trace.WorldFrom), JsonPoint(trace.WorldTo));
    json += ",\"eye\":" + JsonPair(JsonPoint(trace.EyeFrom), JsonPoint(trace.EyeTo));
    json += ",\"codes\":" +
            JsonPair(std::to_string(trace.CodeFrom), std::to_string(trace.CodeTo));
    json += ",\"rounds\":[";
    for (std::size_t i = 0; i < trace.Rounds.size(); ++i) {
        const TClipRound& round = trace.Rounds[i];
        // The first operand must be a std::string, as two character pointers cannot be added. "A"
        // is the start of the segment and "B" its end, the same choice the readable text spells
        // out.
        json += std::string(i == 0 ? "" : ",") + "{\"end\":" +
                JsonString(round.MovedStart ? "A" : "B") +
                ",\"side\":" + JsonString(ClipSideName(round.Side)) +
                ",\"point\":" + JsonPoint(round.Point) +
                ",\"code\":" + std::to_string(round.Code) + "}";
    }
    json += "],\"result\":" + JsonString(OutcomeResult(trace.Outcome));
    if (const std::string_view reason = OutcomeReason(trace.Outcome); !reason.empty())
        json += ",\"reason\":" + JsonString(reason);
    if (trace.Line) {
        const TDrawnLine& line = *trace.Line;
        json += ",\"screen\":" + JsonPair(JsonPoint(MakeVector2D(line.U0, line.V0)),
                                          JsonPoint(MakeVector2D(line.U1, line.V1)));
        json += ",\"pixels\":" +
                JsonPair(JsonPair(std::to_string(line.X0), std::to_string(line.Y0)),
                         JsonPair(std::to_string(line.X1), std::to_string(line.Y1)));
    } else {
        // The keys stay present for an undrawn segment, so a reader finds "screen" and "pixels" in
        // every object.
        json += ",\"screen\":null,\"pixels\":null";
    }
    return json + "}";
}

} // namespace vexilo

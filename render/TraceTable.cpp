/*
 * Turns the stored numbers of one traced segment into English: table rows, a note per stage and a
 * sentence on the outcome. The rows and notes format through a TWords made for that call, which
 * fixes the decimals, while the outcome is put together from side names alone. Stage indices have
 * to agree with TraceStageAt: 0 to 2 before clipping, then one per round, then two more where
 * Screen holds a value. Results are printed as the trace holds them and are not worked out again,
 * so a formula shows rounded operands beside the trace's own answer.
 */
#include "TraceTable.h"

#include "FloatFormat.h"
#include "RedrawTrace.h"
#include "TraceStage.h"

#include <cmath>
#include <cstddef>

namespace vexilo {

namespace {

// Only the element count is tested, so a known point that lies at the origin still counts as
// known.
bool Known(const THVector& v) { return v.Size != 0; }

// After the world, the eye and the pyramid's frame, as TraceStageAt counts.
constexpr int FirstRound = 3;

// The words and numbers of one trace, at one count of decimals.
class TWords {
public:
    // Keeps a reference to the trace, so the trace has to outlive the object; the functions below
    // make one on the stack and drop it before they return.
    TWords(const TTraceNumbers& trace, int decimals) : Trace(trace), Decimals(decimals) {}

    std::string Number(double value) const { return FormatFixed(value, Decimals); }
    // A number subtracted or multiplied, in brackets where it is negative.
    std::string Term(double value) const
    {
        // The sign is read from the finished text, so the brackets follow what is printed: at one
        // decimal, 3 stays 3.0 and -2.5 becomes (-2.5), which keeps a minus from following another
        // minus.
        const std::string text = Number(value);
        return text.front() == '-' ? "(" + text + ")" : text;
    }
    // The screen's values are whole numbers as the fields hold them.
    static std::string Whole(double value)
    {
        // The bound keeps the cast within long long. An infinity equals its own floor but fails
        // the bound, and a NaN fails the first test, so both go to FormatFixed.
        if (value == std::floor(value) && std::abs(value) < 1e15)
            return std::to_string(static_cast<long long>(value));
        // Four decimals whatever Decimals says, as a static function has no object to ask: a half
        // width of 4.5 reads 4.5000.
        return FormatFixed(value, 4);
    }
    std::string Point(const THVector& v) const { return TracePointText(v, Decimals); }
    std::string Plane(double u, double v) const { return Point(MakeVector2D(u, v)); }

    // "start (A)" or "end (B)".
    static std::string EndName(bool start) { return start ? "start (A)" : "end (B)"; }
    static std::string Letter(bool start) { return start ? "A" : "B"; }

    // The end the formula of a stage is written for: the start, unless only the end is known.
    bool UsesStart(const THVector TTraceEnd::*stage) const
    {
        // The member pointer picks the stage's point in both ends. With neither end known the
        // answer is still the start, so callers must test the chosen point before reading its
        // elements.
        return Known(Trace.From.*stage) || !Known(Trace.To.*stage);
    }

    const TTraceNumbers& Trace;
    int Decimals;
};

// The code is printed even for a point behind the eye; the added words warn that its bits can't be
// read there as sides.
std::string CodeText(std::uint8_t code, bool behindEye)
{
    return RegionCodeText(code) + (behindEye ? ", behind the eye" : "");
}

// A side's plane in the frame where clipping takes place, and how far inside it a point lies.
struct TSideWords {
    // Plane is the wording for perspective and BoxPlane for parallel, where z is 1 and x = z
    // becomes x = 1.
    const char* Plane;
    const char* BoxPlane;
    const char* Inside; // what is 0 on the side, positive inside it
};

// Inside has to stay the same expression that RoundNote evaluates for the side, or the printed
// formula would not match its numbers. The default stands for side 1.
TSideWords SideWords(std::uint8_t side)
{
    switch (side) {
    case 8: return {"x = \u2212z", "x = \u22121", "z + x"};
    case 4: return {"x = z", "x = 1", "z \u2212 x"};
    case 2: return {"y = \u2212z", "y = \u22121", "z + y"};
    default: return {"y = z", "y = 1", "z \u2212 y"};
    }
}

// The sides of a region code's bits: "left side", "left and above sides".
std::string SidesText(int code)
{
    // Bits are taken in the order 8, 4, 2, 1, so code 10 joins the names of 8 and 2 and ends in
    // the plural. Code 0 would give no name at all, so callers pass a code with at least one bit
    // set.
    std::string names;
    int count = 0;
    for (const int side : {8, 4, 2, 1})
        if ((code & side) != 0) {
            names.append(count == 0 ? "" : " and ")
                .append(ClipSideName(static_cast<std::uint8_t>(side)));
            ++count;
        }
    return names + (count == 1 ? " side" : " sides");
}

// The formula stays empty when neither end has an eye point. Where the eye's position is unknown,
// the subtraction is left out and just the resulting point is shown.
TTraceStageNote EyeNote(const TWords& w, int stage)
{
    const TTraceNumbers& t = w.Trace;
    TTraceStageNote note{stage, "eye",
                         "the point in the eye's own frame, in world units: x right, y up, z "
                         "along the line of sight",
                         {}};
    const bool start = w.UsesStart(&TTraceEnd::Eye);
    const TTraceEnd& end = start ? t.From : t.To;
    if (!Known(end.Eye))
        return note;
    const std::string a = TWords::Letter(start);
    note.Formula = Known(t.EyeAt) ? a + " \u2212 E on those axes, the eye E at " + w.Point(t.EyeAt) +
                                        ": " + w.Point(end.Eye)
                                  : a + " on those axes: " + w.Point(end.Eye);
    return note;
}

// Being a std::string, it lets the literals before it be joined with +, which two plain literals
// would not allow.
const std::string CodeBits = "; the region codes name the sides beyond: left 8, right 4, below "
                             "2, above 1";

TTraceStageNote PyramidNote(const TWords& w, int stage)
{
    const TTraceNumbers& t = w.Trace;
    TTraceStageNote note{stage, t.Parallel ? "box's frame" : "pyramid's frame",
                         t.Parallel ? "x and y times 2D/(W\u00b7z0), z0 the origin's depth, and z "
                                      "= 1: the box the view keeps is |x|, |y| \u2264 1" + CodeBits
                                    : "x and y times 2D/W, so that the view's sides are x = "
                                      "\u00b1z, y = \u00b1z" + CodeBits,
                         {}};
    const bool start = w.UsesStart(&TTraceEnd::Pyramid);
    // The end is chosen by its pyramid point, but the formula multiplies the eye's x, so that
    // point must be known too.
    const TTraceEnd& end = start ? t.From : t.To;
    if (!Known(end.Eye))
        return note;
    // With D = 30 and W = 10 the factor is 2 × 30 / 10 = 6, so an x of 1.5 becomes 9; in parallel
    // with z0 = 10 it is 60 / 100 = 0.6, giving 0.9. Only x is written out, as y takes the same
    // factor.
    const std::string factor = t.Parallel ? "2 \u00d7 " + TWords::Whole(t.D) + " / (" +
                                                TWords::Whole(t.W) + " \u00d7 " +
                                                w.Number(t.OriginDepth) + ")"
                                          : "2 \u00d7 " + TWords::Whole(t.D) + " / " +
                                                TWords::Whole(t.W);
    note.Formula = TWords::Letter(start) + ": x = " + (t.Parallel ? "2D/(W\u00b7z0)" : "2D/W") +
                   " \u00b7 x = " + factor + " \u00d7 " + w.Term(end.Eye.Elements[0]) + " = " +
                   w.Number(end.Pyramid.Elements[0]);
    return note;
}

TTraceStageNote RoundNote(const TWords& w, int stage, std::size_t index)
{
    const TTraceNumbers& t = w.Trace;
    const TTraceRound& round = t.Rounds[index];
    const TSideWords side = SideWords(round.Side);
    // Size 4 marks a point in space. Any other size is treated as a flat figure's point, clipped
    // against its world window.
    const bool flat = round.From.Size != 4;
    const std::string name(ClipSideName(round.Side));
    const std::string plane = flat         ? "the world window's " + name + " edge"
                              : t.Parallel ? std::string(side.BoxPlane)
                                           : std::string(side.Plane);
    TTraceStageNote note{stage, "round " + std::to_string(index + 1),
                         "clipping moves the " + TWords::EndName(round.MovedStart) + " onto the " +
                             name + " side, " + plane + ", where the segment crosses it",
                         {}};
    // Must return before the distances below, which read a third element as z. The flat case
    // therefore shows t without its derivation.
    if (flat) {
        note.Formula = "t = " + w.Number(round.T) + ", A + t (B \u2212 A) = " + w.Point(round.Point);
        return note;
    }
    // Zero on the side's plane and negative beyond it: for side 8, x = -3 and z = 2 give -1. In
    // parallel z is 1, so the same expressions measure from the box's sides.
    const auto inside = [&](const THVector& p) {
        const double x = p.Elements[0], y = p.Elements[1], z = p.Elements[2];
        switch (round.Side) {
        case 8: return z + x;
        case 4: return z - x;
        case 2: return z + y;
        default: return z - y;
        }
    };
    // With d(A) = 3 and d(B) = -1, t = 3 / (3 + 1) = 0.75. It is counted from A whichever end
    // moves: with -1 and 3 it is -1 / -4 = 0.25.
    const double a = inside(round.From), b = inside(round.To);
    note.Formula = "t = d(A) / (d(A) \u2212 d(B)), d = " + std::string(side.Inside) + ": " +
                   w.Number(a) + " / (" + w.Number(a) + " \u2212 " + w.Term(b) + ") = " +
                   w.Number(round.T) + "; A + t (B \u2212 A) = " + w.Point(round.Point);
    return note;
}

// Dereferences Screen unchecked, as PixelsNote does, so both may be called only for a trace that
// has one.
TTraceStageNote ScreenNote(const TWords& w, int stage)
{
    const TTraceNumbers& t = w.Trace;
    const std::string screen = "the " + TWords::Whole(t.W) + " \u00d7 " + TWords::Whole(t.W) +
                               " screen at D = " + TWords::Whole(t.D);
    const std::string half = TWords::Whole(t.W / 2);
    const std::string within = ", within \u00b1W/2 = \u00b1" + half + ", then \u00f7 W/2 to \u00b11";
    TTraceStageNote note{stage, "on the screen",
                         t.Parallel ? "along the line of sight onto " + screen +
                                          ", the plane through the origin (depth z0) at the size "
                                          "the perspective shows it" + within
                                    : "where the ray from the eye meets " + screen + within,
                         {}};
    const TTraceScreenEnd& a = (*t.Screen)[0];
    if (!Known(a.Eye))
        return note;
    // Parallel divides by the one depth z0 and perspective by the point's own z. With D = 30, W =
    // 10, x = 1 and a depth of 10, X is 3 and U is 3 / 5 = 0.6.
    note.Formula = std::string("A: x = ") + (t.Parallel ? "D\u00b7x/z0" : "D\u00b7x/z") + " = " +
                   TWords::Whole(t.D) + " \u00d7 " + w.Term(a.Eye.Elements[0]) + " / " +
                   w.Term(t.Parallel ? t.OriginDepth : a.Eye.Elements[2]) + " = " + w.Number(a.X) +
                   ", \u00f7 " + half + " = " + w.Number(a.U);
    return note;
}

TTraceStageNote PixelsNote(const TWords& w, int stage)
{
    const TTraceNumbers& t = w.Trace;
    // The last column is the width less one, so that -1 lands on column 0 and 1 on the last. At
    // width 400, U = 0.5 gives round(0.75 × 399) = 299.
    const std::string across = std::to_string(t.PictureWidth - 1);
    const std::string down = std::to_string(t.PictureHeight - 1);
    const TTraceScreenEnd& a = (*t.Screen)[0];
    return {stage, "pixels",
            "column and row of the " + std::to_string(t.PictureWidth) + " \u00d7 " +
                std::to_string(t.PictureHeight) + " picture, rows counted down from the top",
            "A: column = round((x + 1) / 2 \u00d7 " + across + ") = round((" + w.Number(a.U) +
                " + 1) / 2 \u00d7 " + across + ") = " + std::to_string(a.Column) + ", row = " +
                down + " \u2212 round((" + w.Number(a.V) + " + 1) / 2 \u00d7 " + down + ") = " +
                std::to_string(a.Row)};
}

// The side that the rounds last moved an end onto; 0 where they left it alone.
std::uint8_t LastSide(const TTraceNumbers& t, bool start)
{
    // A later round overwrites an earlier one, so an end moved onto side 8 and then onto side 2
    // gives 2. Zero can mean "not moved" because each side is a nonzero bit.
    std::uint8_t side = 0;
    for (const TTraceRound& round : t.Rounds)
        if (round.MovedStart == start)
            side = round.Side;
    return side;
}

// What happened to an end that is drawn: kept where it was, or moved by the rounds.
std::string DrawnEndText(const TTraceNumbers& t, bool start)
{
    // BehindEye here is the state before clipping, which tells where the end came from; the side
    // is where it finally landed.
    const TTraceEnd& end = start ? t.From : t.To;
    const std::uint8_t side = LastSide(t, start);
    if (side == 0)
        return "inside the view";
    return std::string("moved ") + (end.BehindEye ? "from behind the eye " : "") + "onto the " +
           std::string(ClipSideName(side)) + " side";
}

// Where an end of a dropped segment was left: as it was, or where the rounds moved it.
std::string DroppedEndText(const TTraceNumbers& t, bool start, std::uint8_t code, bool behindEye)
{
    const TTraceEnd& end = start ? t.From : t.To;
    const std::uint8_t side = LastSide(t, start);
    // The code and flag passed in describe the end after the last round. Behind the eye is tested
    // first, since the code is not to be read as sides there.
    const std::string where = behindEye ? "behind the eye"
                              : code == 0 ? "inside the view"
                                          : "beyond the " + SidesText(code);
    if (side == 0)
        return end.BehindEye ? "behind the eye" : where;
    return "moved onto the " + std::string(ClipSideName(side)) + " side, there " + where;
}

} // namespace

// Rows that share a stage carry the same index, so the row's position in the vector is not its
// stage.
std::vector<TTraceTableRow> TraceTableRows(const TTraceNumbers& trace, int decimals)
{
    const TWords w(trace, decimals);
    std::vector<TTraceTableRow> rows;
    rows.push_back({0, "World", w.Point(trace.From.World), w.Point(trace.To.World)});
    rows.push_back({1, "Eye", w.Point(trace.From.Eye), w.Point(trace.To.Eye)});
    rows.push_back({2, trace.Parallel ? "Box's frame" : "Pyramid's frame",
                    w.Point(trace.From.Pyramid), w.Point(trace.To.Pyramid)});
    rows.push_back({2, "Region code", CodeText(trace.From.Code, trace.From.BehindEye),
                    CodeText(trace.To.Code, trace.To.BehindEye)});
    for (std::size_t r = 0; r < trace.Rounds.size(); ++r) {
        const TTraceRound& round = trace.Rounds[r];
        // With two rounds, these take stages 3 and 4, the screen 5 and the pixels 6.
        const int at = FirstRound + static_cast<int>(r);
        const std::string moved = w.Point(round.Point);
        rows.push_back({at,
                        "Round " + std::to_string(r + 1) + ": " +
                            std::string(ClipSideName(round.Side)) + " side, t = " + w.Number(round.T),
                        round.MovedStart ? moved : "unchanged",
                        round.MovedStart ? "unchanged" : moved});
        rows.push_back({at, "Region code", CodeText(round.CodeFrom, round.FromBehindEye),
                        CodeText(round.CodeTo, round.ToBehindEye)});
    }
    // A segment that is not drawn ends with its rounds, and the two screen ends below would not
    // exist.
    if (!trace.Screen)
        return rows;
    const int screen = FirstRound + static_cast<int>(trace.Rounds.size());
    const TTraceScreenEnd& a = (*trace.Screen)[0];
    const TTraceScreenEnd& b = (*trace.Screen)[1];
    rows.push_back({screen, "Screen", w.Plane(a.X, a.Y), w.Plane(b.X, b.Y)});
    rows.push_back({screen, "Normalised", w.Plane(a.U, a.V), w.Plane(b.U, b.V)});
    rows.push_back({screen + 1, "Pixels", TracePixelText(a.Column, a.Row),
                    TracePixelText(b.Column, b.Row)});
    return rows;
}

// Adds exactly one note per stage in ascending order, so a note's position in the vector equals
// its Stage.
std::vector<TTraceStageNote> TraceStageNotes(const TTraceNumbers& trace, int decimals)
{
    const TWords w(trace, decimals);
    std::vector<TTraceStageNote> notes{
        {0, "world", "the figure's own coordinates", {}},
        EyeNote(w, 1),
        PyramidNote(w, 2),
    };
    for (std::size_t r = 0; r < trace.Rounds.size(); ++r)
        notes.push_back(RoundNote(w, FirstRound + static_cast<int>(r), r));
    if (trace.Screen) {
        const int screen = FirstRound + static_cast<int>(trace.Rounds.size());
        notes.push_back(ScreenNote(w, screen));
        notes.push_back(PixelsNote(w, screen + 1));
    }
    return notes;
}

std::string TraceNoteText(const TTraceStageNote& note)
{
    return note.Formula.empty() ? note.What : note.What + "; " + note.Formula;
}

std::string TraceOutcomeText(const TTraceNumbers& trace)
{
    // The shared part is filled only when the two texts differ. Codes 9 and 8 describe different
    // sides, yet 9 & 8 = 8 names the one that both ends lie beyond.
    std::string a, b, shared;
    if (trace.Screen) {
        a = DrawnEndText(trace, true);
        b = DrawnEndText(trace, false);
    } else {
        // The last round holds the final codes and flags of both ends; without rounds the codes
        // from before clipping still stand.
        const bool rounds = !trace.Rounds.empty();
        const std::uint8_t codeFrom = rounds ? trace.Rounds.back().CodeFrom : trace.From.Code;
        const std::uint8_t codeTo = rounds ? trace.Rounds.back().CodeTo : trace.To.Code;
        const bool behindFrom = rounds ? trace.Rounds.back().FromBehindEye : trace.From.BehindEye;
        const bool behindTo = rounds ? trace.Rounds.back().ToBehindEye : trace.To.BehindEye;
        a = DroppedEndText(trace, true, codeFrom, behindFrom);
        b = DroppedEndText(trace, false, codeTo, behindTo);
        // Behind the eye a point's code is no side it lies beyond.
        if (trace.Outcome == TClipOutcome::Outside && !behindFrom && !behindTo && a != b &&
            (codeFrom & codeTo) != 0)
            shared = "; both lie beyond the " + SidesText(codeFrom & codeTo);
    }
    // Equal texts are merged into one phrase, so two ends moved onto the same side are told once.
    const std::string ends = a == b ? "both ends " + a
                                    : "the " + TWords::EndName(true) + " " + a + ", the " +
                                          TWords::EndName(false) + " " + b;
    return std::string(OutcomeText(trace.Outcome)) + ": " + ends + shared;
}

} // namespace vexilo

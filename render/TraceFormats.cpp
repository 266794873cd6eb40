/*
 * Writes traced segments as text, Markdown, CSV or JSON. TraceInFormat walks the segments and
 * hands each to the writer of the chosen format, which returns a finished string. The first three
 * lay out the rows of TraceTableRows and join them to the remarks of TraceStageNotes by stage
 * number, while JSON takes its numbers straight from the trace and only its notes from
 * TraceStageNotes. In every format the start of a segment, A, comes before its end, B.
 */
#include "TraceFormats.h"

#include "ShortestDouble.h"
#include "RedrawTrace.h"
#include "TraceTable.h"

#include <cstddef>
#include <vector>

namespace vexilo {

namespace {

constexpr int Decimals = 4;

// The count is that of the whole redraw, not of the segments being written, so a single picked
// segment can read "Segment 5 of 12".
std::string Heading(const TTraceNumbers& trace, int count)
{
    return "Segment " + std::to_string(trace.Segment) + " of " + std::to_string(count);
}

// ---- Text: each stage's rows, then its note, indented under them.

constexpr std::size_t StepWidth = 17;

std::string TextOf(const TTraceNumbers& trace, int count)
{
    std::string text = Heading(trace, count) + ": " + TraceOutcomeText(trace) + "\n";
    const std::vector<TTraceTableRow> rows = TraceTableRows(trace, Decimals);
    const std::vector<TTraceStageNote> notes = TraceStageNotes(trace, Decimals);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TTraceTableRow& row = rows[r];
        std::string step = row.Step;
        // Pads the step to 17 characters so that the starts line up: a step of 12 gets 5 spaces. A
        // step of 17 or more gets 2 instead, because the unsigned subtraction would otherwise give
        // 0 or wrap round to a huge count.
        step.append(step.size() < StepWidth ? StepWidth - step.size() : 2, ' ');
        text += "  " + step + row.Start + " to " + row.End + "\n";
        // Notes wait for the last row of their stage, which relies on the rows of one stage
        // standing next to each other; a stage split in two would have its notes printed twice.
        if (r + 1 < rows.size() && rows[r + 1].Stage == row.Stage)
            continue;
        for (const TTraceStageNote& note : notes)
            if (note.Stage == row.Stage)
                text += "      " + TraceNoteText(note) + "\n";
    }
    return text;
}

// ---- Markdown: the table, then the notes as a list.

std::string MarkdownCell(const std::string& text)
{
    // A bare bar would end the cell and shift the columns after it, so "|x|" is written as
    // "\|x\|".
    std::string cell;
    for (const char c : text)
        cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

std::string MarkdownOf(const TTraceNumbers& trace, int count)
{
    std::string text = "**" + Heading(trace, count) + "**: " + TraceOutcomeText(trace) + "\n\n";
    text += "| Stage | Start (A) | End (B) |\n| --- | --- | --- |\n";
    for (const TTraceTableRow& row : TraceTableRows(trace, Decimals))
        text += "| " + MarkdownCell(row.Step) + " | " + MarkdownCell(row.Start) + " | " +
                MarkdownCell(row.End) + " |\n";
    // The blank line ends the table; without it the first note could be read as one more row.
    text += "\n";
    for (const TTraceStageNote& note : TraceStageNotes(trace, Decimals))
        text += "- **" + note.Name + "**: " + TraceNoteText(note) + "\n";
    return text;
}

// ---- CSV: a row a table row, each stage's note on its first row, and the outcome last.

std::string CsvField(const std::string& text)
{
    // Only a field holding a comma, a quote or a line feed is quoted, with its inner quotes
    // doubled: a "b" becomes "a ""b""".
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string field = "\"";
    for (const char c : text)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

std::string CsvRow(std::initializer_list<std::string> fields)
{
    std::string row;
    // An empty row is the sign that no field has been written yet, so the first field must not be
    // empty or its comma would be lost. Both callers begin with the segment number; later fields
    // may be empty.
    for (const std::string& field : fields)
        row.append(row.empty() ? "" : ",").append(CsvField(field));
    return row + "\n";
}

// Seven columns, which both CsvRow calls in CsvOf must fill in this order. Adding a column means
// changing all three places.
const std::string CsvHead = "segment,of,stage,step,start (A),end (B),what it does\n";

std::string CsvOf(const TTraceNumbers& trace, int count)
{
    const std::string segment = std::to_string(trace.Segment);
    const std::string of = std::to_string(count);
    const std::vector<TTraceStageNote> notes = TraceStageNotes(trace, Decimals);
    std::string text;
    // The stage of the previous row, with -1 before the first. It lets the note appear once per
    // stage while the stage's name is repeated on each of its rows.
    int noted = -1;
    for (const TTraceTableRow& row : TraceTableRows(trace, Decimals)) {
        std::string name, note;
        // The loop does not stop at a match, so if several notes shared a stage, the last would
        // win here, whereas the text format prints them all.
        for (const TTraceStageNote& n : notes)
            if (n.Stage == row.Stage) {
                name = n.Name;
                if (noted != row.Stage)
                    note = TraceNoteText(n);
            }
        noted = row.Stage;
        text += CsvRow({segment, of, name, row.Step, row.Start, row.End, note});
    }
    // The outcome takes a row of its own in the same seven columns, with the two point fields left
    // empty.
    return text + CsvRow({segment, of, "outcome", std::string(OutcomeResult(trace.Outcome)), "",
                          "", TraceOutcomeText(trace)});
}

// ---- JSON: the numbers as the shortest digits that read back as the same doubles.

std::string JsonNumber(double value) { return ShortestDoubleText(value); }

std::string JsonPoint(const THVector& v)
{
    // A point that could not be worked out has Size 0 and becomes null, so readers must expect
    // null in place of an array.
    if (v.Size < 2)
        return "null";
    std::string json = "[";
    // The last element is left out, so a vector of Size 4 prints three numbers.
    for (int i = 0; i < v.Size - 1; ++i)
        json.append(i == 0 ? "" : ",").append(JsonNumber(v.Elements[i]));
    return json.append("]");
}

// Both parts are inserted as they stand and must already be JSON. That is what lets pairs nest, as
// pixels does to give [[column,row],[column,row]].
std::string JsonPair(const std::string& a, const std::string& b)
{
    return std::string("[").append(a).append(",").append(b).append("]");
}

// Escapes quotes and backslashes only. The text must hold no control characters: JSON forbids them
// raw in a string, and a line feed would also break the one-object-per-line layout.
std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            json += '\\';
        json += c;
    }
    return json + "\"";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

std::string JsonOf(const TTraceNumbers& trace, int count)
{
    std::string json = "{\"segment\":" + std::to_string(trace.Segment) +
                       ",\"of\":" + std::to_string(count) +
                       ",\"outcome\":" + JsonString(TraceOutcomeText(trace)) +
                       ",\"result\":" + JsonString(OutcomeResult(trace.Outcome));
    // The reason key is left out altogether when there is none, unlike the screen keys below,
    // which are then null.
    if (const std::string_view reason = OutcomeReason(trace.Outcome); !reason.empty())
        json += ",\"reason\":" + JsonString(reason);
    json += ",\"world\":" + JsonPair(JsonPoint(trace.From.World), JsonPoint(trace.To.World));
    json += ",\"eye\":" + JsonPair(JsonPoint(trace.From.Eye), JsonPoint(trace.To.Eye));
    json += ",\"pyramid\":" + JsonPair(JsonPoint(trace.From.Pyramid), JsonPoint(trace.To.Pyramid));
    json += ",\"codes\":" + JsonPair(std::to_string(trace.From.Code), std::to_string(trace.To.Code));
    json += ",\"behind\":" + JsonPair(JsonBool(trace.From.BehindEye), JsonBool(trace.To.BehindEye));
    json += ",\"rounds\":[";
    for (std::size_t i = 0; i < trace.Rounds.size(); ++i) {
        const TTraceRound& round = trace.Rounds[i];
        // The point and code are those of the end that this round moved, after the move; the other
        // end's code is not repeated.
        json += std::string(i == 0 ? "" : ",") + "{\"end\":" +
                JsonString(round.MovedStart ? "A" : "B") +
                ",\"side\":" + JsonString(ClipSideName(round.Side)) +
                ",\"t\":" + JsonNumber(round.T) + ",\"point\":" + JsonPoint(round.Point) +
                ",\"code\":" + std::to_string(round.MovedStart ? round.CodeFrom : round.CodeTo) +
                "}";
    }
    json += "]";
    // Screen is filled only for a segment that was drawn. Otherwise all three keys are still
    // written, as null, so each object carries them.
    if (trace.Screen) {
        const TTraceScreenEnd& a = (*trace.Screen)[0];
        const TTraceScreenEnd& b = (*trace.Screen)[1];
        json += ",\"screen\":" +
                JsonPair(JsonPoint(MakeVector2D(a.X, a.Y)), JsonPoint(MakeVector2D(b.X, b.Y)));
        json += ",\"normalised\":" +
                JsonPair(JsonPoint(MakeVector2D(a.U, a.V)), JsonPoint(MakeVector2D(b.U, b.V)));
        json += ",\"pixels\":" + JsonPair(JsonPair(std::to_string(a.Column), std::to_string(a.Row)),
                                          JsonPair(std::to_string(b.Column), std::to_string(b.Row)));
    } else {
        json += ",\"screen\":null,\"normalised\":null,\"pixels\":null";
    }
    json += ",\"picture\":" +
            JsonPair(std::to_string(trace.PictureWidth), std::to_string(trace.PictureHeight));
    json += ",\"notes\":[";
    // The notes are asked for with the same four decimals as in the other formats; exact values
    // are to be read from the number fields, not from a formula.
    const std::vector<TTraceStageNote> notes = TraceStageNotes(trace, Decimals);
    for (std::size_t i = 0; i < notes.size(); ++i)
        json += std::string(i == 0 ? "" : ",") + "{\"stage\":" + JsonString(notes[i].Name) +
                ",\"what\":" + JsonString(notes[i].What) +
                ",\"formula\":" + JsonString(notes[i].Formula) + "}";
    return json + "]}";
}

} // namespace

std::string TraceInFormat(TTraceFormat format, std::span<const TTraceNumbers> segments, int count)
{
    // CSV without segments gives an empty string rather than a lone header.
    std::string text = format == TTraceFormat::Csv && !segments.empty() ? CsvHead : std::string();
    // The first segment is recognised by its address, so the loop variable must stay a reference;
    // a copy would never match and a blank line would open the text.
    for (const TTraceNumbers& segment : segments) {
        // The readable formats leave a blank line between segments.
        const bool later = &segment != segments.data();
        switch (format) {
        case TTraceFormat::Text: text.append(later ? "\n" : "").append(TextOf(segment, count)); break;
        case TTraceFormat::Markdown:
            text.append(later ? "\n" : "").append(MarkdownOf(segment, count));
            break;
        case TTraceFormat::Csv: text += CsvOf(segment, count); break;
        case TTraceFormat::Json: text += JsonOf(segment, count) + "\n"; break;
        }
    }
    return text;
}

} // namespace vexilo

/*
 * Traces segments of built-in figures through a redraw, writes the numbers in each of the four
 * formats and reads them back with small parsers kept here or with Qt's JSON reader. The path is
 * the same throughout: Redraw gives a TRedrawTrace, NumbersOf turns its segments into
 * TTraceNumbers, and TraceInFormat writes those as text. One test holds the formats against the
 * shared table rows, notes and outcome, another holds the JSON against the engine's own doubles,
 * and the last looks at how several segments, or none, are joined.
 */
#include "TraceFormats.h"

#include "DecimalPoint.h"
#include "FigureTable.h"
#include "FloatFormat.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "TraceTable.h"
#include "TextLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::TextLines;

// Keeps the order of redraw.Segments, so index s in the result belongs to redraw.Segments[s]; the
// JSON test relies on that pairing.
std::vector<TTraceNumbers> NumbersOf(const TRedrawTrace& redraw)
{
    std::vector<TTraceNumbers> numbers;
    for (const TSegmentTrace& trace : redraw.Segments)
        numbers.push_back(TraceNumbersOf(trace, redraw.Scene));
    return numbers;
}

// The canvas is only there for the redraw to have a target; the tests use the returned trace. The
// segment is a number counted from 1, or TSegmentRecorder::EverySegment for the whole figure.
TRedrawTrace Redraw(int figure, const TSceneValues& values, int segment,
                    TViewProjection projection = viewPerspective)
{
    TSilentCanvas canvas(PictureSize, PictureSize);
    return TraceRedraw(canvas, PictureSize, PictureSize, FigureAt(figure), values, projection,
                       segment);
}

// A parse error is reported with the line but does not stop the caller. The object is then empty,
// so later checks fail on default values instead of crashing.
QJsonObject ParsedJson(const std::string& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    return document.object();
}

// The vector's last element is not expected in the JSON: a Size of 4 asks for three numbers. The
// comparison is exact, so the writer has to give enough digits for each double to read back
// unchanged. The ASSERT leaves only this helper, and the calling test goes on.
void ExpectPoint(const QJsonValue& json, const THVector& v, const char* what)
{
    const QJsonArray point = json.toArray();
    ASSERT_EQ(point.size(), v.Size - 1) << what;
    for (int k = 0; k < v.Size - 1; ++k)
        EXPECT_EQ(point[k].toDouble(), v.Elements[k]) << what << " [" << k << "]";
}

// A reader of RFC 4180's CSV of its own: fields between commas, in quotes where they hold one.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    // One row is open from the start, so rows.back() is valid for the first field.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the index steps over the second. A
            // single quote ends the quoted part, and what follows up to the comma would be added
            // to the same field. Thus "a ""b""" in quotes reads as a "b".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && !fieldStarted) {
            // A quote opens a quoted field only as its first character. Later in an unquoted field
            // it is taken as plain text.
            quoted = fieldStarted = true;
        } else if (c == ',' || c == '\n') {
            rows.back().push_back(field);
            field.clear();
            fieldStarted = false;
            if (c == '\n')
                rows.emplace_back();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Each line end opens a new row, so the one after the last is empty and goes. The text must
    // therefore end with a line end, or its last row would be lost; an empty text gives no rows.
    rows.pop_back(); // after the last line's end
    return rows;
}

// The cells of a Markdown table's lines, "| a | b |" read back, its rule left out.
std::vector<std::vector<std::string>> MarkdownRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : TextLines(text)) {
        if (!line.starts_with("| ") || line.starts_with("| ---"))
            continue;
        std::vector<std::string> cells;
        std::string cell;
        // Starts behind the leading "| ". In "| a | b |" the cell grows to "a " before the bar,
        // loses its blank, and the step over the next blank puts the loop at b.
        for (std::size_t i = 2; i < line.size(); ++i) {
            // An escaped bar belongs to the cell and does not end it; the backslash is dropped.
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
                cell += line[++i];
            } else if (line[i] == '|') {
                cells.push_back(cell.substr(0, cell.size() - 1)); // the blank before the bar
                cell.clear();
                ++i; // the blank after it
            } else {
                cell += line[i];
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

class TraceFormats : public testing_support::WithDecimalPoint {};

// The cube from the front, the eye just outside it: segment 2 is clipped once, segment 3 is
// dropped.
constexpr TSceneValues FrontClose{0, 0, 2, 30, 20};

TEST_F(TraceFormats, everyFormatHoldsTheSameRowsNotesAndOutcome)
{
    // One segment that is clipped and one that is dropped, so that the formats are checked both
    // with and without a line to show.
    for (const int segment : {2, 3}) {
        SCOPED_TRACE(segment);
        const std::vector<TTraceNumbers> one = NumbersOf(Redraw(0, FrontClose, segment));
        ASSERT_EQ(one.size(), 1u);
        const std::vector<TTraceTableRow> rows = TraceTableRows(one[0], 4);
        const std::vector<TTraceStageNote> notes = TraceStageNotes(one[0], 4);
        const std::string outcome = TraceOutcomeText(one[0]);

        const auto markdown = MarkdownRows(TraceInFormat(TTraceFormat::Markdown, one, 12));
        ASSERT_EQ(markdown.size(), rows.size() + 1);
        EXPECT_EQ(markdown[0], (std::vector<std::string>{"Stage", "Start (A)", "End (B)"}));
        const std::string markdownText = TraceInFormat(TTraceFormat::Markdown, one, 12);
        EXPECT_TRUE(markdownText.starts_with("**Segment " + std::to_string(segment) + " of 12**: " +
                                             outcome + "\n"));

        const auto csv = CsvRows(TraceInFormat(TTraceFormat::Csv, one, 12));
        ASSERT_EQ(csv.size(), rows.size() + 2); // the header and the outcome besides
        EXPECT_EQ(csv[0], (std::vector<std::string>{"segment", "of", "stage", "step", "start (A)",
                                                    "end (B)", "what it does"}));
        EXPECT_EQ(csv.back(), (std::vector<std::string>{std::to_string(segment), "12", "outcome",
                                                        std::string(OutcomeResult(one[0].Outcome)),
                                                        "", "", outcome}));

        const std::vector<std::string> text = TextLines(TraceInFormat(TTraceFormat::Text, one, 12));
        EXPECT_EQ(text[0], "Segment " + std::to_string(segment) + " of 12: " + outcome);

        // Holds the stage of the row before. It starts at -1, which is no stage, as stages serve
        // as indexes into notes. The CSV gives a stage's note on its first row only: for stages 0,
        // 1, 1 the third row's last cell must be empty.
        int noted = -1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const TTraceTableRow& row = rows[r];
            EXPECT_EQ(markdown[r + 1], (std::vector<std::string>{row.Step, row.Start, row.End}));
            const std::vector<std::string>& line = csv[r + 1];
            ASSERT_EQ(line.size(), 7u);
            // Columns 3 to 5 are step, start and end; column 2 is the stage's name and column 6
            // its note.
            EXPECT_EQ(std::vector<std::string>(line.begin() + 3, line.begin() + 6),
                      (std::vector<std::string>{row.Step, row.Start, row.End}));
            const TTraceStageNote& note = notes[static_cast<std::size_t>(row.Stage)];
            EXPECT_EQ(line[2], note.Name);
            const std::string noteText = TraceNoteText(note);
            EXPECT_EQ(line[6], noted == row.Stage ? "" : noteText) << row.Step;
            noted = row.Stage;
            // Only the beginning and the end of the line are compared, which leaves the spacing
            // between the step and its numbers free.
            const bool rowShown = std::any_of(text.begin(), text.end(), [&](const std::string& l) {
                return l.starts_with("  " + row.Step) &&
                       l.ends_with(row.Start + " to " + row.End);
            });
            EXPECT_TRUE(rowShown) << row.Step;
        }
        for (const TTraceStageNote& note : notes) {
            const std::string noteText = TraceNoteText(note);
            EXPECT_NE(std::find(text.begin(), text.end(), "      " + noteText), text.end())
                << note.Name;
            EXPECT_NE(markdownText.find("- **" + note.Name + "**: " + noteText + "\n"),
                      std::string::npos)
                << note.Name;
        }

        // The JSON's numbers, shown as the table shows them, are the table's.
        const QJsonObject json = ParsedJson(TraceInFormat(TTraceFormat::Json, one, 12));
        EXPECT_EQ(json["outcome"].toString().toStdString(), outcome);
        // Writes a JSON point as a table cell, with the same 4 decimals that were asked of
        // TraceTableRows. Both sides are then rounded alike and can be compared as strings.
        const auto shown = [](const QJsonValue& point) {
            const QJsonArray a = point.toArray();
            std::string cell = "(";
            for (qsizetype k = 0; k < a.size(); ++k)
                cell += (k == 0 ? "" : ", ") + FormatFixed(a[k].toDouble(), 4);
            return cell + ")";
        };
        // The first three rows are world, eye and pyramid. In the JSON pairs, index 0 is end A,
        // the row's Start, and index 1 is end B, its End.
        EXPECT_EQ(shown(json["world"].toArray()[1]), rows[0].End);
        EXPECT_EQ(shown(json["eye"].toArray()[0]), rows[1].Start);
        EXPECT_EQ(shown(json["pyramid"].toArray()[1]), rows[2].End);
        const QJsonArray jsonNotes = json["notes"].toArray();
        ASSERT_EQ(jsonNotes.size(), static_cast<qsizetype>(notes.size()));
        for (std::size_t k = 0; k < notes.size(); ++k) {
            const QJsonObject n = jsonNotes[static_cast<qsizetype>(k)].toObject();
            EXPECT_EQ(n["stage"].toString().toStdString(), notes[k].Name);
            EXPECT_EQ(n["formula"].toString().toStdString(), notes[k].Formula);
        }
        // These rows are found from the end of the table: screen is third from last and normalised
        // second from last.
        if (one[0].Screen) {
            EXPECT_EQ(shown(json["screen"].toArray()[0]), rows[rows.size() - 3].Start);
            EXPECT_EQ(shown(json["normalised"].toArray()[1]), rows[rows.size() - 2].End);
        } else {
            // The keys must be present and hold null: a missing key would read as undefined, for
            // which isNull is false.
            EXPECT_TRUE(json["screen"].isNull());
            EXPECT_TRUE(json["normalised"].isNull());
            EXPECT_TRUE(json["pixels"].isNull());
        }
    }
}

// The JSON's numbers are read back by a parser of its own and must give the stages' doubles.
TEST_F(TraceFormats, theJsonOfEverySegmentReadsBackToTheNumbersOfItsStages)
{
    const TRedrawTrace redraw = Redraw(4, TSceneValues{90, 30, 40, 5, 2}, TSegmentRecorder::EverySegment);
    ASSERT_EQ(redraw.Error, nullptr);
    const std::vector<TTraceNumbers> all = NumbersOf(redraw);
    const std::vector<std::string> lines =
        TextLines(TraceInFormat(TTraceFormat::Json, all, redraw.SegmentCount));
    // One line for each segment, so that every line can be parsed as a document by itself.
    ASSERT_EQ(lines.size(), all.size());
    int clipped = 0;
    for (std::size_t s = 0; s < all.size(); ++s) {
        const TTraceNumbers& n = all[s];
        const TSegmentTrace& segment = redraw.Segments[s];
        SCOPED_TRACE(segment.Segment);
        const QJsonObject object = ParsedJson(lines[s]);
        EXPECT_EQ(object["segment"].toInt(), segment.Segment);
        EXPECT_EQ(object["of"].toInt(), redraw.SegmentCount);
        ExpectPoint(object["world"].toArray()[1], segment.WorldTo, "world");
        ExpectPoint(object["eye"].toArray()[0], n.From.Eye, "eye");
        // Eye is compared with the numbers worked out for the trace, pyramid with the points the
        // engine recorded in the segment.
        ExpectPoint(object["pyramid"].toArray()[0], segment.EyeFrom, "pyramid"); // the engine's own
        ExpectPoint(object["pyramid"].toArray()[1], segment.EyeTo, "pyramid");
        EXPECT_EQ(object["codes"].toArray()[1].toInt(), segment.CodeTo);
        EXPECT_EQ(object["behind"].toArray()[0].toBool(), n.From.BehindEye);
        const QJsonArray rounds = object["rounds"].toArray();
        ASSERT_EQ(rounds.size(), static_cast<qsizetype>(segment.Rounds.size()));
        for (qsizetype r = 0; r < rounds.size(); ++r) {
            const TClipRound& round = segment.Rounds[static_cast<std::size_t>(r)];
            const QJsonObject told = rounds[r].toObject();
            // A round moves one end of the segment: "A" is the start, "B" the other.
            EXPECT_EQ(told["end"].toString(), round.MovedStart ? "A" : "B");
            EXPECT_EQ(told["code"].toInt(), round.Code);
            EXPECT_EQ(told["t"].toDouble(), n.Rounds[static_cast<std::size_t>(r)].T);
            ExpectPoint(told["point"], round.Point, "round");
        }
        EXPECT_EQ(object["result"].toString().toStdString(), OutcomeResult(segment.Outcome));
        EXPECT_EQ(object["picture"].toArray()[0].toInt(), PictureSize);
        if (segment.Drawn()) {
            const QJsonArray pixels = object["pixels"].toArray();
            // The first index picks the end and the second the coordinate, so [1][1] is Y1 and
            // [0][0] is X0. The checks on screen and normalised below index the same way.
            EXPECT_EQ(pixels[1].toArray()[1].toInt(), segment.Line->Y1);
            EXPECT_EQ(pixels[0].toArray()[0].toInt(), segment.Line->X0);
            EXPECT_EQ(object["screen"].toArray()[1].toArray()[0].toDouble(), (*n.Screen)[1].X);
            EXPECT_EQ(object["normalised"].toArray()[0].toArray()[1].toDouble(), (*n.Screen)[0].V);
        } else {
            EXPECT_TRUE(object["pixels"].isNull());
            EXPECT_FALSE(object["reason"].toString().isEmpty());
        }
        clipped += segment.Outcome == TClipOutcome::Clipped ? 1 : 0;
    }
    // Without a clipped segment the checks on rounds could pass without comparing anything.
    EXPECT_GT(clipped, 0); // the close-up cuts the field's lines
}

TEST_F(TraceFormats, manySegmentsFollowOneAnotherWithOneHeaderAndNothingForNone)
{
    const std::vector<TTraceNumbers> all =
        NumbersOf(Redraw(0, FrontClose, TSegmentRecorder::EverySegment));
    ASSERT_EQ(all.size(), 12u);
    const auto csv = CsvRows(TraceInFormat(TTraceFormat::Csv, all, 12));
    // Only a header has the word "segment" in its first cell; the other rows begin with the
    // segment's number.
    EXPECT_EQ(std::count_if(csv.begin(), csv.end(),
                            [](const auto& row) { return row[0] == "segment"; }),
              1);
    // The last row belongs to the last segment, so the segments were written through to the end.
    EXPECT_EQ(csv.back()[0], "12");
    EXPECT_EQ(TextLines(TraceInFormat(TTraceFormat::Json, all, 12)).size(), 12u);
    const std::string text = TraceInFormat(TTraceFormat::Text, all, 12);
    // A blank line parts one segment from the next in the text, as it does in Markdown below.
    EXPECT_NE(text.find("\n\nSegment 12 of 12: "), std::string::npos);
    const std::string markdown = TraceInFormat(TTraceFormat::Markdown, all, 12);
    EXPECT_NE(markdown.find("\n\n**Segment 12 of 12**: "), std::string::npos);
    // With no segments the result is empty in each format: even the CSV header is left out.
    for (const TTraceFormat format :
         {TTraceFormat::Text, TTraceFormat::Json, TTraceFormat::Markdown, TTraceFormat::Csv})
        EXPECT_EQ(TraceInFormat(format, {}, 0), "");
}

} // namespace
} // namespace vexilo

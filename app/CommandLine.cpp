/*
 * Turns the program's arguments into one of two requests: the window's, when they hold just known
 * window options and at most one file, or else the export's. The export's is filled in steps from
 * one set of given options, each step writing its part of the same request. The first fault ends
 * the reading as EBadCommandLine, while an option that merely has no effect adds a note and the
 * reading goes on. The order of steps matters: the file name is known before the kind of picture,
 * the kind before the rotation, and the size and view before the checks that compare them.
 */
#include "CommandLine.h"

#include "Division.h"
#include "DoubleFromChars.h"
#include "FigureTable.h"
#include "GivenOptions.h"
#include "OptionTable.h"
#include "TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace vexilo {

namespace {

// What a bad command line is told, each in one place. An option is named as it was typed.
[[noreturn]] void Bad(std::string message) { throw EBadCommandLine(std::move(message)); }

[[noreturn]] void NotAnInteger(const TGivenValue& given)
{
    Bad("The value of " + given.Typed + " is not an integer: " + Quoted(given.Value));
}

[[noreturn]] void OutOfRange(const TGivenValue& given, TValueRange range)
{
    Bad("The value of " + given.Typed + " is out of range (" + RangeText(range) +
        "): " + given.Value);
}

[[noreturn]] void UnknownChoice(std::string_view what, std::string_view value,
                                const std::string& list)
{
    Bad("Unknown " + std::string(what) + " " + Quoted(value) + ": use " + list);
}

std::string OutsideWindowNote(const std::string& value, TValueRange range)
{
    return value + " lies outside the window's range " + RangeText(range) +
           "; it is drawn as given";
}

// Every value an int can hold: what a value bounded only by the window's range may be.
constexpr TValueRange IntegerRange{std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};

// Without a range of its own the option takes every int, which is how the scene's and the eyes'
// values get past the window's limits and are noted or clamped later instead of refused here.
int IntOption(const TGivenValue& given, TValueRange range = IntegerRange)
{
    const auto [reading, value] = ReadInteger(given.Value);
    if (reading == TIntegerReading::NotAnInteger)
        NotAnInteger(given);
    // Digits too long for an int and an int beyond the range end in the same message. The reading
    // is tested first, so value counts only once it was really read.
    if (reading == TIntegerReading::OutOfRange || !range.Holds(value))
        OutOfRange(given, range);
    return value;
}

// The place of the choice that the value names, in any case.
std::size_t ChoiceIndex(std::string_view value, const std::vector<std::string_view>& choices,
                        std::string_view what, const std::string& list)
{
    // The first match wins, and its position is the result: callers compare it with fixed numbers
    // or cast it to an enum, so reordering a list of choices changes what the words mean.
    for (std::size_t k = 0; k < choices.size(); ++k)
        if (SameInAnyCase(value, choices[k]))
            return k;
    UnknownChoice(what, value, list);
}

// Splits at each bar: "png|svg" gives "png", then "svg". An empty text gives no words, and a bar
// at the very end adds none. The words are views into the text given, which must outlive them.
std::vector<std::string_view> ChoiceWords(std::string_view choices)
{
    std::vector<std::string_view> words;
    for (std::string_view rest = choices; !rest.empty();) {
        const auto bar = rest.find('|');
        words.push_back(rest.substr(0, bar));
        // After the last word there is no bar, and npos + 1 would wrap to 0, remove nothing and
        // keep the loop running; the whole rest is removed instead.
        rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
    }
    return words;
}

// The place of the word that the value names among the choices, "png|svg".
std::size_t ChoiceIndex(std::string_view value, std::string_view choices, std::string_view what)
{
    return ChoiceIndex(value, ChoiceWords(choices), what, ChoiceList(choices));
}

// Asks without raising, unlike ChoiceIndex, so that a word from the wrong list can get a message
// that says where it belongs.
bool IsChoice(std::string_view value, std::string_view choices)
{
    return std::ranges::any_of(ChoiceWords(choices),
                               [&](std::string_view word) { return SameInAnyCase(value, word); });
}

std::size_t ChoiceOption(const TOption& option, std::string_view value, std::string_view what)
{
    return ChoiceIndex(value, option.Choices, what);
}

int FigureOption(std::string_view value)
{
    // The names are gathered in index order, so the place of the matching name is the figure's
    // index itself.
    std::vector<std::string_view> names;
    for (int index = 0; index < FigureCount; ++index)
        names.push_back(FigureAt(index)->Name);
    return static_cast<int>(ChoiceIndex(value, names, "figure", FigureList()));
}

// The pictures' choices of the format; the trace's are read in TTraceFormat's order.
enum : std::size_t { SvgChoice = 1, GifChoice = 2 };

// Settles what is written: a given format wins over the file's name, and the name's ending decides
// only without one. Needs FileName and ToStandardOutput already set, and --export given, since a
// message below takes its value unchecked.
void ReadKind(const TGivenOptions& given, TExportRequest& request)
{
    const TOption& format = Option("format");
    if (const auto& value = given.Value(format)) {
        const bool traceFormat = IsChoice(value->Value, format.TraceChoices);
        // Both tests refuse a trace format, for a picture is being written here. This one comes
        // first because advice to add --trace would be no help to someone who has already given
        // it.
        if (traceFormat && given.IsSet(Option("trace")))
            Bad(value->Typed + " " + value->Value + " prints a trace: with " +
                given.Value(Option("export"))->Typed + " " + Option("trace").Dashed() +
                " marks its segment in the picture");
        if (traceFormat)
            Bad(value->Typed + " " + value->Value + " belongs to " + Option("trace").Dashed());
        const std::size_t choice = ChoiceOption(format, value->Value, "format");
        // A GIF leaves Kind at Png, so Animation is what tells the two apart and has to be looked
        // at first.
        request.Kind = choice == SvgChoice ? TPictureKind::Svg : TPictureKind::Png;
        request.Animation = choice == GifChoice;
    } else if (request.ToStandardOutput) {
        // Standard output has no file name whose ending could tell the kind, so the format must be
        // spelled out.
        Bad("Writing to standard output needs " + format.Dashed() + " png, svg or gif");
    } else if (const auto kind = PictureKindOf(request.FileName)) {
        request.Kind = *kind;
    } else if (NamesGif(request.FileName)) {
        request.Animation = true;
    } else {
        Bad(UnknownKindMessage(request.FileName, ".png, .svg or .gif"));
    }
}

void ReadFormula(const TGivenOptions& given, TExportRequest& request)
{
    const TOption& range = Option("range");
    const TOption& grid = Option("grid");
    const auto& formula = given.Value(Option("formula"));
    if (!formula) {
        // Without a formula these two have nothing to act on, and giving either is a fault, not a
        // note.
        for (const TOption* detail : {&range, &grid})
            if (given.Value(*detail))
                Bad(given.Value(*detail)->Typed + " belongs to " + Option("formula").Dashed());
        return;
    }
    double a = DefaultFormulaRange;
    if (const auto& value = given.Value(range)) {
        const std::string& text = value->Value;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), a);
        // Each test catches something else: a number too large for a double sets the error, "2x"
        // stops before the end, and "inf" passes a > 0 but is not finite. Written as !(a > 0), the
        // test refuses "nan" too, which a <= 0 would let through.
        if (error != std::errc() || end != text.data() + text.size() || !(a > 0) ||
            !std::isfinite(a))
            Bad("The value of " + value->Typed + " is not a positive number: " + Quoted(text));
    }
    const int n = given.Value(grid) ? IntOption(*given.Value(grid), grid.Range)
                                    : DefaultFormulaGridSize;
    const std::string& expression = formula->Value;
    try {
        request.Surface = MakeFormulaSurface(expression, a, n);
    } catch (const EFormulaError& error) {
        // The formula again, indented, with a caret under the place the parser names.
        const std::string shown = FormulaWithCaret(expression, error);
        std::string caret;
        // Copies the text line by line, putting a line break and two blanks before each. It relies
        // on every line, the last included, ending in a line break, for that is what end + 1 steps
        // over.
        for (std::string_view lines = shown; !lines.empty();) {
            const std::size_t end = lines.find('\n');
            caret.append("\n  ").append(lines.substr(0, end));
            lines.remove_prefix(end + 1);
        }
        Bad("The formula " + Quoted(expression) + " does not parse: " + error.what() + caret);
    } catch (const EFormulaHasNoValue& error) {
        // A formula that parses but has no value is not a bad command line. The reason is kept and
        // reading goes on, so a later fault in the options is still told first; ExportCommand then
        // fails with status 1 instead of 2.
        request.FigureFault = error.what();
    }
    request.SurfaceName = FormulaFigureName(expression, a, n);
}

void ReadPicture(const TGivenOptions& given, TExportRequest& request)
{
    const TOption& exportFile = Option("export");
    if (!given.Value(exportFile))
        Bad("No file to write: give " + exportFile.Dashed() + " " +
            std::string(exportFile.ValueName) + ", or " + Option("trace").Dashed() + " " +
            std::string(Option("trace").ValueName));
    request.FileName = given.Value(exportFile)->Value;
    // FileName keeps the "-", so it is not empty and PrintsTrace() stays false for a picture sent
    // to standard output.
    request.ToStandardOutput = request.FileName == "-";
    ReadKind(given, request);
}

// The rotation's speeds and frames, which only an animation has.
void ReadRotation(const TGivenOptions& given, TExportRequest& request)
{
    // The order is fixed by the use of values[0], values[1] and values[2] below.
    const TOption* const rotation[] = {&Option("azimuth-speed"), &Option("elevation-speed"),
                                       &Option("frames")};
    std::vector<int> values;
    for (const TOption* option : rotation) {
        const auto& value = given.Value(*option);
        // The value is read even where no animation is made, so a bad number is a fault there too
        // and not just a note. An option not given counts as 0, which for a speed means no
        // turning.
        values.push_back(value ? IntOption(*value, option->Range) : 0);
        if (value && !request.Animation)
            request.Notes.push_back(value->Typed + " applies only to an animation (" +
                                    Option("format").Dashed() + " gif); it is left out");
    }
    request.Speeds = {values[0], values[1]};
    // Frames stays empty unless given, since the 0 put in its place above is no frame count;
    // WriteAnimation then takes a full turn's.
    if (given.Value(Option("frames")))
        request.Frames = values[2];
}

// "all", "segment" or K; "all" only where the trace is printed.
void ReadTraceSegment(const TGivenOptions& given, const TGivenValue& trace,
                      TExportRequest& request)
{
    const TOption& segment = Option("segment");
    request.TraceAll = SameInAnyCase(trace.Value, "all");
    // The word is compared with the option's own name, so --trace segment follows that name if it
    // is ever changed.
    request.TraceOwnSegment = SameInAnyCase(trace.Value, segment.Name);
    if (request.TraceOwnSegment && !given.IsSet(segment))
        Bad(trace.Typed + " " + trace.Value + " traces the segment of " + segment.Dashed() + " " +
            std::string(segment.ValueName) + ": give it");
    // For "all" and "segment" the 0 only marks that a trace was asked for, and the two flags say
    // which. A number is taken as any int, since how many segments there are depends on the
    // figure, which is not made yet.
    request.TraceSegment = request.TraceAll || request.TraceOwnSegment ? 0 : IntOption(trace);
}

// N for N x N, or WxH; each side within the range.
void ReadSize(const TGivenValue& given, TValueRange range, TExportRequest& request)
{
    // "640" gives 640 by 640, and "800x600" gives 800 by 600. In "800x600x2" the split is at the
    // first x, the second part stops being a number at the next one, and the size is refused.
    const std::string& text = given.Value;
    const std::size_t by = text.find_first_of("xX");
    if (by == std::string::npos) {
        request.Width = request.Height = IntOption(given, range);
        return;
    }
    int sides[2] = {0, 0};
    const std::string_view parts[2] = {std::string_view(text).substr(0, by),
                                       std::string_view(text).substr(by + 1)};
    for (int k = 0; k < 2; ++k) {
        const std::string_view part = parts[k];
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), sides[k]);
        // from_chars would accept a minus sign, so a leading digit is asked for: "-5x10" is badly
        // formed, not out of range. A side too long for an int passes this test, being all digits,
        // and is told as out of range just below.
        if (part.empty() || !std::isdigit(static_cast<unsigned char>(part.front())) ||
            end != part.data() + part.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range))
            Bad("The value of " + given.Typed + " is not N or WxH: " + Quoted(text));
        if (error == std::errc::result_out_of_range || !range.Holds(sides[k]))
            OutOfRange(given, range);
    }
    request.Width = sides[0];
    request.Height = sides[1];
}

// As many finite numbers as the option takes, with commas between them, each read as a double is
// read, blanks around it allowed; else the option's fault, which says what it takes.
template <std::size_t Count>
std::array<double, Count> NumbersOption(const TGivenValue& given, std::string_view takes)
{
    std::array<double, Count> numbers{};
    if (!ReadFiniteNumbers(given.Value, numbers))
        Bad("The value of " + given.Typed + " is not " + std::string(takes) + ": " +
            Quoted(given.Value));
    return numbers;
}

// Serves --trace without --export. FileName is left empty on purpose: together with TraceSegment
// it is what makes PrintsTrace() true.
void ReadTrace(const TGivenOptions& given, const TGivenValue& trace, TExportRequest& request)
{
    ReadTraceSegment(given, trace, request);
    const TOption& format = Option("format");
    if (const auto& value = given.Value(format)) {
        // A picture's format is refused by name before the trace's formats are searched, so only a
        // word found in neither list is told as unknown.
        if (IsChoice(value->Value, format.Choices))
            Bad(trace.Typed + " prints " + ChoiceList(format.TraceChoices) + ", not " +
                value->Value);
        request.TraceFormat = static_cast<TTraceFormat>(
            ChoiceIndex(value->Value, format.TraceChoices, "trace format"));
    }
    // The view's first choice is the eye's picture, which is what a trace follows, so naming it is
    // allowed; the other views are refused.
    if (const auto& view = given.Value(Option("view"));
        view && ChoiceOption(Option("view"), view->Value, "view") != 0)
        Bad(trace.Typed + " prints the trace of the eye's picture, not of " + view->Typed + " " +
            view->Value + "; with " + Option("export").Dashed() + " FILE it marks the segment there");
}

// A picture with a traced segment marked: one segment, for the picture shows one mark.
void ReadTraceMark(const TGivenOptions& given, const TGivenValue& trace, TExportRequest& request)
{
    // The format needs no look here: ReadKind has already refused a trace format given together
    // with --trace and --export.
    ReadTraceSegment(given, trace, request);
    if (request.TraceAll)
        Bad(trace.Typed + " all prints every segment and marks none: give one K with " +
            given.Value(Option("export"))->Typed);
}

TOwnSegment SegmentOption(const TGivenValue& given)
{
    const auto n = NumbersOption<6>(
        given, "six finite numbers " + std::string(Option("segment").ValueName));
    // "1,2,3,4,5,6" becomes the two vectors (1, 2, 3) and (4, 5, 6).
    return {MakeVector3D(n[0], n[1], n[2]), MakeVector3D(n[3], n[4], n[5])};
}

// How far the division has gone, and where the divided view's camera stands: both only for that
// view.
void ReadDivision(const TGivenOptions& given, TExportRequest& request)
{
    // Runs after the view is read and DividedGiven is filled, for both decide the notes. A share
    // outside 0 to 1 is a fault in any view; a good one is stored even when noted as left out, and
    // drawing looks at it only for the divided view.
    const TOption& division = Option("division");
    const std::string divided = Option("view").Dashed() + " divided";
    if (const auto& value = given.Value(division)) {
        const auto share = ReadDivisionShare(value->Value);
        if (!share)
            Bad("The value of " + value->Typed + " is not a number from 0 to 1: " +
                Quoted(value->Value));
        request.Division = *share;
        if (!request.DividedView)
            request.Notes.push_back(value->Typed + " applies only to " + divided +
                                    "; it is left out");
    }
    if (!request.DividedView && !request.DividedGiven.empty())
        request.Notes.push_back("the divided view's camera is placed only for " + divided);
}

} // namespace

TArguments ArgumentsOf(int argc, char** argv)
{
    TArguments arguments;
    // Starts at 1 to pass over the program's name. A null pointer becomes an empty argument,
    // because a string must not be built from null, and the later arguments keep their places.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return arguments;
}

// No arguments at all give a request without a file, which still means the window. Nothing is
// raised here: whatever does not fit gives nullopt.
std::optional<TWindowRequest> WindowRequestOf(const TArguments& arguments)
{
    TWindowRequest request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" the next argument is a file even if it starts with a dash. This covers that
        // one argument only, and a "--" at the very end is looked up as an option instead.
        const bool afterTheOptions = argument == "--" && i + 1 < arguments.size();
        if (afterTheOptions || !argument.starts_with('-')) {
            const std::string& file = afterTheOptions ? arguments[++i] : argument;
            // A second file, or an empty name, is not the window's to open.
            if (request.ModelFile || file.empty())
                return std::nullopt;
            request.ModelFile = file;
            continue;
        }
        const TWindowOption* known = WindowOptionOf(argument);
        if (known == nullptr)
            return std::nullopt;
        // Only the bare name has its value in the next argument; a longer spelling that
        // WindowOptionOf accepts skips nothing. If the name comes last, the step goes past the end
        // and the loop simply stops.
        if (known->TakesValue && argument == known->Name)
            ++i; // its value, whatever it looks like
    }
    return request;
}

// Reads the request in an order that later steps depend on. Nothing is drawn or written and no
// model file is opened here.
TExportRequest ReadExportRequest(const TArguments& arguments)
{
    const TGivenOptions given(arguments);
    TExportRequest request;
    // Help and version are answered before the fault is looked at, so they work even beside an
    // option that is wrong.
    if (given.IsSet(Option("help"))) {
        request.Output = HelpText();
        return request;
    }
    if (given.IsSet(Option("version"))) {
        request.Output = "vexilo " VEXILO_VERSION "\n";
        return request;
    }
    if (given.Fault())
        Bad(*given.Fault());

    const TOption& exportFile = Option("export");
    const auto& trace = given.Value(Option("trace"));
    // A trace with no file is printed. In every other case a picture is wanted, and ReadPicture
    // raises if there is no --export; the trace then only marks its segment in that picture.
    if (trace && !given.Value(exportFile)) {
        ReadTrace(given, *trace, request);
    } else {
        ReadPicture(given, request);
        if (trace)
            ReadTraceMark(given, *trace, request);
    }
    if (const auto& segment = given.Value(Option("segment")))
        request.Segment = SegmentOption(*segment);
    // Needs Animation, which ReadKind sets. It stays false for a printed trace, so rotation
    // options given with one are noted as left out.
    ReadRotation(given, request);
    const TOption& size = Option("size");
    if (const auto& value = given.Value(size))
        ReadSize(*value, size.Range, request);
    const auto& figure = given.Value(Option("figure"));
    if (figure)
        request.FigureIndex = FigureOption(figure->Value);
    const TOption* const figureKinds[] = {&Option("figure"), &Option("formula"),
                                          &Option("figure-file")};
    // At most one source of the figure may be given. With a formula or a file FigureIndex stays 0,
    // and the preset taken below is that figure's.
    if (std::count_if(std::begin(figureKinds), std::end(figureKinds),
                      [&](const TOption* kind) { return given.Value(*kind).has_value(); }) > 1)
        Bad("Give one of " + figureKinds[0]->Dashed() + ", " + figureKinds[1]->Dashed() + " and " +
            figureKinds[2]->Dashed());
    ReadFormula(given, request);
    if (const auto& file = given.Value(Option("figure-file")))
        request.ModelFile = file->Value;

    // A figure of the user's own is seen as the cube is.
    request.Values = *FigurePreset(request.FigureIndex);
    // Given values are written over the preset, so it has to be in place first; a value not given
    // keeps the preset's number.
    for (const TOption& option : Options) {
        const auto& value = given.Value(option);
        if (option.SceneValue == nullptr || !value)
            continue;
        // Read without the option's range: a number outside it is still drawn, but is noted and
        // remembered, so that FailDrawing can name it as the likely cause if the redraw raises.
        const int number = IntOption(*value);
        request.Values.*option.SceneValue = number;
        if (!option.Range.Holds(number)) {
            const std::string text = option.Dashed() + " " + std::to_string(number);
            request.OutsideWindowRange.push_back(text);
            request.Notes.push_back(OutsideWindowNote(text, option.Range));
        }
    }
    const TOption& projection = Option("projection");
    if (const auto& value = given.Value(projection))
        request.Projection = ChoiceOption(projection, value->Value, "projection") == 0
                                 ? viewPerspective
                                 : viewParallel;
    const TOption& view = Option("view");
    if (const auto& value = given.Value(view)) {
        const std::size_t choice = ChoiceOption(view, value->Value, "view");
        // At most one of the two becomes true. The first choice, like no --view at all, leaves
        // both false, which means the eye's picture.
        request.ObserverView = choice == 1;
        request.DividedView = choice == 2;
    }
    // Has to wait for both the size and the view: "800x600" is fine from outside but refused for
    // the eye's picture, while "600x600" passes for either. Without --size the sides are equal by
    // default.
    if (const auto& value = given.Value(size); value && !request.ObserverView &&
                                                 !request.DividedView &&
                                                 request.Width != request.Height)
        Bad(value->Typed + " " + value->Value + " is not square, and the eye's picture is: give " +
            size.Dashed() + " N, or " + view.Dashed() + " observer or divided");
    // Each value is kept with the field it goes to, because the eye it changes is placed only when
    // drawing. Ranges are not checked here; PlacedEye brings a distance back within its own and
    // adds a note.
    for (const TOption& option : Options) {
        if (option.ObserverValue != nullptr && given.Value(option))
            request.ObserverGiven.push_back({option.ObserverValue,
                                             IntOption(*given.Value(option))});
        if (option.DividedValue != nullptr && given.Value(option))
            request.DividedGiven.push_back({option.DividedValue, IntOption(*given.Value(option))});
    }
    const TOption& frame = Option("observer-frame");
    if (const auto& value = given.Value(frame))
        request.ObserverFramesFigure = ChoiceOption(frame, value->Value, "framing") == 1;
    if (const auto& value = given.Value(Option("observer-target")))
        request.ObserverTarget = NumbersOption<3>(
            *value, "three numbers " + std::string(Option("observer-target").ValueName));
    // Options for an eye that is not drawn are harmless, so they get a note. Naming the framing
    // counts even when the choice is the default one.
    if (!request.ObserverView &&
        (!request.ObserverGiven.empty() || given.IsSet(frame) || request.ObserverTarget))
        request.Notes.push_back("the observer's eye is placed only for " + view.Dashed() +
                                " observer");
    // Must follow the loop above, which fills DividedGiven.
    ReadDivision(given, request);
    const TOption& noLabels = Option("no-labels");
    request.ObserverLabels = !given.IsSet(noLabels);
    if (!request.ObserverView && !request.DividedView && !request.ObserverLabels)
        request.Notes.push_back("the labels belong to " + view.Dashed() + " observer and " +
                                view.Dashed() + " divided: " + noLabels.Dashed() +
                                " leaves nothing out of the eye's picture");
    return request;
}

} // namespace vexilo

/*
 * Turns a link's fragment into a TViewLink and a TViewLink back into such text. Reading first
 * sorts the decoded pairs into one slot per known key, then works through the slots in a fixed
 * order, whatever order the link had: formula or figure, presets, single values over them, and
 * last the segment and the trace, which need the figure settled. A pair that cannot be used
 * becomes a note in LeftOut, and its value keeps its default. Writing uses the same key tables.
 */
#include "ViewLink.h"

#include "Division.h"
#include "DoubleFromChars.h"
#include "FigureTable.h"
#include "RedrawTrace.h"
#include "ShortestDouble.h"
#include "TextHelpers.h"
#include "UserFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vexilo {

namespace {

// The link's keys, in the order it is written: the figure or the formula first, for the values
// not given take its presets.
enum TKey { keyFigure, keyFormula, keyRange, keyGrid, keyAzimuth, keyElevation, keyDistance,
            keyScreen, keyToCamera, keyProjection, keyView, keyObserverAzimuth,
            keyObserverElevation, keyObserverDistance, keyDivision, keyDividedAzimuth,
            keyDividedElevation, keyDividedDistance, keySegment, keyTrace, KeyCount };

// Indexed by TKey, so a key added or moved there must be added or moved here at the same place.
constexpr std::array<std::string_view, KeyCount> KeyNames = {
    "figure", "formula", "range", "grid", "azimuth", "elevation", "distance", "screen",
    "to-camera", "projection", "view", "observer-azimuth", "observer-elevation",
    "observer-distance", "division", "divided-azimuth", "divided-elevation",
    "divided-distance", "segment", "trace"};
// Paired with the keys by position: entry k belongs to key keyAzimuth + k, so entry 3 is read from
// keyScreen. The two tables below pair in the same way, from keyObserverAzimuth and
// keyDividedAzimuth on.
constexpr std::array<int TSceneValues::*, 5> SceneValueOf = {
    &TSceneValues::Azimuth, &TSceneValues::Elevation, &TSceneValues::Distance,
    &TSceneValues::ScreenWidthHeight, &TSceneValues::ScreenToCamera};
constexpr std::array<std::optional<int> TViewLink::*, 3> ObserverValueOf = {
    &TViewLink::ObserverAzimuth, &TViewLink::ObserverElevation, &TViewLink::ObserverDistance};
constexpr std::array<std::optional<int> TViewLink::*, 3> DividedValueOf = {
    &TViewLink::DividedAzimuth, &TViewLink::DividedElevation, &TViewLink::DividedDistance};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A '%' that starts no two hexadecimal digits stands for itself, as a browser leaves it.
std::string Decoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Both digits must lie within the text, hence at + 2 < size: the '%' of a closing "%4" is
        // copied as it is. In "%41" high is 4 and low is 1, which gives 4 * 16 + 1 = 65, the
        // letter A.
        const int high = at + 2 < text.size() && text[at] == '%' ? HexDigit(text[at + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[at + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            // The loop's own step passes the '%', these two its digits. What was decoded is not
            // read again: "%2541" gives "%41", not A.
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

// Every byte but the few that a link carries as they are.
std::string Encoded(std::string_view text)
{
    std::string encoded;
    for (const char c : text) {
        // Where char is signed, a byte from 128 up would be negative without the cast, and %02X
        // would print more than two digits.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            encoded += hex;
        }
    }
    return encoded;
}

// The place of the word that the value names, in any case; nullopt if none.
template <std::size_t N>
std::optional<int> ChoiceOf(std::string_view value, const std::array<std::string_view, N>& words)
{
    for (std::size_t k = 0; k < N; ++k)
        if (SameInAnyCase(value, words[k]))
            return static_cast<int>(k);
    return std::nullopt;
}

// The places count in both tables: reading and writing take 1 here as parallel, and below 1 as the
// observer's view and 2 as the divided one.
constexpr std::array<std::string_view, 2> ProjectionWords = {"perspective", "parallel"};
constexpr std::array<std::string_view, 3> ViewWords = {"main", "observer", "divided"};

std::string FigureNames()
{
    std::string names;
    for (int k = 0; k < FigureCount; ++k)
        names += (k == 0 ? "" : k + 1 < FigureCount ? ", " : " or ") + Quoted(FigureAt(k)->Name);
    return names;
}

// A key's last value as given, and the pair as the link wrote it, for the note.
struct TGiven {
    std::optional<std::string> Value;
    std::string Pair;
};

// K, or "segment" for the segment of one's own: a segment that the figure draws, and one only,
// for the picture shows one mark.
// The figure the view draws, for counting its segments: the list's or the formula's surface, and
// after it the segment of one's own; a formula that makes no surface draws the segment alone.
TFigure LinkedFigure(const TViewLink& view)
{
    std::optional<TFigure> surface;
    if (const auto& formula = view.Formula) {
        try {
            // An Exception raised here leaves surface empty, so a formula that cannot be drawn
            // does not stop the link from being read.
            surface = UserFigure(
                FormulaFigureName(formula->Expression, formula->Range, formula->GridSize),
                MakeFormulaSurface(formula->Expression, formula->Range, formula->GridSize));
        } catch (const Exception&) {
        }
    }
    const TFigure* figure = surface ? &*surface : FigureAt(view.FigureIndex);
    if (view.Segment)
        return WithOwnSegment(figure, *view.Segment);
    if (figure != nullptr)
        return *figure;
    // Draws nothing, so it has no segment that a K could name; the first figure's preset and
    // window just fill the fields.
    return {"nothing", FigureAt(0)->Preset, FigureAt(0)->Window, std::nullopt,
            [](TPantoGraph&) {}};
}

// Sets TraceSegment, or calls leaveOut with the reason and leaves it as it was. The formula or
// figure and the segment of one's own must already be in view, for the number is checked against
// what they draw together.
template <typename LeaveOut>
void ReadTrace(TViewLink& view, const std::string& trace, LeaveOut leaveOut)
{
    if (SameInAnyCase(trace, KeyNames[keySegment])) {
        if (!view.Segment)
            return leaveOut("traces the segment of segment=X0,Y0,Z0,X1,Y1,Z1: give it");
        // The segment of one's own is drawn last, so its number is the count: after a figure of 12
        // segments it is 13.
        view.TraceSegment = SegmentCountOf(LinkedFigure(view));
        return;
    }
    if (SameInAnyCase(trace, "all"))
        return leaveOut("traces every segment and marks none: give one K");
    const auto [reading, number] = ReadInteger(trace);
    if (reading != TIntegerReading::Integer)
        return leaveOut(reading == TIntegerReading::NotAnInteger
                            ? "is neither a segment's number K nor segment"
                            : "is out of range (-2147483648 to 2147483647)");
    const TFigure figure = LinkedFigure(view);
    const int count = SegmentCountOf(figure);
    if (number < 1 || number > count)
        return leaveOut("is out of range: the " + figure.Name + " has " + std::to_string(count) +
                        " segments, 1 to " + std::to_string(count));
    view.TraceSegment = number;
}

} // namespace

TViewLink ReadViewLink(std::string_view fragment)
{
    TViewLink view;
    std::array<TGiven, KeyCount> given;
    while (!fragment.empty()) {
        // Split before decoding, so that an '&' or '=' written as %26 or %3D stays inside its
        // value. With no '&' left, substr takes all the rest.
        const std::string_view pair = fragment.substr(0, fragment.find('&'));
        // The last pair has no '&' after it, and remove_prefix must not go past the end.
        fragment.remove_prefix(std::min(fragment.size(), pair.size() + 1));
        if (pair.empty())
            continue;
        // The first '=' divides the pair, and later ones belong to the value. Without one the
        // whole pair is the key, and the value is empty.
        const auto equals = pair.find('=');
        const std::string key = Decoded(pair.substr(0, equals));
        std::string value = equals == std::string_view::npos ? "" : Decoded(pair.substr(equals + 1));
        const std::string shown = key + "=" + value;
        // Keys must match to the letter, unlike the words that ChoiceOf compares. A later pair
        // replaces an earlier one of its key, but one with an empty value is just noted:
        // azimuth=30&azimuth= keeps 30.
        const auto known = std::find(KeyNames.begin(), KeyNames.end(), key);
        if (known == KeyNames.end())
            view.LeftOut.push_back(shown + " names no value of a view");
        else if (value.empty())
            view.LeftOut.push_back(key + " has no value");
        else
            given[static_cast<std::size_t>(known - KeyNames.begin())] = {std::move(value), shown};
    }

    const auto leaveOut = [&view, &given](TKey key, const std::string& why) {
        view.LeftOut.push_back(given[key].Pair + " " + why);
    };
    // Gives nullopt both for a key not given and for a number refused, but notes only the second,
    // so callers need not tell them apart.
    const auto integer = [&](TKey key) -> std::optional<int> {
        if (!given[key].Value)
            return std::nullopt;
        const auto [reading, number] = ReadInteger(*given[key].Value);
        if (reading == TIntegerReading::Integer)
            return number;
        leaveOut(key, reading == TIntegerReading::NotAnInteger
                          ? "is not an integer"
                          : "is out of range (-2147483648 to 2147483647)");
        return std::nullopt;
    };

    // The formula's range and grid read as the command line reads them, and refused as it
    // refuses them without a formula; a link that names a figure too draws the formula, the
    // more particular of the two, where the command line would refuse both.
    if (const auto& expression = given[keyFormula].Value) {
        if (given[keyFigure].Value)
            leaveOut(keyFigure, "is given with formula, which is drawn instead");
        view.FigureIndex = FigureCount; // a figure of the user's own, seen as the cube is
        view.Formula = TViewLink::TFormula{*expression};
        if (const auto& text = given[keyRange].Value) {
            double range = 0;
            const char* const last = text->data() + text->size();
            const auto [end, error] = DoubleFromChars(text->data(), last, range);
            // The test of end refuses text after the number, as in "2x"; range > 0 also refuses a
            // NaN, which compares false, and isfinite an infinity.
            if (error == std::errc() && end == last && range > 0 && std::isfinite(range))
                view.Formula->Range = range;
            else
                leaveOut(keyRange, "is not a positive number");
        }
        if (given[keyGrid].Value) {
            const auto [reading, size] = ReadInteger(*given[keyGrid].Value);
            if (reading == TIntegerReading::NotAnInteger)
                leaveOut(keyGrid, "is not an integer");
            else if (reading == TIntegerReading::OutOfRange || size < MinFormulaGridSize ||
                     size > MaxFormulaGridSize)
                leaveOut(keyGrid, "is out of range (" + std::to_string(MinFormulaGridSize) +
                                      " to " + std::to_string(MaxFormulaGridSize) + ")");
            else
                view.Formula->GridSize = size;
        }
    } else {
        if (const auto& figure = given[keyFigure].Value) {
            std::array<std::string_view, FigureCount> names;
            for (int k = 0; k < FigureCount; ++k)
                names[static_cast<std::size_t>(k)] = FigureAt(k)->Name;
            if (const auto index = ChoiceOf(*figure, names))
                view.FigureIndex = *index;
            else
                leaveOut(keyFigure, "names no figure: use " + FigureNames());
        }
        for (const TKey key : {keyRange, keyGrid})
            if (given[key].Value)
                leaveOut(key, "belongs to formula");
    }
    // The whole preset goes in first and the link's numbers over it; the other way round they
    // would be lost. The index is 0 or a place found among the list's names, so there is a preset
    // to take.
    view.Values = *FigurePreset(view.Formula ? 0 : view.FigureIndex);
    for (std::size_t k = 0; k < SceneValueOf.size(); ++k)
        if (const auto number = integer(static_cast<TKey>(keyAzimuth + k)))
            view.Values.*SceneValueOf[k] = *number;
    if (const auto& projection = given[keyProjection].Value) {
        if (const auto choice = ChoiceOf(*projection, ProjectionWords))
            view.Projection = *choice == 0 ? viewPerspective : viewParallel;
        else
            leaveOut(keyProjection, "is neither perspective nor parallel");
    }
    if (const auto& shown = given[keyView].Value) {
        if (const auto choice = ChoiceOf(*shown, ViewWords)) {
            view.ObserverView = *choice == 1;
            view.DividedView = *choice == 2;
        } else {
            leaveOut(keyView, "is not main, observer or divided");
        }
    }
    // Assigned even when empty, unlike the scene's values above, which then keep the preset: here
    // nullopt itself says that nothing was given.
    for (std::size_t k = 0; k < ObserverValueOf.size(); ++k)
        view.*ObserverValueOf[k] = integer(static_cast<TKey>(keyObserverAzimuth + k));
    if (const auto& share = given[keyDivision].Value) {
        view.Division = ReadDivisionShare(*share);
        if (!view.Division)
            leaveOut(keyDivision, "is not a number from 0 to 1");
    }
    for (std::size_t k = 0; k < DividedValueOf.size(); ++k)
        view.*DividedValueOf[k] = integer(static_cast<TKey>(keyDividedAzimuth + k));
    // Read before the trace, for ReadTrace asks whether there is a segment of one's own and counts
    // it.
    if (const auto& segment = given[keySegment].Value) {
        view.Segment = ReadOwnSegment(*segment);
        if (!view.Segment)
            leaveOut(keySegment, "is not six finite numbers X0,Y0,Z0,X1,Y1,Z1");
    }
    if (const auto& trace = given[keyTrace].Value)
        ReadTrace(view, *trace, [&](const std::string& why) { leaveOut(keyTrace, why); });
    // Numbers start at 1, so 0 means that no trace was given or that ReadTrace refused it.
    if (view.Segment && view.TraceSegment == 0) // as --segment alone marks it
        view.TraceSegment = SegmentCountOf(LinkedFigure(view));
    return view;
}

std::string ViewLinkText(const TViewLink& view)
{
    std::string text;
    const auto add = [&text](TKey key, std::string_view value) {
        text.append(text.empty() ? "" : "&").append(KeyNames[key]).append("=").append(
            Encoded(value));
    };
    if (view.Formula) {
        add(keyFormula, view.Formula->Expression);
        // Left out when usual, for ReadViewLink starts from the same default; the grid likewise.
        if (view.Formula->Range != DefaultFormulaRange)
            add(keyRange, ShortestDoubleText(view.Formula->Range));
        if (view.Formula->GridSize != DefaultFormulaGridSize)
            add(keyGrid, std::to_string(view.Formula->GridSize));
    } else if (const TFigure* figure = FigureAt(view.FigureIndex)) {
        add(keyFigure, figure->Name);
    }
    for (std::size_t k = 0; k < SceneValueOf.size(); ++k)
        add(static_cast<TKey>(keyAzimuth + k), std::to_string(view.Values.*SceneValueOf[k]));
    add(keyProjection, ProjectionWords[view.Projection == viewParallel ? 1 : 0]);
    // Without the key the main view is read, so that one is not written. Should both flags be set,
    // the divided view is the one named.
    if (view.ObserverView || view.DividedView)
        add(keyView, ViewWords[view.DividedView ? 2 : 1]);
    // The test is for presence, not for the number: a value of 0 is written, and an absent one is
    // read back as nullopt.
    for (std::size_t k = 0; k < ObserverValueOf.size(); ++k)
        if (const auto& value = view.*ObserverValueOf[k])
            add(static_cast<TKey>(keyObserverAzimuth + k), std::to_string(*value));
    if (view.Division)
        add(keyDivision, ShortestDoubleText(*view.Division));
    for (std::size_t k = 0; k < DividedValueOf.size(); ++k)
        if (const auto& value = view.*DividedValueOf[k])
            add(static_cast<TKey>(keyDividedAzimuth + k), std::to_string(*value));
    if (view.Segment)
        add(keySegment, OwnSegmentText(*view.Segment));
    // A figure that the link cannot name would be read as another, whose segment that is not.
    if (view.TraceSegment > 0 && (view.Formula || FigureAt(view.FigureIndex) != nullptr)) {
        // The segment of one's own goes out as a word, any other as its number: of 13 with one's
        // own last, 13 gives trace=segment and 5 gives trace=5. The figure is built and counted
        // here only if there is such a segment.
        const bool own = view.Segment && view.TraceSegment == SegmentCountOf(LinkedFigure(view));
        add(keyTrace, own ? std::string(KeyNames[keySegment]) : std::to_string(view.TraceSegment));
    }
    return text;
}

} // namespace vexilo

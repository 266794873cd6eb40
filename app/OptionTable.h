/*
 * Holds the export's command line as one constexpr table of rows, so that a change to an option is
 * made in a single place. Each row carries its names, its value's form, its help with placeholders
 * still in it, and, where it sets one whole number of a scene or a camera, a pointer to that
 * member. Code that knows the name it wants calls Option, which is settled while compiling, and a
 * name typed by the user goes to OptionNamed, which can come back with nullptr. The functions
 * declared after the table turn rows into text: the synopsis, the help and the roff for the manual
 * page, which ManualPage puts into a template.
 */
#pragma once

#include "FigureTable.h"
#include "FormulaSurface.h"
#include "ObserverScene.h"
#include "SceneValueRanges.h"
#include "SceneValues.h"
#include "TurntableFrames.h"
#include "TurntableSteps.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexilo {

// Where an option stands in the usage's synopsis: apart (written out there by hand, or not at
// all), in the form that draws one of the figures (on a new line there, or not), or in the form
// that draws a formula or a model.
enum class TSynopsisPlace { Apart, Picture, PictureNewLine, Formula, WithFormula, Model };

// One option of the export: the parser, the help, the synopsis and the manual page are all made
// from these rows.
struct TOption {
    // Stored without its dash, and empty in every row but export, help and version. Dashed builds
    // its text from Name alone, so a message made with it shows --export and not -o. Like the
    // other string_views here it owns no characters: the rows point at string literals, which last
    // as long as the program, whereas a row made from a temporary string would be left dangling.
    std::string_view ShortName{}; // a letter, or empty
    // Stored without the dashes, which Dashed adds, and compared whole and case by case in Option.
    // It has to be unique in the table, since a search from the top stops at the first match and a
    // second row of the same name would be out of its reach. The rows name their fields with
    // designated initializers, which must follow the order of declaration, so moving this or
    // another field means reordering the rows too.
    std::string_view Name{};
    // What the help shows after the name; empty for a switch, or for a choice that shows its words.
    std::string_view ValueName{};
    // The bar separates the words, and ChoiceList turns the same text into prose: "png|svg|gif"
    // reads there as "png, svg or gif". A row may fill in ValueName as well. The projection row
    // does, with KIND beside "perspective|parallel", and SynopsisValue then prefers the words,
    // while a row such as size, with no choices, falls back to its ValueName.
    std::string_view Choices{}; // the words of a choice, as "png|svg"; else empty
    // The words that it takes instead beside --trace, shown only in the trace's form.
    std::string_view TraceChoices{};
    // What {range} and {default} in the help name; the parser decides what the range means.
    TValueRange Range{0, 0};
    // A function and not a string, because the table is constexpr and the text, made by
    // std::to_string or NumberText or read from the first figure, is worked out when it is called.
    // A lambda here must capture nothing and return exactly std::string, or it does not convert to
    // this pointer type. It stays null in rows that state no {default}, so test it before calling;
    // the rows whose help does name {default} (size, figure, range and grid) each set it.
    std::string (*Default)() = nullptr;
    // The help, with {range}, {default} and {figures} (the figures' names) filled in; the help
    // wraps it to its width.
    std::string_view Help{};
    // Plain text that continues the help, so it should make sense when read straight after it. It
    // is empty where the help says enough, as for export or figure. None of the rows puts {range},
    // {default} or {figures} in here; the fill-in is described for Help, so write such a value out
    // or keep it in the help.
    std::string_view ManualMore{}; // what the manual page says beyond the help
    // A row that leaves this out is Apart, as export, help and version are, so a new option does
    // not join a form of the synopsis until its row names one. The order of the rows matters
    // together with it: azimuth opens a new line on which elevation and distance follow, then
    // screen opens the next and to-camera follows there. Putting a row between them changes what
    // shares a line.
    TSynopsisPlace Place = TSynopsisPlace::Apart;
    // The value of the scene or of the observer's eye that the option sets, if it is one.
    int TSceneValues::*SceneValue = nullptr;
    // A pointer to a member and not to a value: it says which int of a TObserverEye to set, and
    // the caller supplies the object, as in eye.*option.ObserverValue = 40. It must be tested
    // against nullptr first, since applying a null one is undefined. No row sets more than one of
    // SceneValue, ObserverValue and DividedValue. The options observer-frame and observer-target
    // leave all three null, because a word or three coordinates do not fit in one int.
    int TObserverEye::*ObserverValue = nullptr;
    // It has the same type as ObserverValue, so the compiler cannot tell the two apart. The rows
    // observer-azimuth and divided-azimuth both point to TObserverEye::Azimuth, and just the field
    // that holds the pointer tells which camera is meant. Mixing them up would compile and turn
    // the wrong view.
    int TObserverEye::*DividedValue = nullptr; // of the divided view's camera

    // Makes a new string on each call, "size" becoming "--size", so the result may outlive the
    // row, but a string_view of it must not outlive that string. It uses append because Name is a
    // string_view.
    std::string Dashed() const { return std::string("--").append(Name); }
    // Either field is enough: size has a ValueName, view has Choices, and projection has both.
    // With neither, as in no-labels, help and version, the option is a switch. TraceChoices is not
    // looked at, so a row that had nothing but those words would count as a switch; format also
    // has Choices.
    bool TakesValue() const { return !ValueName.empty() || !Choices.empty(); }
    // What the synopsis and the manual show after the name: a choice's words.
    std::string_view SynopsisValue() const { return Choices.empty() ? ValueName : Choices; }
};

// A number as short as it reads: 2, not 2.000000.
std::string NumberText(double value);

// The export's options, in the order of the help.
inline constexpr TOption Options[] = {
    {.ShortName = "o", .Name = "export", .ValueName = "FILE",
     .Help = "the file to write, or - for standard output"},
    {.Name = "format", .Choices = "png|svg|gif", .TraceChoices = "text|json|markdown|csv",
     .Help = "the kind of picture, png, svg or gif (the rotation as an animation); when not "
             "given, FILE's extension (.png, .svg or .gif) chooses; needed with --export -. "
             "With --trace and no FILE, how the trace is printed: text (when not given), json, "
             "markdown (a table for slides and notes) or csv (for a spreadsheet)",
     .ManualMore = "The extension is read in any case. The json of --trace is one object per "
                   "line, one line per segment, with the keys segment, of, outcome (its words), "
                   "result (inside, clipped or outside), reason (for a segment that is "
                   "dropped), world, eye, pyramid, codes, behind (whether each end lies behind "
                   "the eye), rounds (each with end, side, t, point and code), screen, "
                   "normalised and pixels (null for a segment that is dropped), picture (its "
                   "width and height) and notes (each stage's what and formula); its numbers "
                   "read back as the very doubles the engine and the stages computed. The "
                   "markdown is a table of the stages with their notes below it; the csv has a "
                   "row for each row of that table, with the stage's note on its first row, "
                   "and the outcome last.",
     .Place = TSynopsisPlace::Picture},
    {.Name = "size", .ValueName = "N|WxH", .Range = PictureSizeRange,
     .Default = [] { return std::to_string(PictureSize); },
     .Help = "the picture's width and height in pixels, {range}: N for a square, or W wide "
             "and H high for the observer's view (the eye's picture is square); "
             "{default}, the window's, when not given",
     .ManualMore = "Every size shows the same view with lines one pixel wide; an SVG uses the "
                   "same pixel coordinates. The observer's view shows as much more to each side "
                   "as a wider picture holds, and the same where the picture is higher.",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "figure", .ValueName = "NAME", .Default = [] { return FigureAt(0)->Name; },
     .Help = "{figures}, in any case; {default} when not given",
     .Place = TSynopsisPlace::Picture},
    {.Name = "formula", .ValueName = "EXPR",
     .Help = "instead of a figure, the surface z = EXPR of x and y, such as "
             "\"sin(x) * cos(y)\", scaled into the cube and seen as the cube is",
     .ManualMore = "A formula that does not parse is a bad command line, with the parser's "
                   "message and the position it names.",
     .Place = TSynopsisPlace::Formula},
    {.Name = "range", .ValueName = "A", .Default = [] { return NumberText(DefaultFormulaRange); },
     .Help = "x and y run from -A to A; {default} when not given",
     .ManualMore = "It belongs to --formula.",
     .Place = TSynopsisPlace::WithFormula},
    {.Name = "grid", .ValueName = "N", .Range = {MinFormulaGridSize, MaxFormulaGridSize},
     .Default = [] { return std::to_string(DefaultFormulaGridSize); },
     .Help = "the surface's grid has N x N points, {range}; {default} when not given",
     .ManualMore = "It belongs to --formula.",
     .Place = TSynopsisPlace::WithFormula},
    {.Name = "figure-file", .ValueName = "FILE",
     .Help = "instead of a figure, the edges of a Wavefront OBJ model "
             "(.obj), scaled into the cube and seen as the cube is",
     .ManualMore = "Its faces and lines give the edges, each drawn once. A file that cannot be "
                   "read or drawn ends the run with exit status 1 and a message that names the "
                   "file and the line at fault.",
     .Place = TSynopsisPlace::Model},
    {.Name = "azimuth", .ValueName = "N", .Range = AzimuthRange,
     .Help = "the eye's azimuth in degrees (the window: {range})",
     .Place = TSynopsisPlace::PictureNewLine, .SceneValue = &TSceneValues::Azimuth},
    {.Name = "elevation", .ValueName = "N", .Range = ElevationRange,
     .Help = "the eye's elevation in degrees (the window: {range})",
     .Place = TSynopsisPlace::Picture, .SceneValue = &TSceneValues::Elevation},
    {.Name = "distance", .ValueName = "N", .Range = DistanceRange,
     .Help = "the eye's distance from the origin (the window: {range})",
     .Place = TSynopsisPlace::Picture, .SceneValue = &TSceneValues::Distance},
    {.Name = "screen", .ValueName = "N", .Range = ScreenWidthHeightRange,
     .Help = "the screen's width and height (the window: {range})",
     .Place = TSynopsisPlace::PictureNewLine, .SceneValue = &TSceneValues::ScreenWidthHeight},
    {.Name = "to-camera", .ValueName = "N", .Range = ScreenToCameraRange,
     .Help = "the screen's distance from the eye (the window: {range})",
     .Place = TSynopsisPlace::Picture, .SceneValue = &TSceneValues::ScreenToCamera},
    {.Name = "projection", .ValueName = "KIND", .Choices = "perspective|parallel",
     .Help = "perspective (when not given) or parallel: the eye's view "
             "without foreshortening, the plane through the origin at the "
             "same size",
     .ManualMore = "Parallel keeps the line of sight and the turn, and shows the plane through "
                   "the origin square to the line of sight at the size the perspective shows it.",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "view", .Choices = "main|observer|divided",
     .Help = "the eye's picture (when not given), the observer's view of "
             "the scene from outside: the figure, grey where the eye's view "
             "cuts it away, the eye, its view and the screen with the picture; "
             "or the scene after the perspective division, where the eye's "
             "pyramid is a box and each seen point is at x/z, y/z",
     .ManualMore = "The observer also sees the world's axes and the line of sight; the eye's "
                   "view is a pyramid, or a box in parallel. After the division the box spans "
                   "the depths of what is seen, its depth growing as -1/z so that straight "
                   "lines stay straight, and its front face is the screen's square.",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "observer-azimuth", .ValueName = "N",
     .Help = "the observer's azimuth in degrees",
     .Place = TSynopsisPlace::PictureNewLine, .ObserverValue = &TObserverEye::Azimuth},
    {.Name = "observer-elevation", .ValueName = "N",
     .Help = "the observer's elevation in degrees",
     .Place = TSynopsisPlace::Picture, .ObserverValue = &TObserverEye::Elevation},
    {.Name = "observer-distance", .ValueName = "N", .Range = ObserverDistanceRange,
     .Help = "the observer's distance from the point it looks at "
             "(values not given are those of the framing; "
             "the distance is kept within {range})",
     .ManualMore = "The start is a quarter turn round from the eye, a little above it, and far "
                   "enough away to see the figure, the eye and the screen whole.",
     .Place = TSynopsisPlace::PictureNewLine, .ObserverValue = &TObserverEye::Distance},
    {.Name = "observer-frame", .Choices = "scene|figure",
     .Help = "where the observer looks from before the values given move it: the whole scene "
             "(when not given), where the window's observer starts and its Home puts it, or "
             "the figure, fitted to the picture as the window's Frame the Figure fits it",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "observer-target", .ValueName = "X,Y,Z",
     .Help = "the point the observer looks at, in the coordinates in which the eye looks at "
             "the origin; the framing's when not given",
     .ManualMore = "Three numbers, such as 0.5,-1,2; a figure placed away from the origin, as the "
                   "Football Field is, is looked at where it is placed.",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "division", .ValueName = "D",
     .Help = "for --view divided, how far the division has gone, 0 (the pyramid's frame) to 1 "
             "(after the division, when not given)",
     .ManualMore = "Between the two every line stays straight: x, y and the depth are divided "
                   "by a share of the way from the far depth to z.",
     .Place = TSynopsisPlace::Picture},
    {.Name = "divided-azimuth", .ValueName = "N",
     .Help = "the azimuth of the divided view's camera, in degrees",
     .Place = TSynopsisPlace::PictureNewLine, .DividedValue = &TObserverEye::Azimuth},
    {.Name = "divided-elevation", .ValueName = "N",
     .Help = "its elevation in degrees",
     .Place = TSynopsisPlace::Picture, .DividedValue = &TObserverEye::Elevation},
    {.Name = "divided-distance", .ValueName = "N", .Range = ObserverDistanceRange,
     .Help = "its distance from the box's middle, which it looks at, the box 20 across "
             "(values not given are where the window's camera starts; the distance is kept "
             "within {range})",
     .Place = TSynopsisPlace::PictureNewLine, .DividedValue = &TObserverEye::Distance},
    {.Name = "azimuth-speed", .ValueName = "S", .Range = RotationSpeedRange,
     .Help = "for a gif, the azimuth's speed as the window's field sets it, {range}: a step of "
             "one degree every 100 / S whole milliseconds (the window itself turns up to a third "
             "slower); 5 (20 ms a step) when neither speed is given or both are 0",
     .ManualMore = "Frame k of the animation is the picture drawn for the eye after the steps "
                   "due by that moment from the values given, both axes starting together; it "
                   "shows every step of the faster axis, or every second one where those come "
                   "faster than 2/100 s, with delays that add up to 100 / S ms a step. Each of the "
                   "window's own steps waits for the first 5 ms tick of its timer after the "
                   "interval: it turns about 79 degrees a second at speed 10 and 43 at speed 5, "
                   "where the animation turns 100 and 50. The animation loops for ever. With --view observer each "
                   "frame is the observer's view that the export draws for that frame's eye. "
                   "For a png or an svg the speeds and the frames are left out, with a note.",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "elevation-speed", .ValueName = "S", .Range = RotationSpeedRange,
     .Help = "for a gif, the elevation's speed, {range}: it swings between the poles, "
             "rising first; 0 when not given",
     .Place = TSynopsisPlace::Picture},
    {.Name = "frames", .ValueName = "N", .Range = FrameCountRange,
     .Help = "for a gif, the number of frames, {range}; when not given, one full turn of the "
             "azimuth, or one whole swing of the elevation where the azimuth stands still",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "no-labels",
     .Help = "leave out the observer's words: the names of the eye, its screen and its line of "
             "sight, and the legend of what is seen and what is clipped away; or the divided "
             "view's names of the box's faces and its words on what is shown",
     .ManualMore = "The words are drawn in DejaVu Sans at a size that grows with the picture; "
                   "in an SVG each is a text element.",
     .Place = TSynopsisPlace::PictureNewLine},
    {.Name = "segment", .ValueName = "X0,Y0,Z0,X1,Y1,Z1",
     .Help = "add a segment of your own from (X0, Y0, Z0) to (X1, Y1, Z1), in the figure's "
             "coordinates, drawn in black after the figure and marked as traced; --trace "
             "segment prints its trace",
     .ManualMore = "It is the redraw's last segment, so that the figure's keep their numbers. "
                   "A value that is not six finite numbers is a bad command line.",
     .Place = TSynopsisPlace::Picture},
    {.Name = "trace", .ValueName = "K",
     .Help = "instead of a picture, print how segment K of the redraw (its K-th line, from 1, "
             "those that clipping drops included; segment for the one of --segment; all for "
             "every one) passes the pipeline, each stage with what it does and its formula "
             "with the segment's numbers: world, the figure's coordinates; eye, the point in "
             "the eye's own frame in world units, x right, y up, z along the line of sight; "
             "the pyramid's frame, x and y times 2D/W so that the view's sides are x = +-z and "
             "y = +-z (in parallel the box the projection keeps), where each end's region "
             "code is taken (left 8, right 4, below 2, above 1) and an end behind the eye is "
             "named; each round of clipping, its side, the parameter t where the segment "
             "crosses it and the new end; on the screen, where the ray meets the W x W screen "
             "at distance D, D*x/z and D*y/z within +-W/2, then divided by W/2 to +-1; pixels, "
             "the column and row on the picture, whose size is named; and the outcome for each "
             "end. With --export FILE it prints nothing and marks segment K in the picture, "
             "the observer's view or the view after the division, as the window marks it",
     .ManualMore = "A K beyond the redraw's count of segments is a bad command line, with the "
                   "count named. A redraw that fails prints the segments traced before the "
                   "failure and then the error, with exit status 1. Pixels count rows down "
                   "from the top of the picture, as the canvas receives them. Only one "
                   "segment is marked in a picture: all is for printing.",
     .Place = TSynopsisPlace::Apart},
    {.ShortName = "h", .Name = "help", .Help = "print this text",
     .ManualMore = "It is the usage and every option, on standard output."},
    {.ShortName = "V", .Name = "version", .Help = "print the program's name and version"},
};

// The row of an option by its long name; an unknown name does not compile.
consteval const TOption& Option(std::string_view name)
{
    // A plain search from the top, run while compiling, so its length costs nothing at run time.
    // Option("size") passes export and format and returns the third row. Short names are not
    // compared, so Option("o") finds nothing. The reference is to the row itself, and as Options
    // is an inline variable, it is the same object in each source file that includes this header.
    for (const TOption& option : Options)
        if (option.Name == name)
            return option;
    // Reaching a throw ends constant evaluation, and a consteval call that is not a constant is an
    // error, so Option("sise") stops the build here and nothing is thrown at run time. Without
    // this line the function would run off its end, and the compiler's message would not name the
    // reason. A name that is known only at run time cannot be passed here at all; OptionNamed
    // takes those.
    throw std::logic_error("no such option");
}

// The row of an option by a long name given on the command line; nullptr if none.
const TOption* OptionNamed(std::string_view name);

// A row that sets no Range holds {0, 0}, which cannot be told from a real range of just 0, so a
// help text that names {range} needs a Range in its row. Each such row here has one. The text
// gives bounds and not what happens beyond them: the help for azimuth calls them the window's,
// while the one for observer-distance says that the value is kept within them.
std::string RangeText(TValueRange range);
// The five figures' names, quoted, as "A", "B" or "C".
std::string FigureList();
// The words of a choice as "a, b or c".
std::string ChoiceList(std::string_view choices);

// The usage's synopsis, which also follows every bad command line.
std::string Synopsis();
// The text of --help.
std::string HelpText();

// The manual page's synopsis and its list of options, in roff.
std::string ManualSynopsis();
// Unlike the help, this shows a choice's words after the name, perspective|parallel where the help
// has KIND, and goes on with ManualMore. In roff a line that begins with a dot or an apostrophe is
// a request, and a backslash starts an escape, so the rows' plain text cannot be broken into lines
// just anywhere: the ".svg" in the help for format would vanish as an unknown request if it came
// first on a line.
std::string ManualOptions();
// The manual page from its template, where they stand on the lines @SYNOPSIS@ and @OPTIONS@,
// and the version at @PROJECT_VERSION@.
std::string ManualPage(std::string_view pageTemplate, std::string_view version);

} // namespace vexilo

#pragma once

#include "Exceptions.h"
#include "ObserverScene.h"
#include "PictureKind.h"
#include "SceneRendering.h"
#include "OwnSegment.h"
#include "SceneValues.h"
#include "TraceFormats.h"
#include "TurntableFrames.h"
#include "UserFigures.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vexilo {

// The arguments after the program's name, as the system's bytes.
using TArguments = std::vector<std::string>;

TArguments ArgumentsOf(int argc, char** argv);

// What a command line asks of the window: besides Qt's own window options ("-style fusion"),
// at most one model file to open, as a file manager's "Open with" hands it over.
struct TWindowRequest {
    std::optional<std::string> ModelFile;
};

// The window's request, unless the command line holds anything else: that is read as the
// export's, so that a mistake reaches the usage instead of opening the window.
std::optional<TWindowRequest> WindowRequestOf(const TArguments& arguments);

// A command line that the export cannot run; the message names the first fault.
class EBadCommandLine : public Exception {
    using Exception::Exception;
};

// A value of the observer's eye given on the command line.
struct TObserverValue {
    int TObserverEye::*Field;
    int Value;
};

// What the export's command line asks for.
struct TExportRequest {
    std::optional<std::string> Output; // the help or the version: print it and do nothing else
    std::string FileName;
    bool ToStandardOutput = false;
    TPictureKind Kind = TPictureKind::Png;
    int Width = PictureSize; // the eye's picture is square
    int Height = PictureSize;
    int FigureIndex = 0;
    TSceneValues Values{};
    // A figure of the user's own, made once the command line is read whole.
    std::optional<TFormulaSurface> Surface;
    std::string SurfaceName;
    std::string FigureFault; // why the formula, which parses, gives nothing to draw
    std::optional<std::string> ModelFile;
    TViewProjection Projection = viewPerspective;
    bool ObserverView = false;
    bool ObserverLabels = true;
    // The observer's values given; the others come from its framing, which depends on the
    // figure, known only once a figure of the user's own is made.
    std::vector<TObserverValue> ObserverGiven;
    bool ObserverFramesFigure = false; // else the whole scene
    std::optional<std::array<double, 3>> ObserverTarget;
    // The view after the division: how far it has gone, and its camera's values given.
    bool DividedView = false;
    double Division = 1;
    std::vector<TObserverValue> DividedGiven;
    std::vector<std::string> OutsideWindowRange; // "--screen 0" for each such value
    std::vector<std::string> Notes;
    // A GIF of the rotation from the values: its speeds, and its frames (none given: a full turn).
    bool Animation = false;
    TRotationSpeeds Speeds{};
    std::optional<int> Frames;
    // --segment: a segment of the user's own, drawn after the figure.
    std::optional<TOwnSegment> Segment;
    // --trace: the segment to print, or with a file to mark in the picture, from 1, as given (a
    // K below 1 is out of range once the redraw's count is known); none for neither.
    std::optional<int> TraceSegment;
    bool TraceAll = false;
    bool TraceOwnSegment = false; // --trace segment: the one of --segment, the redraw's last
    TTraceFormat TraceFormat = TTraceFormat::Text;
    // The trace is printed, not a picture written: --trace without --export.
    bool PrintsTrace() const { return TraceSegment.has_value() && FileName.empty(); }
};

// Reads the export's command line; raises EBadCommandLine for a bad one.
TExportRequest ReadExportRequest(const TArguments& arguments);

} // namespace vexilo

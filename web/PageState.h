#pragma once

// The page's way into the engine: plain C functions over the same scene, figures and pixel
// canvas that the desktop draws with, a file a theme. Pictures are bytes R, G, B, A, as a
// canvas's ImageData. What the functions share between calls lives here: the pictures, the
// user's figures, the segment followed and the last main redraw.

#include "ChosenSegment.h"
#include "DividedScene.h"
#include "FigureOutline.h"
#include "FigureTable.h"
#include "ObserverGeometry.h"
#include "OwnSegment.h"
#include "PixelCanvas.h"
#include "SceneRendering.h"
#include "SceneValues.h"
#include "ViewLink.h"

#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vexilo::page {

struct TPicture {
    std::vector<TPixel> Pixels;
    std::string Failure; // empty after a redraw that succeeded
    bool ShowsFigure = false; // whether any line of the figure lands in the picture
};

inline TPicture MainPicture;
inline TPicture ObserverPicture;
inline TOutlineMemo Outlines;
inline TObserverEye Observer{};

// After the Division: its camera and how far the division has gone, 0 to 1.
inline TPicture DividedPicture;
inline TObserverEye DividedCamera = DividedCameraStart();
inline double DividedShare = 1;

// The plane of the division of the segment followed, and what it shows in words.
inline TPicture PlanePicture;
inline std::string PlaneSaid;

// The user's own figures, after the five in the list; a deque, so that a figure stays where the
// views point to it however many come after it. Beside each, the formula it was made from, if
// any, which its link names.
inline std::deque<TFigure> UserFigures;
inline std::deque<std::optional<TViewLink::TFormula>> UserFormulas;

const TFigure* FigureOf(int index);

// The segment followed through the pipeline, as the window follows it, and a segment of the
// user's own, drawn after the figure. The figure with that segment is made once for the figure
// and the segment it joins; the observer's memo knows a figure by its place, so it forgets
// whenever another takes that place.
inline TChosenSegment Chosen;
inline std::optional<TOwnSegment> OwnSegment;

const TFigure* DrawnFigure(int index);

// The figure's count of segments, the user's own included; 0 for no figure.
int SegmentsOf(int index);

void ForgetOwnFigure();

// The last main redraw: what a click on it chooses, what the trace counts the pixels of and what
// the readout reads.
struct TMainRedraw {
    int Figure = 0;
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
    int Size = PictureSize;
    TSceneView View{};
};
inline TMainRedraw Main;

// A figure of the user's own in the list under its name: after the others, or, for a name in the
// list already, in its place, made again. A model and a formula's surface both pass here. Returns
// its index.
int Listed(TFigure figure, std::optional<TViewLink::TFormula> formula = std::nullopt);

TSceneValues ValuesOf(int azimuth, int elevation, int distance, int screen, int toCamera);
TViewProjection ProjectionOf(int parallel);

// The window shows the message box of a bad window first and then the error that ended the
// redraw; the page says both in one text.
std::string Failure(const std::string& told, const std::exception& error);

} // namespace vexilo::page

// The entry points that others call in turn: a link places the views' eyes, a segment chosen or
// traced redraws the main picture as a click does.
extern "C" {
vexilo::TPixel* vexilo_render(int figure, int azimuth, int elevation, int distance, int screen,
                      int toCamera, int parallel, int size);
void vexilo_observer_place(int azimuth, int elevation, int distance);
void vexilo_divided_place(int azimuth, int elevation, int distance);
void vexilo_choose_segment(int segment);
}

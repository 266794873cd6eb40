#pragma once

#include "Canvas.h"
#include "FigureOutline.h"
#include "GraphicsPrimitivesLibrary.h"
#include "ObserverGeometry.h"
#include "ObserverPen.h"
#include "SceneRendering.h"
#include "SilentCanvas.h"

#include <vector>

namespace vexilo {

// The colours of what the observer sees besides the figure.
inline constexpr TColor clClippedAway = 0xC0C0C0; // light grey: what the main view cuts off
inline constexpr TColor clEyeMarker = 0x000000;
inline constexpr TColor clLineOfSight = 0x404040;
inline constexpr TColor clViewEdge = 0x0080FF;    // orange: the pyramid's (or box's) edges
inline constexpr TColor clScreenEdge = 0x804000;  // dark blue: the screen's border
inline constexpr TColor clAxisX = 0x0000C0;
inline constexpr TColor clAxisY = 0x00A000;
inline constexpr TColor clAxisZ = 0xC00000;

// The main eye as the observer sees it: its view, and where it and its screen stand.
struct TMainEye {
    TSceneView View;
    TEyeGeometry Geometry;
};

// Draws the observer's picture: the figure's outline, each segment cut as the main view cuts it,
// with the engine's own clipping of the very eye coordinates that the main picture used, what
// the main view keeps in the figure's colour, the rest grey, and the kept part once more where
// its rays cross the screen; then the world's axes and the main eye with its view. Without a
// main eye the figure is drawn in its own colours.
class TObserverPainter {
public:
    TObserverPainter(TCanvas& canvas, const TSceneView& observerView, const TMainEye* main,
                     bool pictureOnScreen);

    // The segments in the figure's order; then the error that stopped the figure, if any.
    void Outline(const TFigureOutline& outline);
    void Axes(double length);
    // The screen, the view's edges, the line of sight and a marker on the eye.
    void MainEye(const TEyeGeometry& g);

private:
    // What is worked out of a world point, kept for the segments that come back to it.
    struct TPointWork {
        bool EyeKnown = false; // the eye point is worked out when first needed
        THVector Eye{};        // in the main eye's coordinates
        bool InView = false;   // inside the main view's pyramid or box
        TKeptPoint Seen;       // in the observer's view
        TKeptPoint OnScreen;   // where its ray crosses the screen, once drawn to or from there
    };

    void Segment(const THVector& from, TPointWork& fromWork, const THVector& to,
                 TPointWork& toWork, TColor color);
    void ClippedSegment(const THVector& from, TPointWork& fromWork, const THVector& to,
                        TPointWork& toWork, TColor color);
    void SeenByTheMainEye(TPointWork& work, const THVector& p) const;
    THVector OnScreen(const TPointWork& work) const;
    THVector PlaceOnScreen(const THVector& eyePoint) const;
    void SetUpScreenFrame(const TSceneView& observerView, const TEyeGeometry& g);

    TColor CanvasColor; // none yet: unlike the canvas's own, so the first line sets it
    TObserverPen Figure;
    TObserverPen Screen;
    TSilentCanvas Silent{2, 2};
    TPantoGraph MainEngine;
    // The screen in the observer's eye coordinates, the frame the screen's pen draws in.
    THVector ScreenCentre{}, ScreenRight{}, ScreenUp{};
    bool HasMain;
    bool PictureOnScreen;
    std::vector<TPointWork> Work; // by the outline's numbers
};

} // namespace vexilo

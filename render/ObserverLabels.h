#pragma once

#include "Canvas.h"
#include "FigureOutline.h"
#include "ObserverGeometry.h"
#include "SceneRendering.h"
#include "SceneValues.h"

#include <string>
#include <vector>

namespace vexilo {

// One word on the observer's picture: what the canvas is asked to draw, and every pixel that
// drawing may paint.
struct TObserverLabel {
    std::string Text;
    TColor Color;
    int X, Y; // the anchor, on the baseline
    TTextAnchor Anchor;
    int PixelSize;
    TRect Box;
};

// The words' size on a picture of width x height pixels: it grows with the picture, so that a
// large picture shown smaller keeps them readable, and depends on nothing else.
int LabelPixelSize(int width, int height);

// The words that name what the observer sees of the main eye: "eye" beside its marker, "screen
// W x W at D" beside the screen, "line of sight" beside that line, and a legend that shows the
// figure's colours as "seen" and the grey of what the main view cuts away as "clipped away".
// Each word is placed from where the observer's view puts the thing it names, moved inside the
// picture where it would cross an edge, and never meets the eye's marker or another word; a
// word whose thing lies off the picture, or that finds no such place, is left out. The words
// are measured by the canvas they are for: a canvas without words gets none.
std::vector<TObserverLabel> ObserverLabels(const TCanvas& words, const TSceneView& observerView,
                                           int width, int height, const TEyeGeometry& main,
                                           const TSceneValues& values,
                                           const std::vector<TColor>& figureColors);

// The colours of the outline's segments, each once, in the order they first come, at most as
// many as a legend shows.
std::vector<TColor> OutlineColors(const TFigureOutline& outline);

void DrawLabels(TCanvas& canvas, const std::vector<TObserverLabel>& labels);

} // namespace vexilo

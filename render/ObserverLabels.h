#pragma once

#include "Canvas.h"
#include "FigureOutline.h"
#include "LinePixels.h"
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

// Whether words help on a picture of width x height for the canvas: one that has words, on a
// picture large enough for them to leave room for what they name.
bool WordsHelp(const TCanvas& words, int width, int height);

// The words that name what the observer sees of the main eye: a legend in a corner that shows
// the figure's colours as "seen" and the grey of what the main view cuts away as "clipped away",
// "eye" beside its marker, "screen W x W at D" beside the screen and outside it, and "line of
// sight" beside that line. Each word goes near what it names, where it covers none of the
// lines' pixels if such a place lies near, else where it covers fewest; it stays inside the
// picture and meets no other word. A word whose thing lies off the picture, or that fits
// nowhere, is left out. The words are measured by the canvas they are for, and none are given
// where they do not help (WordsHelp).
std::vector<TObserverLabel> ObserverLabels(const TCanvas& words, const TLinePixels& lines,
                                           const TSceneView& observerView, int width, int height,
                                           const TEyeGeometry& main, const TSceneValues& values,
                                           const std::vector<TColor>& figureColors);

// The colours of the outline's segments, each once, in the order they first come, at most as
// many as a legend shows.
std::vector<TColor> OutlineColors(const TFigureOutline& outline);

void DrawLabels(TCanvas& canvas, const std::vector<TObserverLabel>& labels);

} // namespace vexilo

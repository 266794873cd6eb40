// The page's list of figures: the five, then the user's own, each with its presets.

#include "PageState.h"

#include <emscripten/emscripten.h>

using namespace vexilo;
using namespace vexilo::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE int vexilo_figure_count()
{
    return FigureCount + static_cast<int>(UserFigures.size());
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_figure_name(int index)
{
    const TFigure* figure = FigureOf(index);
    return figure != nullptr ? figure->Name.c_str() : "";
}

// The preset's values in the order azimuth, elevation, distance, screen, to camera.
EMSCRIPTEN_KEEPALIVE int vexilo_figure_preset(int index, int value)
{
    const TFigure* figure = FigureOf(index);
    if (figure == nullptr)
        return 0;
    const TSceneValues& preset = figure->Preset;
    const int values[] = {preset.Azimuth, preset.Elevation, preset.Distance,
                          preset.ScreenWidthHeight, preset.ScreenToCamera};
    return value >= 0 && value < 5 ? values[value] : 0;
}

} // extern "C"

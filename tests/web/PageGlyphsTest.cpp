#include "GlyphTable.h"

#include "DividedScene.h"
#include "FigureTable.h"
#include "NineRegions.h"
#include "ObserverLabels.h"
#include "ObserverScene.h"
#include "PictureFont.h"
#include "RedrawTrace.h"
#include "PictureFile.h"
#include "SilentCanvas.h"
#include "TraceStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

// The desktop's glyphs, each text laid out noted with its size.
class TNotedGlyphs : public TGlyphSource {
public:
    TTextExtent LaidOut(std::string_view text, int pixelSize,
                        const TGlyphPaint& paint) const override
    {
        Noted.emplace(pixelSize, text);
        return PictureGlyphs().LaidOut(text, pixelSize, paint);
    }

    mutable std::set<std::pair<int, std::string>> Noted;
};

// A picture drawn as the page draws it, on a canvas with words, noting them.
void Draw(TNotedGlyphs& glyphs, int width, int height, const TPictureDrawing& draw)
{
    std::vector<TPixel> pixels(std::size_t(width) * std::size_t(height));
    TWordsCanvas canvas(pixels.data(), width, height, width, pixelRgbaBytes, glyphs);
    draw(canvas, width, height);
}

// The texts that the page's glyphs, as vexilo_page_glyphs writes them, lay out otherwise than
// the desktop's: a character the page lacks is left out.
std::vector<std::string> LaidOutOtherwise(const std::set<std::pair<int, std::string>>& noted)
{
    TGlyphTable page;
    std::set<int> loaded;
    std::vector<std::string> otherwise;
    for (const auto& [size, text] : noted) {
        if (loaded.insert(size).second) {
            const TPictureFontSize font = PictureFontAt(size, PageGlyphCharacters);
            const std::vector<unsigned char> bytes =
                GlyphTableBytes(size, font.Ascent, font.Descent, font.Glyphs);
            page.Load(bytes.data(), bytes.size());
        }
        const auto extent = [&text, size](const TGlyphSource& glyphs) {
            const TTextExtent e = glyphs.LaidOut(text, size, [](const TGlyph&, int) {});
            return std::vector<int>{e.Advance, e.Box.Left, e.Box.Top, e.Box.Right, e.Box.Bottom};
        };
        if (extent(page) != extent(PictureGlyphs()))
            otherwise.push_back(text + " at " + std::to_string(size));
    }
    return otherwise;
}

struct TScene {
    const char* Name;
    int Figure;
    TSceneValues Values;
    TViewProjection Projection;
    int Segment; // traced, 0 for none
};

// Each state that the words of After the Division name, and the observer's, with a segment
// traced through clipping and one with an end behind the eye.
const TScene Scenes[] = {
    {"the cube at its presets", 0, {30, 45, 11, 10, 30}, viewPerspective, 0},
    {"the cube cut at distance 3, a segment clipped", 0, {30, 45, 3, 10, 30}, viewPerspective, 3},
    {"an eye inside the cube, an edge behind it", 0, {30, 45, 1, 10, 30}, viewPerspective, 3},
    {"the football field in parallel", 4, {90, 30, 225, 5, 2}, viewParallel, 40},
    {"the surface from below, in parallel", 3, {200, -60, 17, 10, 30}, viewParallel, 0},
};

TEST(PageGlyphs, EveryWordOfThePagesPicturesHasItsGlyphs)
{
    constexpr int Width = 640, Height = 480, Side = 300;
    TNotedGlyphs glyphs;
    for (const TScene& scene : Scenes) {
        SCOPED_TRACE(scene.Name);
        const TFigure* figure = FigureAt(scene.Figure);
        std::optional<TSegmentTrace> traced;
        if (scene.Segment != 0) {
            TSilentCanvas silent(Side, Side);
            traced = TraceRedraw(silent, Side, Side, figure, scene.Values, scene.Projection,
                                 scene.Segment)
                         .Segments.at(0);
        }
        const TSegmentTrace* trace = traced ? &*traced : nullptr;
        const int stages = trace != nullptr ? TraceStageCount(*trace) : 1;
        for (int stage = 0; stage < stages; ++stage) {
            const TObserverTrace marks{trace, stage, Side, Side};
            TOutlineMemo outlines;
            for (const double share : {0.0, 0.37, 1.0})
                Draw(glyphs, Width, Height, [&](TCanvas& canvas, int w, int h) {
                    RenderDividedScene(canvas, w, h, figure, outlines, scene.Values,
                                       scene.Projection, DividedCameraStart(),
                                       {.Share = share, .Trace = marks});
                });
            Draw(glyphs, Width, Height, [&](TCanvas& canvas, int w, int h) {
                RenderObserverScene(canvas, w, h, figure, outlines, scene.Values, scene.Projection,
                                    ObserverStart(figure, outlines, scene.Values, scene.Projection),
                                    {.Trace = marks});
            });
            if (trace != nullptr)
                Draw(glyphs, Side, Side, [&](TCanvas& canvas, int w, int h) {
                    DrawNineRegions(canvas, w, h, *trace, stage);
                });
        }
    }
    // Words of each picture were drawn.
    for (const char* word : {"After the division", "Parallel projection", "line of sight", "A 9"})
        EXPECT_TRUE(std::any_of(glyphs.Noted.begin(), glyphs.Noted.end(),
                                [word](const auto& noted) {
                                    return noted.second.find(word) != std::string::npos;
                                }))
            << word;
    EXPECT_EQ(LaidOutOtherwise(glyphs.Noted), std::vector<std::string>{});
}

// The least words of a picture with words, and the largest, on the largest picture the export
// draws; the plane's are smaller.
TEST(PageGlyphs, TheSizesOfEveryPicturesWordsAreThePages)
{
    EXPECT_LE(PageGlyphSizes.Min, NineRegionsWordSize(1, 1));
    EXPECT_LE(PageGlyphSizes.Min, LabelPixelSize(1, 1));
    const int most = PictureSizeRange.Max;
    EXPECT_GE(PageGlyphSizes.Max, LabelPixelSize(most, most));
    for (const int side : {170, 340, 510, 1000}) // the page's plane at pixel ratios 1 to 3, and more
        EXPECT_TRUE(PageGlyphSizes.Holds(NineRegionsWordSize(side, side))) << side;
}

} // namespace
} // namespace vexilo

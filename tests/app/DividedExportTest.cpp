/*
 * Exports the view after the division through ExportCommand and compares the written file, byte
 * for byte, with a picture drawn in this process. Each row holds the command line's options, a
 * Draw function that calls RenderDividedScene with the matching values, and the exact notes
 * expected in Err. The loop runs each row once as SVG and once as PNG. Options and Draw must be
 * changed together, since nothing else ties them.
 */
#include "ExportCommand.h"

#include "DividedScene.h"
#include "ExportInFolder.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "PictureFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace vexilo {
namespace {

using namespace testing_support;

// The view after the division, as the scene draws it, words and all, at the share given and from
// the camera's start or where the command line places it.
TEST_F(ExportInFolder, writesTheViewAfterTheDivisionAsTheSceneDrawsIt)
{
    const TSceneValues cube = *FigurePreset(0);
    const TSceneValues surface = *FigurePreset(3);
    // The Draw functions capture cube and surface by reference, so both must outlive the rows.
    struct {
        const char* Name;
        TArguments Options;
        std::function<void(TCanvas&, int, int)> Draw;
        const char* Err;
    } rows[] = {
        {"after the division",
         {"--view", "divided"},
         [&](TCanvas& c, int w, int h) {
             RenderDividedScene(c, w, h, 0, cube, viewPerspective, DividedCameraStart());
         },
         ""},
        {"the surface, a quarter of the way, in parallel",
         {"--view", "divided", "--figure", "surface", "--division", "0.25", "--projection",
          "parallel"},
         [&](TCanvas& c, int w, int h) {
             RenderDividedScene(c, w, h, 3, surface, viewParallel, DividedCameraStart(),
                                {.Share = 0.25});
         },
         ""},
        {"its camera placed, too far away, and no words",
         {"--view", "divided", "--division", "0", "--divided-azimuth", "10", "--divided-elevation",
          "-20", "--divided-distance", "5000", "--no-labels"},
         [&](TCanvas& c, int w, int h) {
             // The option asks for 5000, but the camera stops at 4000, so the expected scene is
             // drawn from 4000 and the note tells of the change.
             RenderDividedScene(c, w, h, 0, cube, viewPerspective, {10, -20, 4000},
                                {.Share = 0, .Labels = false});
         },
         "Note: --divided-distance 5000 lies outside 2 to 4000; the camera stands at 4000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const char* file : {"p.svg", "p.png"}) {
            // The bare file name lands in the fixture's folder, which SetUp made the current one;
            // Path(file) below names the same file in full.
            TArguments arguments{"--export", file};
            arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
            const TCommandOutcome outcome = ExportCommand(arguments);
            ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
            EXPECT_EQ(outcome.Err, row.Err);
            const TPicture expected = MakePicture(
                std::string_view(file).ends_with("svg") ? TPictureKind::Svg : TPictureKind::Png,
                PictureSize, row.Draw);
            EXPECT_EQ(ReadFile(Path(file)), expected.Data) << file;
        }
    }
}

} // namespace
} // namespace vexilo

#include "ObserverLabels.h"

#include "ImageCanvas.h"
#include "ObserverScene.h"
#include "PictureFont.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace vexilo {
namespace {

using testing_support::RecordedLine;
using testing_support::RecordedText;
using testing_support::RecordingCanvas;

// Right and Bottom are the first column and row outside a box, so boxes that merely touch do not
// meet: columns 0 to 10 and 10 to 20 fail at 10 < 10.
bool Meet(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Shown(const TRect& r)
{
    std::ostringstream text;
    text << "[" << r.Left << ", " << r.Top << " to " << r.Right << ", " << r.Bottom << ")";
    return text.str();
}

// The pixels a recorded text may paint, from the font's own measure of it.
TRect BoxOf(const RecordedText& text)
{
    // The extent's box is relative to the start of the text. TextStart works back from the anchor
    // to that column with the advance, a separate measure from the box's width.
    const TTextExtent extent = PictureTextExtent(text.Text, text.PixelSize);
    const int start = TextStart(text.X, extent.Advance, text.Anchor);
    return {extent.Box.Left + start, extent.Box.Top + text.Y, extent.Box.Right + start,
            extent.Box.Bottom + text.Y};
}

// The eye's marker as drawn: the box of the lines in its colour, none when it is not drawn.
std::optional<TRect> MarkerOf(const std::vector<RecordedLine>& lines)
{
    std::optional<TRect> box;
    for (const RecordedLine& l : lines) {
        if (l.Color != clEyeMarker)
            continue;
        // Line ends are pixels of the line and may come in either order, so they are sorted and 1
        // is added: ends at columns 14 and 10 give Left 10 and Right 15.
        const TRect line{std::min(l.X0, l.X1), std::min(l.Y0, l.Y1), std::max(l.X0, l.X1) + 1,
                         std::max(l.Y0, l.Y1) + 1};
        box = box ? TRect{std::min(box->Left, line.Left), std::min(box->Top, line.Top),
                          std::max(box->Right, line.Right), std::max(box->Bottom, line.Bottom)}
                  : line;
    }
    return box;
}

struct TScene {
    int Figure;
    TSceneValues Values;
    TViewProjection Projection;
    TObserverEye Observer;
    int Width, Height;
};

// Records the words as the picture's canvases measure them.
class WordsRecordingCanvas : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    TTextExtent TextExtent(std::string_view text, int pixelSize) const override
    {
        return PictureTextExtent(text, pixelSize);
    }
};

// Text measured while the scene is drawn gets the font's extents from WordsRecordingCanvas. The
// return keeps the RecordingCanvas part alone, so callers read Lines and Texts from it and measure
// through BoxOf.
RecordingCanvas Recorded(const TScene& s, bool labels = true)
{
    WordsRecordingCanvas canvas(s.Width, s.Height);
    RenderObserverScene(canvas, s.Width, s.Height, s.Figure, s.Values, s.Projection, s.Observer,
                        {.Labels = labels});
    return canvas;
}

TScene StartOf(int figure, TViewProjection projection, int width, int height)
{
    const TSceneValues values = *FigurePreset(figure);
    return {figure, values, projection, ObserverStart(figure, values, projection), width, height};
}

// The observer's point looked at, moved along its own right or up by the amount that puts the
// main eye's marker at the wanted column or row: found by halving, as the marker moves against
// the point looked at.
TScene EyeMovedTo(TScene s, int column, int row)
{
    // Both directions are unit vectors, square to each other and to the line of sight, so the
    // search for the row can follow the one for the column without moving the marker sideways.
    // They depend on the two angles, which shift leaves alone.
    const double t = DegToRad(s.Observer.Azimuth), f = DegToRad(s.Observer.Elevation);
    const double right[3] = {std::cos(t), std::sin(t), 0};
    const double up[3] = {-std::sin(t) * std::sin(f), std::cos(t) * std::sin(f), std::cos(f)};
    const auto shift = [&](const double* along, double by, int wanted, bool across) {
        // Each trial starts from this copy, so k is the whole displacement and not a step from the
        // last trial. The second call copies the observer that the first has already moved.
        const TObserverEye from = s.Observer;
        double low = -by, high = by;
        // Each step draws the whole scene, so the two searches make 120 drawings. With a distance
        // of 60 the first trial is k = 0 and the second 30 or -30.
        for (int step = 0; step < 60; ++step) {
            const double k = (low + high) / 2;
            for (int i = 0; i < 3; ++i)
                s.Observer.Target[i] = from.Target[i] + k * along[i];
            const auto marker = MarkerOf(Recorded(s, false).Lines);
            const int at = !marker ? -1
                           : across ? (marker->Left + marker->Right) / 2
                                    : (marker->Top + marker->Bottom) / 2;
            // Off the picture the marker is gone; its side is told by which end k came from.
            const bool beyond = marker ? (across ? at < wanted : at > wanted) : k > 0;
            (beyond ? high : low) = k;
        }
    };
    shift(right, s.Observer.Distance, column, true);
    shift(up, s.Observer.Distance, row, false);
    return s;
}

// The scene comes from a function so that the halving in EyeMovedTo runs inside the test that
// needs it, not while the suite is registered.
struct EyeRow {
    const char* Name;
    std::function<TScene()> Scene;
};

// GoogleTest finds this by the argument's type, so it must stay in EyeRow's namespace; without it
// a failing row is printed as raw bytes.
void PrintTo(const EyeRow& row, std::ostream* out) { *out << row.Name; }

class ObserverLabelsPlaced : public ::testing::TestWithParam<EyeRow> {};

// The picture as the image canvas draws it.
QImage Drawn(const TScene& scene, bool labels)
{
    QImage image(scene.Width, scene.Height, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    RenderObserverScene(canvas, scene.Width, scene.Height, scene.Figure, scene.Values,
                        scene.Projection, scene.Observer, {.Labels = labels});
    return image;
}

// How many pixels of the box a line of the picture without words paints.
int LinePixelsIn(const QImage& plain, const TRect& box)
{
    int painted = 0;
    for (int row = std::max(box.Top, 0); row < std::min(box.Bottom, plain.height()); ++row)
        for (int column = std::max(box.Left, 0); column < std::min(box.Right, plain.width()); ++column)
            painted += plain.pixel(column, row) == qRgb(255, 255, 255) ? 0 : 1;
    return painted;
}

// Every word lies inside the picture, clear of every line (the eye's marker among them) and of
// every other word, and the words that name what is on the picture are there.
TEST_P(ObserverLabelsPlaced, insideThePictureClearOfEveryLineAndOfEachOther)
{
    const TScene scene = GetParam().Scene();
    const RecordingCanvas canvas = Recorded(scene);
    const QImage plain = Drawn(scene, false);
    const std::optional<TRect> marker = MarkerOf(canvas.Lines);
    ASSERT_TRUE(marker.has_value()) << "the row's eye must be on the picture";
    std::vector<std::string> words;
    for (const RecordedText& text : canvas.Texts)
        words.push_back(text.Text);
    EXPECT_NE(std::find(words.begin(), words.end(), "eye"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "seen"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "clipped away"), words.end());

    const TRect picture{0, 0, scene.Width, scene.Height};
    for (std::size_t i = 0; i < canvas.Texts.size(); ++i) {
        const TRect box = BoxOf(canvas.Texts[i]);
        SCOPED_TRACE(canvas.Texts[i].Text);
        EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= picture.Right &&
                    box.Bottom <= picture.Bottom)
            << Shown(box);
        EXPECT_FALSE(Meet(box, *marker)) << Shown(box) << " and the marker " << Shown(*marker);
        EXPECT_EQ(LinePixelsIn(plain, box), 0) << Shown(box);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Meet(box, BoxOf(canvas.Texts[j]))) << "and " << canvas.Texts[j].Text;
    }
}

// How far the box lies from the nearest pixel of the lines.
double DistanceToLines(const TRect& box, const std::vector<RecordedLine>& lines)
{
    double least = 1e9;
    for (const RecordedLine& l : lines) {
        const int steps = std::max({std::abs(l.X1 - l.X0), std::abs(l.Y1 - l.Y0), 1});
        for (int k = 0; k <= steps; ++k) {
            const double x = l.X0 + double(l.X1 - l.X0) * k / steps;
            const double y = l.Y0 + double(l.Y1 - l.Y0) * k / steps;
            const double dx = std::max({box.Left - x, 0.0, x - box.Right});
            const double dy = std::max({box.Top - y, 0.0, y - box.Bottom});
            least = std::min(least, std::hypot(dx, dy));
        }
    }
    return least;
}

// "eye", the screen's words and "line of sight" each stand within a fifth of the picture's
// shorter side of the lines that draw what they name.
TEST_P(ObserverLabelsPlaced, standNearWhatTheyName)
{
    const TScene scene = GetParam().Scene();
    const RecordingCanvas canvas = Recorded(scene);
    const double near = std::min(scene.Width, scene.Height) / 5.0;
    for (const RecordedText& text : canvas.Texts) {
        const TColor named = text.Text == "eye"                  ? clEyeMarker
                             : text.Text == "line of sight"      ? clLineOfSight
                             : text.Text.starts_with("screen ") ? clScreenEdge
                                                                 : TColor{0xFFFFFFFF};
        if (named == TColor{0xFFFFFFFF})
            continue;
        std::vector<RecordedLine> lines;
        std::copy_if(canvas.Lines.begin(), canvas.Lines.end(), std::back_inserter(lines),
                     [&](const RecordedLine& l) { return l.Color == named; });
        EXPECT_LE(DistanceToLines(BoxOf(text), lines), near) << text.Text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ObserverLabels, ObserverLabelsPlaced,
    ::testing::Values(
        EyeRow{"theCubesStartInTheWindow", [] { return StartOf(0, viewPerspective, 560, 420); }},
        EyeRow{"theFieldInParallel", [] { return StartOf(4, viewParallel, 560, 420); }},
        EyeRow{"theSphereInCubeLarge", [] { return StartOf(2, viewPerspective, 2400, 1800); }},
        EyeRow{"theSmallestPictureWithWords", [] { return StartOf(0, viewPerspective, 334, 250); }},
        EyeRow{"aTallPicture", [] { return StartOf(3, viewPerspective, 300, 700); }},
        EyeRow{"theEyeAtTheRightEdge",
               [] { return EyeMovedTo(StartOf(0, viewPerspective, 560, 420), 555, 210); }},
        EyeRow{"theEyeInTheTopLeftCorner",
               [] { return EyeMovedTo(StartOf(0, viewPerspective, 560, 420), 4, 4); }},
        EyeRow{"theEyeInTheBottomLeftCornerWhereTheLegendStands",
               [] { return EyeMovedTo(StartOf(3, viewPerspective, 560, 420), 12, 410); }},
        EyeRow{"theEyeSeenFromBelow",
               [] {
                   TScene s = StartOf(0, viewPerspective, 560, 420);
                   s.Observer.Elevation = -60;
                   return s;
               }}),
    [](const ::testing::TestParamInfo<EyeRow>& row) { return std::string(row.param.Name); });

TEST(ObserverLabels, nameTheScreenByTheValuesAsTypedAndShowEachOfTheFiguresColours)
{
    TScene scene = StartOf(4, viewPerspective, 560, 420);
    scene.Values.ScreenWidthHeight = 7;
    scene.Values.ScreenToCamera = 20;
    // ObserverStart derives the observer from the values, so it is called again after they change.
    scene.Observer = ObserverStart(4, scene.Values, viewPerspective);
    const RecordingCanvas canvas = Recorded(scene);
    std::vector<std::string> words;
    std::vector<TColor> swatches;
    for (const RecordedText& text : canvas.Texts) {
        words.push_back(text.Text);
        if (text.Text == "\u2014")
            swatches.push_back(text.Color);
    }
    EXPECT_NE(std::find(words.begin(), words.end(), "screen 7 x 7 at 20"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "line of sight"), words.end());

    // The colours of the field's lines, markings and goal posts as its own picture draws them,
    // then the grey of what is cut away.
    std::vector<TColor> drawn;
    for (const RecordedLine& line : testing_support::RecordScene(4, *FigurePreset(4)))
        if (std::find(drawn.begin(), drawn.end(), line.Color) == drawn.end())
            drawn.push_back(line.Color);
    // Three field colours and the grey. The count is asserted because back() needs an element; k +
    // 1 < size() then visits 0, 1 and 2 and leaves the grey out.
    ASSERT_EQ(swatches.size(), 4u);
    EXPECT_EQ(swatches.back(), clClippedAway);
    for (std::size_t k = 0; k + 1 < swatches.size(); ++k)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), swatches[k]), drawn.end()) << k;
}

// Words only: the lines are the unlabelled picture's, and without a main view nothing is named.
TEST(ObserverLabels, addNoLineAndAreLeftOutWithoutAMainView)
{
    const TScene scene = StartOf(0, viewPerspective, 560, 420);
    const RecordingCanvas labelled = Recorded(scene), plain = Recorded(scene, false);
    EXPECT_FALSE(labelled.Texts.empty());
    EXPECT_TRUE(plain.Texts.empty());
    EXPECT_EQ(labelled.Lines, plain.Lines);

    TScene noMain = scene;
    // The observer is kept from the working scene, so it is the main view that fails and not the
    // observer's own.
    noMain.Values.ScreenToCamera = 0;
    EXPECT_TRUE(Recorded(noMain).Texts.empty());
}

// Where the picture is too small for words to help, they are left out, and they come back
// from 250 pixels on its shorter side.
TEST(ObserverLabels, areLeftOutOfAPictureTooSmallForThemToHelp)
{
    for (const auto& [width, height, any] : {std::tuple{160, 120, false}, std::tuple{600, 249, false},
                                             std::tuple{249, 600, false}, std::tuple{600, 250, true},
                                             std::tuple{250, 250, true}})
        EXPECT_EQ(Recorded(StartOf(0, viewPerspective, width, height)).Texts.empty(), !any)
            << width << " x " << height;
}

// The labelled picture differs from the plain one only inside the words' boxes, and each word
// paints some of its box.
TEST(ObserverLabels, changeThePictureOnlyInsideTheirBoxes)
{
    for (const TScene& scene : {StartOf(0, viewPerspective, 560, 420),
                                StartOf(4, viewParallel, 1200, 900)}) {
        const QImage labelled = Drawn(scene, true), plain = Drawn(scene, false);
        std::vector<TRect> boxes;
        for (const RecordedText& text : Recorded(scene).Texts)
            boxes.push_back(BoxOf(text));
        std::vector<int> changed(boxes.size(), 0);
        int outside = 0;
        for (int row = 0; row < scene.Height; ++row)
            for (int column = 0; column < scene.Width; ++column) {
                if (labelled.pixel(column, row) == plain.pixel(column, row))
                    continue;
                bool inside = false;
                for (std::size_t k = 0; k < boxes.size(); ++k)
                    if (Meet(boxes[k], {column, row, column + 1, row + 1})) {
                        ++changed[k];
                        inside = true;
                    }
                outside += inside ? 0 : 1;
            }
        EXPECT_EQ(outside, 0) << scene.Width;
        for (std::size_t k = 0; k < boxes.size(); ++k)
            EXPECT_GT(changed[k], 0) << k;
    }
}

} // namespace
} // namespace vexilo

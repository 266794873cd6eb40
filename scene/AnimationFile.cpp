/*
 * Draws a rotation's frames with RenderScene and writes them to a file as a GIF.
 */
#include "AnimationFile.h"

#include <QFile>

namespace vexilo {

void WriteAnimationFile(const QString& fileName, const TFigure* figure,
                        const std::vector<TTurntableFrame>& frames, TViewProjection projection,
                        const TAnimationProgress& progress)
{
    TAnimation animation{PictureSize, PictureSize, FrameDelays(frames), {}};
    animation.MakeDrawing = [&]() -> TFrameDrawing {
        // Runs on several threads at once, which share figure and frames by reference;
        // WriteGifAnimation joins them before it returns, so both outlive the drawing.
        return [&](int k, TCanvas& canvas, int width, int height) {
            RenderScene(canvas, width, height, figure,
                        frames[static_cast<std::size_t>(k)].Values, projection);
        };
    };
    WriteFileWhole(QFile::encodeName(fileName).toStdString(), [&](const TFileWrite& write) {
        WriteGifAnimation(animation, write, progress);
    });
}

} // namespace vexilo

#pragma once

#include "FigureTable.h"
#include "GifAnimation.h"
#include "SceneRendering.h"
#include "TurntableFrames.h"

#include <QString>

#include <vector>

namespace vexilo {

// The window's Save Animation As: the rotation's frames at the window's picture size as a
// GIF, written as WriteFileWhole writes. Raises EFileNotWritten for a failed write,
// EWriteCancelled when the progress stops it, and passes a rendering error on unchanged; in
// each case the file stays as it was.
void WriteAnimationFile(const QString& fileName, const TFigure* figure,
                        const std::vector<TTurntableFrame>& frames, TViewProjection projection,
                        const TAnimationProgress& progress = {});

} // namespace vexilo

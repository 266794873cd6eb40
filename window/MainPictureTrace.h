#pragma once

#include "ObserverTraceMarks.h"
#include "SceneValues.h"
#include "SegmentTrace.h"

#include <QWidget>

#include <optional>

namespace vexilo {

// A trace of the main picture as a window beside it marks it. The main window draws its picture
// at its screen's own resolution, so a trace counts the pixels of a picture that is PictureSize
// at that resolution.
inline TObserverTrace MainPictureTrace(const QWidget& window,
                                       const std::optional<TSegmentTrace>& traced, int stage)
{
    if (!traced)
        return {};
    const QWidget* main = window.parentWidget() != nullptr ? window.parentWidget() : &window;
    const int side = qRound(PictureSize * main->devicePixelRatioF());
    return {&*traced, stage, side, side};
}

} // namespace vexilo

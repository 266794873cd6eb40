#pragma once

#include "Canvas.h"

namespace vexilo {

// Flushes a canvas when the scope ends, also when a figure raises: what was drawn before an
// error is shown too.
class TFlushedOnExit {
public:
    explicit TFlushedOnExit(TCanvas& canvas) : Canvas(canvas) {}
    ~TFlushedOnExit() { Canvas.Flush(); }
    TFlushedOnExit(const TFlushedOnExit&) = delete;
    TFlushedOnExit& operator=(const TFlushedOnExit&) = delete;

private:
    TCanvas& Canvas;
};

} // namespace vexilo

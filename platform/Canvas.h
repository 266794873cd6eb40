#pragma once

#include "Colors.h"

#include <cstdint>

namespace vexilo {

// A rectangle of canvas pixels; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

// The part of a rectangle that lies on a canvas of the given size; empty where none does.
inline TRect OnCanvas(const TRect& rect, int width, int height)
{
    return {rect.Left > 0 ? rect.Left : 0, rect.Top > 0 ? rect.Top : 0,
            rect.Right < width ? rect.Right : width, rect.Bottom < height ? rect.Bottom : height};
}

// A line that a canvas holds back to draw later, with its pen in the canvas's own form.
struct TQueuedLine {
    int X0, Y0, X1, Y1;
    std::uint32_t Pen;
};

// What the drawing engine needs of a surface: rows count downward from the top, as on screen.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual TRect ClipRect() const = 0;
    virtual void SetPenColor(TColor color) = 0;
    virtual TColor PenColor() const = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y) with the pen, then moves there.
    virtual void LineTo(int x, int y) = 0;
    // MoveTo(x0, y0) then LineTo(x1, y1) in one call, the engine's every line.
    virtual void DrawLine(int x0, int y0, int x1, int y1)
    {
        MoveTo(x0, y0);
        LineTo(x1, y1);
    }
    // A canvas may hold lines back and draw them together; once this returns, every line handed
    // over so far is in its picture.
    virtual void Flush() {}
    // Fills the rectangle with the brush, which is solid white.
    virtual void FillRect(const TRect& rect) = 0;

    // DrawLine, without a call while the canvas has room for the line in its queue: a redraw
    // hands over lines by the thousand, and each then costs a handful of stores.
    void HandOverLine(int x0, int y0, int x1, int y1)
    {
        if (QueueHasRoom()) [[likely]] {
            QueueLine(x0, y0, x1, y1);
            return;
        }
        DrawLine(x0, y0, x1, y1);
    }
    bool QueueHasRoom() const { return QueueNext != QueueEnd; }
    // The same as HandOverLine where QueueHasRoom() has just said so.
    void QueueLine(int x0, int y0, int x1, int y1) { *QueueNext++ = {x0, y0, x1, y1, QueuePen}; }

protected:
    // A canvas that holds lines back may point these at the free part of its queue: a line
    // written there is its to draw as if DrawLine had been called, the current position then
    // being the line's end. DrawLine is called once the queue is full, or always while both are
    // null, as in a canvas that draws each line at once.
    TQueuedLine* QueueNext = nullptr;
    TQueuedLine* QueueEnd = nullptr;
    std::uint32_t QueuePen = 0; // the pen for lines written to the queue
};

} // namespace vexilo

#pragma once

#include "FollowedScene.h"
#include "ObserverScene.h"
#include "SceneRendering.h"
#include "SegmentTrace.h"

#include <QKeyCombination>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;

namespace vexilo {

class PictureWidget;

// "Observer View": the main eye's scene seen from outside, drawn at the window's own size. The
// main window hands it every redraw while it is visible. Its eye is its own: dragging turns it,
// the wheel moves it toward the pointer (+ and - toward the middle), a drag with the right button
// or with Shift pans it, the arrow keys step it, Frame the Figure fits the figure into the
// picture, and Home or a double-click put it back where it starts, as it does whenever the
// figure changes.
class ObserverWindow : public QWidget {
    Q_OBJECT

public:
    explicit ObserverWindow(QWidget* parent = nullptr);

    // The figure (nullptr for none) must last until the next Follow or the window's end. Its
    // outline is traced once and kept while the window follows it, so a figure made anew in
    // its place is told with FigureRemade before it is followed again.
    // The trace, if given, is marked as ShowTrace marks it, in the same drawing.
    void Follow(const TFigure* figure, const TSceneValues& values, TViewProjection projection,
                const TSegmentTrace* trace = nullptr, int stage = 0);
    void FigureRemade();
    // Marks one segment of the main redraw as the pipeline took it, up to the given stage (see
    // TraceStageAt; kept within the trace's stages), or none for nullptr. The trace is copied; it
    // is shown until the next call. Its pixels are those of the parent's picture, PictureSize at
    // the parent's resolution; a trace of a figure other than the one followed marks nothing.
    void ShowTrace(const TSegmentTrace* trace, int stage);
    TObserverEye Eye() const { return ObserverEye; }
    // Puts the observer there, its distance kept within range, and draws what it sees: the one
    // way its drags, wheel, keys and reset move it.
    void PlaceEye(const TObserverEye& eye);
    // What the picture cannot show, in words; empty when it shows everything.
    QString Note() const;

    // The keys of the window's own commands, for whoever lists them.
    static constexpr QKeyCombination FrameFigureKey{Qt::Key_F};
    static constexpr QKeyCombination ResetKey{Qt::Key_Home};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Redraw();
    void Turn(int acrossDegrees, int upDegrees);
    void MoveEye(const std::function<TObserverEye(int width, int height)>& moved);
    void Zoom(int notches, QPointF toward);
    void Pan(QPointF from, QPointF to);
    void FrameFigure();
    void ResetEye();

    PictureWidget* Picture = nullptr;
    QLabel* NoteLabel = nullptr;
    QAction* PictureOnScreen = nullptr;
    QAction* Labels = nullptr;

    TFollowedScene Scene;
    TObserverEye ObserverEye{};
};

} // namespace vexilo

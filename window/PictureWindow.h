#pragma once

#include "SceneRendering.h"

#include <QList>
#include <QWidget>

class QAction;

namespace vexilo {

class PictureWidget;

// "Picture Window": the main eye's picture, large, for a room or a projector. It is drawn anew at
// the window's own size in device pixels, so its lines stay one pixel wide: the square picture
// that the export draws at the smaller side, centred on white, with the followed segment marked
// as that export marks it. The main window hands it every redraw while it is visible and works
// the requests of its picture as those of its own: a click near a line picks that segment, ]
// and [ step, Escape follows none. F11 and a double-click switch full screen; Escape with no
// segment followed leaves full screen, or else closes the window.
class PictureWindow : public QWidget {
    Q_OBJECT

public:
    // The commands of the main picture that this picture takes too, with their keys.
    PictureWindow(QWidget* parent, const QList<QAction*>& pictureCommands);

    // The figure (nullptr for none) must last until the next Follow or the window's end. The
    // segment followed, from 1, is marked; 0 for none.
    void Follow(const TFigure* figure, const TSceneValues& values, TViewProjection projection,
                int segment = 0);
    // No segment is followed: the mark goes, and the picture stays as it is.
    void FollowNoSegment();
    // Drags, the wheel and the arrow keys on it ask for the main picture's turns and zooms.
    PictureWidget& Picture() const { return *Shown; }
    void ToggleFullScreen();

signals:
    // A click near a drawn line of its picture: that segment, from 1.
    void SegmentPicked(int segment);
    void SegmentClearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Redraw();
    // A new picture of the window's size and resolution, drawn.
    void RedrawAtShownSize();
    void StepBackOnEscape();
    void Pick(QPoint position);
    // The square that the picture is drawn in, in the image's pixels.
    QRect Square() const;

    PictureWidget* Shown = nullptr;
    QAction* FullScreen = nullptr;

    bool HasScene = false;
    const TFigure* Figure = nullptr;
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
    int Segment = 0;
};

} // namespace vexilo

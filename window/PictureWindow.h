#pragma once

#include "SceneRendering.h"

#include <QList>
#include <QWidget>

class QAction;

namespace vexilo {

class PictureWidget;

// "Picture Window": the main eye's picture, large, for a room or a projector. It is drawn anew at
// the window's own size in device pixels, so its lines stay one pixel wide: the square picture
// that the export draws at the smaller side, centred on white. The main window hands it every
// redraw while it is visible and works the requests of its picture as those of its own. F11 and
// a double-click switch full screen; Escape leaves full screen, or else closes the window.
class PictureWindow : public QWidget {
    Q_OBJECT

public:
    // The commands of the main picture that this picture takes too, with their keys.
    PictureWindow(QWidget* parent, const QList<QAction*>& pictureCommands);

    // The figure (nullptr for none) must last until the next Follow or the window's end.
    void Follow(const TFigure* figure, const TSceneValues& values, TViewProjection projection);
    // Drags, the wheel and the arrow keys on it ask for the main picture's turns and zooms.
    PictureWidget& Picture() const { return *Shown; }
    void ToggleFullScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Redraw();
    // A new picture of the window's size and resolution, drawn.
    void RedrawAtShownSize();
    void LeaveFullScreenOrClose();

    PictureWidget* Shown = nullptr;
    QAction* FullScreen = nullptr;

    bool HasScene = false;
    const TFigure* Figure = nullptr;
    TSceneValues Values{};
    TViewProjection Projection = viewPerspective;
};

} // namespace vexilo

#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QScrollArea;

namespace vexilo {

// "Keys and Mouse": every way to turn, zoom, reset, save, copy and open the other windows,
// in a small window of its own that Escape closes. The commands are listed with their keys as
// the actions carry them, so the two never disagree. Made smaller than the list, as on a short
// screen, it scrolls.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow(QWidget* parent, const QList<QAction*>& commands);

    // The whole list, which a window's own sizing would cut to two thirds of the screen.
    QSize sizeHint() const override;

private:
    QScrollArea* Rows = nullptr;
};

} // namespace vexilo

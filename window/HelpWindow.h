#pragma once

#include <QList>
#include <QWidget>

class QAction;

namespace vexilo {

// "Keys and Mouse": every way to turn, zoom, reset, save, copy and open the other windows,
// in a small window of its own that Escape closes. The commands are listed with their keys as
// the actions carry them, so the two never disagree.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow(QWidget* parent, const QList<QAction*>& commands);
};

} // namespace vexilo

#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace vexilo {

// One way to work the window: the keys or the mouse, and what they do.
struct THelpRow {
    QString Keys;
    QString Does;
};

// "Keys and Mouse": every way to turn, zoom, reset, save, copy and open the other windows,
// in a small window of its own that Escape closes.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow(QWidget* parent, const std::vector<THelpRow>& rows);
};

} // namespace vexilo

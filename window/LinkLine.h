#pragma once

#include <QLabel>

namespace vexilo {

// A line of text that opens something when clicked: it shows the hand cursor and emits Click
// when the left button is released over it.
class LinkLine : public QLabel {
    Q_OBJECT

public:
    explicit LinkLine(QWidget* parent = nullptr);

signals:
    void Click(QObject* Sender);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vexilo

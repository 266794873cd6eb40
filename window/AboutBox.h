#pragma once

#include <QWidget>

namespace vexilo {

// "About Vexilo": the program's version, the version of Qt it runs on, what it is for and its
// licence.
class AboutBox : public QWidget {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent);
};

} // namespace vexilo

#pragma once

#include <QImage>
#include <QWidget>

namespace vexilo {

// Shows the picture unscaled at its top-left corner. Everything is drawn into the image; the
// widget only copies it to the screen when told that it changed.
class PictureWidget : public QWidget {
    Q_OBJECT

public:
    explicit PictureWidget(QWidget* parent = nullptr);

    // Makes a new white picture of the given size, replacing the old one.
    void CreatePicture(int width, int height);
    QImage& Picture() { return Image; }
    const QImage& Picture() const { return Image; }
    void PictureChanged() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Image;
};

} // namespace vexilo

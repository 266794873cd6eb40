/*
 * Runs a drawing callback on the widget's own image and turns the words it returns, or a
 * std::exception it throws, into the note, so picture and note are refreshed together.
 */
#include "NotedPicture.h"

#include "ImageCanvas.h"
#include "PictureWidget.h"

#include <QLabel>

#include <exception>

namespace vexilo {

void DrawNotedPicture(PictureWidget& picture, QLabel& note, const QString& cannot,
                      const std::function<std::string(TCanvas&, int width, int height)>& draw)
{
    QImage& image = picture.Picture();
    QString said;
    try {
        TImageCanvas canvas(image);
        said = QString::fromStdString(draw(canvas, image.width(), image.height()));
    } catch (const std::exception& error) {
        said = cannot + QStringLiteral(": ") + QString::fromUtf8(error.what());
    }
    note.setText(said);
    note.setVisible(!said.isEmpty());
    // Needed after a failure too, as the image may already be partly drawn.
    picture.PictureChanged();
}

} // namespace vexilo

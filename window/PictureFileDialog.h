#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vexilo {

// The user's answer to "Save Picture As...": the file name as typed and the chosen filter. An
// empty name means the user cancelled.
struct TSaveChoice {
    QString FileName;
    QString Filter;
};

extern const QString PngPictureFilter;
extern const QString SvgPictureFilter;

// Asks for the file. The application's chooser opens a file dialog starting at suggested; tests
// install one that answers at once.
using TSaveFileChooser = std::function<TSaveChoice(QWidget* parent, const QString& suggested)>;

// Installs a chooser (an empty one goes back to the dialog) and returns the previous one.
TSaveFileChooser SetSaveFileChooser(TSaveFileChooser chooser);
TSaveChoice ChooseSaveFile(QWidget* parent, const QString& suggested);

// The file to write: a name that already ends in .png or .svg keeps its kind; any other gets the
// extension of the chosen filter (PNG unless the SVG filter was chosen).
QString PictureFileName(const TSaveChoice& choice);

} // namespace vexilo

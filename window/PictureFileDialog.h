#pragma once

#include <QString>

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

// Asks for the file with a file dialog that starts at suggested.
TSaveChoice AskForPictureFile(QWidget* parent, const QString& suggested);

// The file name that Save Picture As suggests for a figure: its name, with the characters that a
// file name cannot hold (a formula's "/" among them) as "_", and the PNG extension.
QString SuggestedPictureName(const QString& figureName);

// The file to write: a name that already ends in .png or .svg keeps its kind; any other gets the
// extension of the chosen filter (PNG unless the SVG filter was chosen).
QString PictureFileName(const TSaveChoice& choice);

} // namespace vexilo

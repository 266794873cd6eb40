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

extern const QString GifAnimationFilter;

// The same dialog for "Save Animation As...", with the GIF filter alone; an empty name cancels.
QString AskForAnimationFile(QWidget* parent, const QString& suggested);

// The file name that Save Picture As suggests for a figure: its name, with the characters that a
// file name cannot hold (a formula's "/" among them) as "_", and the PNG extension.
QString SuggestedPictureName(const QString& figureName);

// The file to write: a name that already ends in .png or .svg keeps its kind; any other gets the
// extension of the chosen filter (PNG unless the SVG filter was chosen).
QString PictureFileName(const TSaveChoice& choice);

// The animation's file: a name that ends in .gif, in any case, as it is; any other with .gif.
QString AnimationFileName(const QString& typed);

} // namespace vexilo

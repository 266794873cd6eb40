#pragma once

#include "Canvas.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;

namespace vexilo {

class PictureWidget;

// Draws a view beside the main picture into the widget's image and shows it, with what the
// drawing has to say in the note under it, hidden when it says nothing. A drawing that raises is
// said there too, after `cannot` ("The observer's view cannot be drawn"): such a view is redrawn
// from every change of the main window, so it never raises.
void DrawNotedPicture(PictureWidget& picture, QLabel& note, const QString& cannot,
                      const std::function<std::string(TCanvas&, int width, int height)>& draw);

} // namespace vexilo

#pragma once

#include "PictureWords.h"

#include <QImage>

namespace vexilo {

// The picture's canvas: the pixel canvas on the pixels of a 32-bit QImage, with words in the
// pictures' font as FreeType draws it. The image belongs to the caller, must outlive the canvas and keep its size, and
// is changed only through the canvas while the canvas lives. The canvas detaches the image when
// it is made, so a copy taken before then keeps what it had; one taken while it lives shares
// what it draws.
class TImageCanvas : public TWordsCanvas {
public:
    // An image of another format is converted to Format_RGB32 first.
    explicit TImageCanvas(QImage& image);
};

} // namespace vexilo

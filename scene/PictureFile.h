#pragma once

#include "SceneRendering.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vexilo {

enum class TPictureKind { Png, Svg };

// The kind that a file name's extension names, without regard to case.
std::optional<TPictureKind> PictureKindOf(const QString& fileName);
// Why a file name names no kind of picture, in words for the user.
std::string UnknownKindMessage(const QString& fileName);
// A text in double quotes; a file name also with the system's separators.
std::string Quoted(std::string_view text);
std::string Quoted(const QString& text);

// Renders the picture and writes it to fileName: a PNG of the picture itself, or an SVG of its
// lines, chosen by the extension without regard to case. The file is written whole or not at
// all; an existing file is replaced only by a complete one. Raises Exception for an unknown
// extension or a folder that is missing or not writable, and passes a rendering error on
// unchanged, leaving the file untouched.
void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values);

} // namespace vexilo

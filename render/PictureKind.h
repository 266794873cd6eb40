#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexilo {

enum class TPictureKind { Png, Svg };

// The kind that a file name's extension names, without regard to case.
std::optional<TPictureKind> PictureKindOf(std::string_view fileName);
// Whether a file name's extension names a GIF, without regard to case.
bool NamesGif(std::string_view fileName);
// Why a file name names no kind of picture, in words for the user: the kinds, as ".png or .svg".
std::string UnknownKindMessage(std::string_view fileName,
                               std::string_view kinds = ".png or .svg");

} // namespace vexilo

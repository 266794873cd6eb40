/*
 * Judges a file name by what follows the last dot of its base name, and words the message for a
 * name that fits no kind.
 */
#include "PictureKind.h"

#include "TextHelpers.h"

namespace vexilo {

namespace {

// Only the letters A to Z are changed, so the result does not depend on the locale.
std::string Lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Suffix(std::string_view fileName)
{
    const std::string_view base = BaseName(fileName);
    const auto dot = base.rfind('.');
    // "plot.old.PNG" gives "PNG" and ".png" gives "png", while "plot" and "plot." both give an
    // empty suffix and so get the message about no extension.
    return dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
}

} // namespace

std::optional<TPictureKind> PictureKindOf(std::string_view fileName)
{
    const std::string suffix = Lowered(Suffix(fileName));
    if (suffix == "png")
        return TPictureKind::Png;
    if (suffix == "svg")
        return TPictureKind::Svg;
    return std::nullopt;
}

bool NamesGif(std::string_view fileName) { return Lowered(Suffix(fileName)) == "gif"; }

std::string UnknownKindMessage(std::string_view fileName, std::string_view kinds)
{
    const std::string_view suffix = Suffix(fileName);
    if (suffix.empty())
        return "The file name " + Quoted(fileName) + " has no extension: use " +
               std::string(kinds);
    const std::string extension = std::string(".").append(suffix);
    return "Unknown picture type " + Quoted(extension) + " of " + Quoted(fileName) + ": use " +
           std::string(kinds);
}

} // namespace vexilo

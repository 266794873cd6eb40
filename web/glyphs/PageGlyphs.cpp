// The page's glyphs: the pictures' font drawn once by the desktop's own font code, for the
// characters of the pictures' words, one file for each size they may have, FOLDER/SIZE.bin,
// which the page fetches when a picture needs that size (web/GlyphTable.h reads them).
//   vexilo_page_glyphs FOLDER

#include "Exceptions.h"
#include "GlyphTable.h"
#include "PictureFont.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace vexilo;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vexilo_page_glyphs FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (int size = PageGlyphSizes.Min; size <= PageGlyphSizes.Max; ++size) {
            const TPictureFontSize font = PictureFontAt(size, PageGlyphCharacters);
            if (font.Glyphs.size() != PageGlyphCharacters.size())
                throw Exception("The pictures' font lacks a character of the page's words");
            const std::vector<unsigned char> bytes =
                GlyphTableBytes(size, font.Ascent, font.Descent, font.Glyphs);
            std::ofstream out(folder / (std::to_string(size) + ".bin"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out)
                throw Exception("Cannot write the page's glyphs into " + folder.string());
        }
    } catch (const std::exception& error) {
        std::cerr << "vexilo_page_glyphs: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

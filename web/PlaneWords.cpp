// The size of the words on the page's plane of the division, whose glyphs the page fetches
// (glyphs/SIZE.bin) and hands over before the plane has its words.

#include "NineRegions.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int vexilo_plane_word_size(int width, int height)
{
    return vexilo::NineRegionsWordSize(width, height);
}

#pragma once

#include <QFont>

namespace vexilo {

// The layout names fonts of another system; fonts that Debian has stand in for them, for the
// whole application. Called once at start-up, before the first window is built.
void SubstituteLayoutFonts();

// The system's fixed-pitch family and nothing else, for numbers in columns of equal digits: the
// size and weight still come from the window, so that its text can be made larger as a whole.
// Its text is laid out without shaping, which a fixed pitch leaves nothing to do for numbers and
// short words: each new number of an animation is a lookup of its glyphs, and looks the same.
QFont FixedPitchFamily();

} // namespace vexilo

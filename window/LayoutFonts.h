#pragma once

namespace vexilo {

// The layout names fonts of another system; fonts that Debian has stand in for them, for the
// whole application. Called once at start-up, before the first window is built.
void SubstituteLayoutFonts();

} // namespace vexilo

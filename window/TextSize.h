#pragma once

namespace vexilo {

// How large a window's text is, in percent of the desktop's own size: from a little smaller up
// to three times as large, for a room that reads it on a projector. A size between two steps
// goes to the next one up or down.
inline constexpr int NormalTextSize = 100;
int LargerTextSize(int percent);
int SmallerTextSize(int percent);
// A size that was remembered, or given from outside, on the nearest step.
int TextSizeStep(int percent);

// The Viewing Pipeline's text size between runs: the normal size until one is remembered.
int RecallPipelineTextSize();
void RememberPipelineTextSize(int percent);

} // namespace vexilo

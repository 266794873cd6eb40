#pragma once

#include "TraceNumbers.h"

#include <cstdint>
#include <span>
#include <string>

namespace vexilo {

// How a trace is written: readable text, one JSON object per line, a Markdown table for slides
// and notes, or CSV for a spreadsheet. Each holds the same stages and numbers.
enum class TTraceFormat : std::uint8_t { Text, Json, Markdown, Csv };

// The traced segments of a redraw of count segments, one after another, written whole: CSV's
// header comes once, before the first. Text, Markdown and CSV show the numbers with four
// decimals; every number of the JSON reads back as the same double.
std::string TraceInFormat(TTraceFormat format, std::span<const TTraceNumbers> segments, int count);

} // namespace vexilo

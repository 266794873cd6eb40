#pragma once

// The page's entry points, built natively for the fuzzer: kept as every extern "C" function is.
#define EMSCRIPTEN_KEEPALIVE

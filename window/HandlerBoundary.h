#pragma once

#include "ErrorReport.h"

#include <exception>

namespace vexilo {

// Runs a handler's body and hands an error that leaves it to the application's report, so that
// no exception crosses Qt's signal or event code.
template <typename Body>
void AtHandlerBoundary(TErrorOrigin origin, Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) { // vexilo::Exception and everything else
        ReportError(error.what(), origin);
    }
}

} // namespace vexilo

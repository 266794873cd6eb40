/*
 * Fills a TWindowServices with working defaults, each member a plain function or a lambda without
 * captures, so the result depends on no other object's lifetime. The two counter functions belong
 * together: the value is in nanoseconds, and the frequency must match that unit.
 */
#include "WindowServices.h"

#include "TextSize.h"

#include <QDesktopServices>

#include <chrono>

namespace vexilo {

TWindowServices DefaultWindowServices()
{
    TWindowServices services;
    services.CounterFrequency = [] { return std::int64_t{1'000'000'000}; };
    // The clock's starting point is arbitrary, so only differences mean anything: 16'000'000 ticks
    // are 16 ms.
    services.CounterValue = [] {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        return std::int64_t{std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()};
    };
    services.OpenLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.ChooseSaveFile = AskForPictureFile;
    services.ChooseAnimationFile = AskForAnimationFile;
    services.AskFormula = AskForFormula;
    services.ChooseModelFile = AskForModelFile;
    services.RecallUserFigures = RecallUserFigures;
    services.RememberUserFigures = RememberUserFigures;
    services.RecallPipelineTextSize = RecallPipelineTextSize;
    services.RememberPipelineTextSize = RememberPipelineTextSize;
    return services;
}

} // namespace vexilo

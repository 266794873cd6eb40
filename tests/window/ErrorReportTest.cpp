/*
 * Checks which of the messages given to ReportError reach the hook that ErrorRecorder records
 * from. A handler's report, the default origin, passes even when it repeats the last message. An
 * animation's report passes only if its message differs from the last one reported or a redraw has
 * succeeded since. A report raised while another is still open is dropped, whatever its origin.
 */
#include "ErrorReport.h"

#include "GraphicsPrimitivesLibrary.h"
#include "HandlerBoundary.h"
#include "SilentCanvas.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexilo {
namespace {

using window_testing::ErrorRecorder;

using Messages = std::vector<std::string>;

TEST(ErrorReport, AHandlerErrorIsReportedEveryTime)
{
    ErrorRecorder errors;
    ReportError("Floating point division by zero");
    ReportError("Floating point division by zero");
    EXPECT_EQ(errors.Messages, (Messages{"Floating point division by zero",
                                         "Floating point division by zero"}));
}

TEST(ErrorReport, AnAnimationFailureLikeTheLastReportedOneIsNotReportedAgainUntilARedrawSucceeds)
{
    ErrorRecorder errors;
    ReportError("Floating point division by zero", originAnimation);
    ReportError("Floating point division by zero", originAnimation);
    ReportError("Floating point division by zero", originAnimation);
    EXPECT_EQ(errors.Messages.size(), 1U);

    ReportError("Invalid floating point operation", originAnimation); // news: another message
    ReportError("Invalid floating point operation", originAnimation);
    EXPECT_EQ(errors.Messages.size(), 2U);

    // A good redraw makes the last message count as news again, so the same failure takes the
    // count from 2 to 3.
    NoteRedrawSucceeded();
    ReportError("Invalid floating point operation", originAnimation);
    EXPECT_EQ(errors.Messages, (Messages{"Floating point division by zero",
                                         "Invalid floating point operation",
                                         "Invalid floating point operation"}));
}

TEST(ErrorReport, AnAnimationFailureAfterAHandlerReportedTheSameMessageIsNotReportedAgain)
{
    ErrorRecorder errors;
    ReportError("Floating point division by zero");
    // The last message is shared by both origins, so the handler's report silences the animation's
    // and the count stays at 1.
    ReportError("Floating point division by zero", originAnimation);
    EXPECT_EQ(errors.Messages.size(), 1U);
}

TEST(ErrorReport, AnErrorThatArisesWhileAReportIsOpenIsNotStackedIntoAnother)
{
    ErrorRecorder errors;
    int nested = 0;
    // The hook runs while the outer report is open, so both calls in it are nested, one of each
    // origin. The counter keeps them to the first report: if nested reports did get through, the
    // hook would otherwise call itself without end.
    errors.OnReport = [&] {
        if (nested++ == 0) {
            ReportError("Invalid floating point operation");
            ReportError("Window/Viewport Error", originAnimation);
        }
    };
    ReportError("Floating point division by zero");
    EXPECT_EQ(errors.Messages, (Messages{"Floating point division by zero"}));

    ReportError("Window/Viewport Error"); // once the report is closed, the next one shows
    EXPECT_EQ(errors.Messages.size(), 2U);
}

// The engine shows its own dialog for a bad window before it raises; the handler's report of the
// error follows it through the same hook, so that a test sees (and a user is shown) both.
TEST(ErrorReport, FollowsTheEnginesOwnDialogThroughTheSameHook)
{
    ErrorRecorder errors;
    TSilentCanvas canvas(394, 394);
    TPantoGraph pantograph(canvas);
    // With xMin equal to xMax the window has no width, so the engine raises. The boundary catches
    // that and reports it, which gives the second message.
    AtHandlerBoundary(originHandler, [&] { pantograph.SetWorldWindow(0, 0, 0, 1); });
    EXPECT_EQ(errors.Messages, (Messages{"Window parameter error(s):\r"
                                         "xMin =0.00  xMax =0.00  \r"
                                         "yMin =0.00  yMax =1.00",
                                         "Window/Viewport Error"}));
}

} // namespace
} // namespace vexilo

/*
 * Calls ReportError in different orders and compares the messages that an ErrorRecorder gathers. A
 * handler error is reported each time it occurs, while an animation failure is held back if its
 * message equals the last one reported, whoever reported it, until NoteRedrawSucceeded is called.
 * While a report is open, further errors of either origin are dropped. Each test creates its
 * recorder before the first report, so that its list starts empty.
 */
#include "ErrorReport.h"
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

    // The success makes the last message count as news again: two messages were recorded before
    // it, and the same text now makes a third.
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
    ReportError("Floating point division by zero", originAnimation);
    EXPECT_EQ(errors.Messages.size(), 1U);
}

TEST(ErrorReport, AnErrorThatArisesWhileAReportIsOpenIsNotStackedIntoAnother)
{
    ErrorRecorder errors;
    int nested = 0;
    // Runs while the outer report is still open. The count in nested lets the two errors arise
    // only once, so the callback could not recurse without end even if they were reported.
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

} // namespace
} // namespace vexilo

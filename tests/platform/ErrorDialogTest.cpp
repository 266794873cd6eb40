/*
 * Checks that the installed hook receives the error dialog's text unchanged, carriage return
 * included, and that the arithmetic exceptions have fixed messages and a common base.
 */
#include "ErrorDialog.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexilo {
namespace {

TEST(ErrorDialog, passesTheMessageToTheInstalledHookAndRestoresThePreviousOne)
{
    std::string shown;
    auto previous = SetErrorDialogHook([&](const std::string& m) { shown = m; });
    ShowErrorDialog("line 1\rline 2");
    EXPECT_EQ(shown, "line 1\rline 2");
    // The hook writes to the local string by reference, so it must be gone before this test
    // returns.
    SetErrorDialogHook(previous);
}

TEST(Exceptions, arithmeticErrorsCarryTheirFixedMessagesAndShareOneBase)
{
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    // EXPECT_THROW accepts derived types, so these two check the hierarchy, not the exact class.
    EXPECT_THROW(throw EZeroDivide(), EMathError);
    EXPECT_THROW(throw EOverflow(), Exception);
}

TEST(Exceptions, checkFiniteRaisesForNanAndInfinityOnly)
{
    EXPECT_EQ(CheckFinite(-2.5), -2.5);
    EXPECT_THROW(CheckFinite(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(CheckFinite(-std::numeric_limits<double>::infinity()), EOverflow);
}

} // namespace
} // namespace vexilo

#pragma once

#include "FloatFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace vexilo::testing_support {

// A test whose numbers are written with a decimal point, whatever separator the tests before it
// left; the one they left is put back after it.
class WithDecimalPoint : public ::testing::Test {
protected:
    WithDecimalPoint() { SetDecimalSeparator("."); }
    ~WithDecimalPoint() override { SetDecimalSeparator(Separator); }

private:
    const std::string Separator = DecimalSeparator();
};

} // namespace vexilo::testing_support

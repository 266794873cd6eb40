#pragma once

// What the math tests share: the usual constants, the identities, the error a call raises by
// its kind, and exact comparisons of records.

#include "GraphicsMathLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <numbers>
#include <string>

namespace vexilo::math_testing {

constexpr double Pi = std::numbers::pi;
constexpr double HalfPi = std::numbers::pi / 2;
constexpr double DefaultTolerance = 1e-6;

inline std::string CaseName(const char* name) { return name; }

inline THMatrix Identity2D() { return MakeMatrix2D(1, 0, 0, 0, 1, 0, 0, 0, 1); }

inline THMatrix Identity3D()
{
    return MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The kind and message of whatever the call raises, so that tables can name the expected error.
struct Raised {
    std::string Kind;
    std::string Message;
};

template <typename Call>
Raised RaisedBy(Call&& call)
{
    try {
        call();
    } catch (const EZeroDivide& e) {
        return {"EZeroDivide", e.what()};
    } catch (const EInvalidOp& e) {
        return {"EInvalidOp", e.what()};
    } catch (const EOverflow& e) {
        return {"EOverflow", e.what()};
    } catch (const EMathError& e) {
        return {"EMathError", e.what()};
    } catch (const EMatrixError& e) {
        return {"EMatrixError", e.what()};
    } catch (const EVectorError& e) {
        return {"EVectorError", e.what()};
    } catch (const std::exception& e) {
        return {"std::exception", e.what()};
    }
    return {"nothing", ""};
}

// Only the entries that belong to a record of its size are compared.
inline void ExpectEntries(const THMatrix& actual, const THMatrix& expected, double tolerance = 0.0)
{
    ASSERT_EQ(actual.Size, expected.Size);
    for (int i = 0; i < expected.Size; ++i)
        for (int j = 0; j < expected.Size; ++j) {
            if (tolerance == 0.0) {
                EXPECT_EQ(actual.Elements[i][j], expected.Elements[i][j]) << "Elements[" << i << "][" << j << "]";
            } else {
                EXPECT_NEAR(actual.Elements[i][j], expected.Elements[i][j], tolerance)
                    << "Elements[" << i << "][" << j << "]";
            }
        }
}

inline void ExpectComponents(const THVector& actual, const THVector& expected)
{
    ASSERT_EQ(actual.Size, expected.Size);
    for (int i = 0; i < expected.Size; ++i)
        EXPECT_EQ(actual.Elements[i], expected.Elements[i]) << "Elements[" << i << "]";
}

// A product's zero is always +0.0: a snapped value or an exact cancellation, never a -0.0.
inline void ExpectNoNegativeZero(const THMatrix& m)
{
    for (int i = 0; i < m.Size; ++i)
        for (int j = 0; j < m.Size; ++j)
            if (m.Elements[i][j] == 0.0) {
                EXPECT_FALSE(std::signbit(m.Elements[i][j])) << "Elements[" << i << "][" << j << "] is -0.0";
            }
}

inline void ExpectPositiveZero(double value)
{
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(std::signbit(value)) << "got -0.0";
}

} // namespace vexilo::math_testing

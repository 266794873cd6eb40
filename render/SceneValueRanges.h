#pragma once

namespace vexilo {

// The ranges of the window's spin edits for the five values. The scene draws any value; these
// are what the window lets the user choose, and what the command line warns about.
struct TValueRange {
    int Min;
    int Max;
    constexpr bool Holds(int value) const { return value >= Min && value <= Max; }
};

inline constexpr TValueRange AzimuthRange{0, 360};
inline constexpr TValueRange ElevationRange{-90, 90};
inline constexpr TValueRange DistanceRange{2, 1000};
inline constexpr TValueRange ScreenWidthHeightRange{1, 100};
inline constexpr TValueRange ScreenToCameraRange{1, 100};

// An azimuth turned round and round, as a drag turns an eye: from 359 on to 0 and from 0 back
// to 359.
constexpr int WrappedAzimuth(long long degrees)
{
    return static_cast<int>((degrees % 360 + 360) % 360);
}

// The picture sizes the export makes, in pixels a side.
inline constexpr TValueRange PictureSizeRange{16, 4096};

} // namespace vexilo

#pragma once

namespace vexilo {

// The picture is square; the window shows it unscaled at this size and the export writes it so.
constexpr int PictureSize = 394;

// The five eye and screen values, as the spin edits hold them: degrees for the two angles.
struct TSceneValues {
    int Azimuth;
    int Elevation;
    int Distance;
    int ScreenWidthHeight;
    int ScreenToCamera;
};

} // namespace vexilo

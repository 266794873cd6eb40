/*
 * Holds the figures in one constant table whose row order is their index, and finds a figure or
 * its preset through a single bounds check.
 */
#include "FigureTable.h"

#include "Colors.h"
#include "DrawFigures.h"

#include <algorithm>
#include <cctype>

namespace vexilo {

namespace {

constexpr TSceneValues NearPresets{30, 45, 11, 10, 30};
constexpr TWorldWindow UnitWindow{0, 1, 0, 1};

// FigureCount fixes the size: a row too many does not compile, but a missing one leaves an empty
// Draw, which throws when called.
const TFigure FigureRows[FigureCount] = {
    {"Cube", NearPresets, UnitWindow, std::nullopt,
     [](TPantoGraph& p) { DrawCube(p, clRed); }},
    {"Sphere", NearPresets, UnitWindow, std::nullopt,
     [](TPantoGraph& p) { DrawSphere(p, clBlue, clLime, 9, 25, 40); }},
    // The sphere's colours lie on top where its lines cross the cube's.
    {"Sphere In Cube", NearPresets, UnitWindow, std::nullopt,
     [](TPantoGraph& p) {
         DrawCube(p, clRed);
         DrawSphere(p, clBlue, clLime, 9, 25, 40);
     }},
    {"Surface", {30, 45, 17, 10, 30}, UnitWindow, std::nullopt,
     [](TPantoGraph& p) { DrawSurface(p); }},
    // The field spans 160 x 360; its centre goes to the origin, about which the eye turns.
    {"Football Field", {90, 30, 225, 5, 2}, {0, 5, 0, 1.5}, MakeVector3D(-80, -180, 0),
     [](TPantoGraph& p) { DrawFootballField(p, clLime, clPurple, clGray); }},
};

} // namespace

std::span<const TFigure> Figures() { return FigureRows; }

const TFigure* FigureAt(int figureIndex)
{
    if (figureIndex < 0 || figureIndex >= FigureCount)
        return nullptr;
    // Points into the static table, so the address stays the same while the program runs.
    return &FigureRows[figureIndex];
}

std::optional<TSceneValues> FigurePreset(int figureIndex)
{
    const TFigure* figure = FigureAt(figureIndex);
    return figure != nullptr ? std::optional(figure->Preset) : std::nullopt;
}

bool SameInAnyCase(std::string_view a, std::string_view b)
{
    // Passing both ends makes names of different lengths unequal: "Sphere" does not match "Sphere
    // In Cube".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace vexilo

// The page's link: the view read from the text after the '#', and the view shown written as one.

#include "FormulaSurface.h"
#include "PageState.h"
#include "ShortestDouble.h"
#include "UserFigures.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <string>

using namespace vexilo;
using namespace vexilo::page;

namespace {

std::string LinkText, LinkNote;
TViewLink Link;

// A link's formula that makes no surface: the cube stands in, whose presets the values took.
void FormulaLeftOut(const TViewLink::TFormula& formula, const char* why,
                    const std::exception& error)
{
    LinkNote.append(LinkNote.empty() ? "" : "\n")
        .append("formula=" + formula.Expression + " " + why + ": " + error.what());
    Link.FigureIndex = 0;
}

} // namespace

extern "C" {

// Where the page writes its link's text after the '#', for vexilo_read_link to read: the link's
// figure, values and projection (which 0 to 6, as vexilo_link_value gives them), and whether it
// shows the observer, which it places where the link says, else where it starts. What the link
// says that is not understood is left out, each with why, in the lines of vexilo_link_note().
EMSCRIPTEN_KEEPALIVE char* vexilo_link_room(int bytes)
{
    LinkText.assign(std::size_t(std::max(bytes, 0)), '\0');
    return LinkText.data();
}

EMSCRIPTEN_KEEPALIVE void vexilo_read_link()
{
    Link = ReadViewLink(LinkText);
    LinkNote.clear();
    for (const std::string& leftOut : Link.LeftOut)
        LinkNote.append(LinkNote.empty() ? "" : "\n").append(leftOut);
    if (const auto& formula = Link.Formula) {
        try {
            Link.FigureIndex = Listed(
                UserFigure(FormulaFigureName(formula->Expression, formula->Range, formula->GridSize),
                           MakeFormulaSurface(formula->Expression, formula->Range,
                                              formula->GridSize)),
                formula);
        } catch (const EFormulaError& error) {
            FormulaLeftOut(*formula, "does not parse", error);
        } catch (const EFormulaHasNoValue& error) {
            FormulaLeftOut(*formula, "cannot be drawn", error);
        }
    }
    OwnSegment = Link.Segment;
    ForgetOwnFigure();
    Chosen = TChosenSegment();
    Chosen.Segment = Link.TraceSegment;
    Observer = ObserverStart(DrawnFigure(Link.FigureIndex), Outlines, Link.Values, Link.Projection);
    vexilo_observer_place(Link.ObserverAzimuth.value_or(Observer.Azimuth),
                          Link.ObserverElevation.value_or(Observer.Elevation),
                          Link.ObserverDistance.value_or(Observer.Distance));
    const TObserverEye start = DividedCameraStart();
    vexilo_divided_place(Link.DividedAzimuth.value_or(start.Azimuth),
                         Link.DividedElevation.value_or(start.Elevation),
                         Link.DividedDistance.value_or(start.Distance));
    DividedShare = Link.Division.value_or(1);
}

// The link's formula as the formula's fields show it (which 0, 1, 2: the formula, the range and
// the grid); empty where the link drew none.
EMSCRIPTEN_KEEPALIVE const char* vexilo_link_formula(int which)
{
    static std::string text;
    const auto& formula = Link.Formula;
    text = !formula || Link.FigureIndex < FigureCount ? std::string()
           : which == 0                                ? formula->Expression
           : which == 1                                ? ShortestDoubleText(formula->Range)
                                                       : std::to_string(formula->GridSize);
    return text.c_str();
}

// The figure, the five values, the projection (1 for parallel), the view (1 for the observer's,
// then 1 for After the Division's, whose share and camera the link sets), and the segment traced
// (0 for none).
EMSCRIPTEN_KEEPALIVE int vexilo_link_value(int which)
{
    const TSceneValues& v = Link.Values;
    const int values[] = {Link.FigureIndex, v.Azimuth, v.Elevation, v.Distance,
                          v.ScreenWidthHeight, v.ScreenToCamera,
                          Link.Projection == viewParallel ? 1 : 0, Link.ObserverView ? 1 : 0,
                          Link.DividedView ? 1 : 0, Link.TraceSegment};
    return which >= 0 && which < 10 ? values[which] : 0;
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_link_note() { return LinkNote.c_str(); }

// The link of the view shown, with the observer where it is if it is shown, and After the
// Division's share and camera if that is; with both, the link names After the Division.
EMSCRIPTEN_KEEPALIVE const char* vexilo_link_of(int figure, int azimuth, int elevation,
                                                int distance, int screen, int toCamera,
                                                int parallel, int observerView, int dividedView)
{
    TViewLink view;
    view.FigureIndex = figure;
    view.Values = ValuesOf(azimuth, elevation, distance, screen, toCamera);
    view.Projection = ProjectionOf(parallel);
    view.ObserverView = observerView != 0;
    if (figure >= FigureCount && std::size_t(figure - FigureCount) < UserFormulas.size())
        view.Formula = UserFormulas[std::size_t(figure - FigureCount)];
    if (view.ObserverView) {
        view.ObserverAzimuth = Observer.Azimuth;
        view.ObserverElevation = Observer.Elevation;
        view.ObserverDistance = Observer.Distance;
    }
    view.DividedView = dividedView != 0;
    if (view.DividedView) {
        view.Division = DividedShare;
        view.DividedAzimuth = DividedCamera.Azimuth;
        view.DividedElevation = DividedCamera.Elevation;
        view.DividedDistance = DividedCamera.Distance;
    }
    view.Segment = OwnSegment;
    // A segment that the figure does not draw would be left out of the link read.
    if (Chosen.IsChosen() && Chosen.Segment <= SegmentsOf(figure))
        view.TraceSegment = Chosen.Segment;
    LinkText = ViewLinkText(view);
    return LinkText.c_str();
}

} // extern "C"

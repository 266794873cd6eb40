// The page's shared figures: the user's own beside the five, and the figure drawn with a segment
// of one's own.

#include "PageState.h"

#include "RedrawTrace.h"
#include "UserFigures.h"

#include <algorithm>

using namespace vexilo;

namespace {
std::optional<TFigure> WithOwn;
int WithOwnOf = -1; // the index of the figure it was made of; -1 for none
} // namespace

namespace vexilo::page {

const TFigure* FigureOf(int index)
{
    if (index >= FigureCount && std::size_t(index - FigureCount) < UserFigures.size())
        return &UserFigures[std::size_t(index - FigureCount)];
    return FigureAt(index);
}

const TFigure* DrawnFigure(int index)
{
    if (!OwnSegment)
        return FigureOf(index);
    if (!WithOwn || WithOwnOf != index) {
        WithOwn = WithOwnSegment(FigureOf(index), *OwnSegment);
        WithOwnOf = index;
        Outlines.Forget();
    }
    return &*WithOwn;
}

// The figure's count of segments, the user's own included; 0 for no figure.
int SegmentsOf(int index)
{
    const TFigure* figure = DrawnFigure(index);
    return figure != nullptr ? SegmentCountOf(*figure) : 0;
}

void ForgetOwnFigure()
{
    WithOwn.reset();
    WithOwnOf = -1;
    Outlines.Forget();
}

int Listed(TFigure figure, std::optional<TViewLink::TFormula> formula)
{
    const auto known = std::find_if(UserFigures.begin(), UserFigures.end(),
                                    [&](const TFigure& f) { return f.Name == figure.Name; });
    const auto place = static_cast<std::size_t>(known - UserFigures.begin());
    if (known == UserFigures.end()) {
        UserFigures.push_back(std::move(figure));
        UserFormulas.push_back(std::move(formula));
    } else {
        *known = std::move(figure);
        UserFormulas[place] = std::move(formula);
        ForgetOwnFigure(); // known by its place, which now holds another figure
    }
    return FigureCount + static_cast<int>(place);
}

TSceneValues ValuesOf(int azimuth, int elevation, int distance, int screen, int toCamera)
{
    return {azimuth, elevation, distance, screen, toCamera};
}

TViewProjection ProjectionOf(int parallel)
{
    return parallel != 0 ? viewParallel : viewPerspective;
}

std::string Failure(const std::string& told, const std::exception& error)
{
    return told.empty() ? std::string(error.what()) : told + "\r" + error.what();
}

} // namespace vexilo::page

// What reaches the page's engine from its link, as the page's own entry points take it: the
// link's text, any integers for the figure, the eye and screen values, the projection, the
// observer's place and After the Division's camera, share and traced segment, in any order of
// calls, with a model of the user's own opened beside the five figures. Pictures stay small, as
// the page's layout gives their size and no link does. Every call must return, and the observer,
// the divided view's camera and a zoomed distance stay within their ranges.

#include "FuzzChecks.h"
#include "ObserverGeometry.h"
#include "SceneValueRanges.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
int vexilo_figure_count();
const char* vexilo_figure_name(int index);
int vexilo_figure_preset(int index, int value);
char* vexilo_model_name(int bytes);
char* vexilo_model_text(double bytes);
int vexilo_open_wire_frame();
const char* vexilo_model_failure();
int vexilo_range_min(int which);
int vexilo_range_max(int which);
int vexilo_zoomed_distance(int distance, int notches, int which, int leastStep);
int vexilo_step_interval(int speed);
int vexilo_azimuth_after_step(int azimuth);
int vexilo_elevation_after_step(int elevation);
void* vexilo_render(int figure, int azimuth, int elevation, int distance, int screen, int toCamera,
                    int parallel, int size);
const char* vexilo_failure();
void vexilo_observer_start(int figure, int azimuth, int elevation, int distance, int screen,
                           int toCamera, int parallel);
int vexilo_observer_eye(int value);
void vexilo_observer_place(int azimuth, int elevation, int distance);
void* vexilo_render_observer(int figure, int azimuth, int elevation, int distance, int screen,
                             int toCamera, int parallel, int width, int height, int pictureOnScreen);
const char* vexilo_observer_note();
void vexilo_divided_reset();
int vexilo_divided_eye(int value);
void vexilo_divided_place(int azimuth, int elevation, int distance);
void vexilo_divided_turn(int acrossDegrees, int upDegrees);
void vexilo_divided_zoom(int notches);
void vexilo_divided_set_share(double share);
double vexilo_divided_share();
int vexilo_trace_segment(int figure, int azimuth, int elevation, int distance, int screen,
                         int toCamera, int parallel, int segment, int side);
void* vexilo_render_divided(int figure, int azimuth, int elevation, int distance, int screen,
                            int toCamera, int parallel, int width, int height, int stage);
const char* vexilo_divided_note();
void* vexilo_render_plane(int stage, int size);
const char* vexilo_plane_note();
char* vexilo_link_room(int bytes);
void vexilo_read_link();
int vexilo_link_value(int which);
const char* vexilo_link_note();
const char* vexilo_link_of(int figure, int azimuth, int elevation, int distance, int screen,
                           int toCamera, int parallel, int observerView, int dividedView);
}

namespace {

using namespace vexilo;
using fuzzing::Fault;

// The page opens a model as it reads a file: its name, then its bytes, then the reading.
void OpenModel(const std::string& name, const std::string& text)
{
    std::memcpy(vexilo_model_name(static_cast<int>(name.size())), name.data(), name.size());
    std::memcpy(vexilo_model_text(static_cast<double>(text.size())), text.data(), text.size());
    if (vexilo_open_wire_frame() < 0)
        Fault(std::string("the page refuses a model: ") + vexilo_model_failure());
}

// Now and then a value of the window's ranges' ends or a small one, else any integer at all.
int Value(FuzzedDataProvider& in)
{
    static constexpr int Special[] = {0, 1, -1, 2, 10, 30, 45, 90, 180, 360, 4000, 1000000,
                                      2147483647, -2147483647 - 1};
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return in.PickValueInArray(Special);
    case 1:
        return in.ConsumeIntegralInRange<int>(-400, 400);
    default:
        return in.ConsumeIntegral<int>();
    }
}

struct TScene {
    int Figure, Azimuth, Elevation, Distance, Screen, ToCamera, Parallel;
};

TScene SceneOf(FuzzedDataProvider& in)
{
    return {in.ConsumeIntegralInRange<int>(-1, vexilo_figure_count()), Value(in), Value(in),
            Value(in), Value(in), Value(in), Value(in)};
}

// The divided view's camera keeps its distance within the observer's range however it is moved,
// and its share within 0 to 1.
void CheckDivided()
{
    const int distance = vexilo_divided_eye(2);
    const double share = vexilo_divided_share();
    if (!ObserverDistanceRange.Holds(distance) || !(share >= 0 && share <= 1))
        Fault("the divided view left its ranges: distance " + std::to_string(distance) +
              ", share " + std::to_string(share));
}

void CheckObserver()
{
    const int elevation = vexilo_observer_eye(1);
    const int distance = vexilo_observer_eye(2);
    if (!ElevationRange.Holds(elevation) || !ObserverDistanceRange.Holds(distance))
        Fault("the observer left its ranges: elevation " + std::to_string(elevation) +
              ", distance " + std::to_string(distance));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool opened = [] {
        OpenModel("m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 3 4\nl 2 4\n");
        return true;
    }();
    (void)opened;

    FuzzedDataProvider in(data, size);
    for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: {
            const TScene s = SceneOf(in);
            const int pictureSize = in.ConsumeIntegralInRange<int>(1, 48);
            vexilo_render(s.Figure, s.Azimuth, s.Elevation, s.Distance, s.Screen, s.ToCamera,
                          s.Parallel, pictureSize);
            break;
        }
        case 1: {
            const TScene s = SceneOf(in);
            vexilo_observer_start(s.Figure, s.Azimuth, s.Elevation, s.Distance, s.Screen,
                                  s.ToCamera, s.Parallel);
            CheckObserver();
            break;
        }
        case 2:
            vexilo_observer_place(Value(in), Value(in), Value(in));
            CheckObserver();
            break;
        case 3: {
            const TScene s = SceneOf(in);
            const int width = in.ConsumeIntegralInRange<int>(1, 64);
            const int height = in.ConsumeIntegralInRange<int>(1, 64);
            vexilo_render_observer(s.Figure, s.Azimuth, s.Elevation, s.Distance, s.Screen,
                                   s.ToCamera, s.Parallel, width, height, Value(in));
            break;
        }
        case 4: {
            // The wheel's zoom of the eye's distance (2) or the observer's (5).
            const int which = in.ConsumeBool() ? 2 : 5;
            const int zoomed = vexilo_zoomed_distance(Value(in), Value(in), which,
                                                      in.ConsumeIntegralInRange<int>(1, 10));
            if (zoomed < vexilo_range_min(which) || zoomed > vexilo_range_max(which))
                Fault("a zoom out of its range: " + std::to_string(zoomed));
            break;
        }
        case 5: // the page steps only an axis whose speed is above 0
            vexilo_step_interval(in.ConsumeIntegralInRange<int>(1, 10));
            vexilo_azimuth_after_step(Value(in));
            vexilo_elevation_after_step(Value(in));
            break;
        case 6: {
            // A link as a user writes it, and then the link of any view the page shows.
            const std::string link = in.ConsumeRandomLengthString(200);
            std::memcpy(vexilo_link_room(static_cast<int>(link.size())), link.data(), link.size());
            vexilo_read_link();
            CheckObserver();
            CheckDivided();
            for (int which = -1; which <= 9; ++which)
                vexilo_link_value(which);
            vexilo_link_note();
            const TScene s = SceneOf(in);
            vexilo_link_of(s.Figure, s.Azimuth, s.Elevation, s.Distance, s.Screen, s.ToCamera,
                           s.Parallel, Value(in), Value(in));
            break;
        }
        case 7: {
            // After the Division's camera moved every way the page moves it, then its picture
            // with a segment traced and marked at any stage, and the plane of that segment.
            switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                vexilo_divided_place(Value(in), Value(in), Value(in));
                break;
            case 1:
                vexilo_divided_turn(Value(in), Value(in));
                break;
            case 2:
                vexilo_divided_zoom(Value(in));
                break;
            default:
                vexilo_divided_reset();
                break;
            }
            vexilo_divided_set_share(in.ConsumeFloatingPoint<double>());
            CheckDivided();
            break;
        }
        case 8: {
            const TScene s = SceneOf(in);
            vexilo_trace_segment(s.Figure, s.Azimuth, s.Elevation, s.Distance, s.Screen,
                                 s.ToCamera, s.Parallel, Value(in),
                                 in.ConsumeIntegralInRange<int>(-1, 48));
            const int width = in.ConsumeIntegralInRange<int>(1, 64);
            const int height = in.ConsumeIntegralInRange<int>(1, 64);
            vexilo_render_divided(s.Figure, s.Azimuth, s.Elevation, s.Distance, s.Screen,
                                  s.ToCamera, s.Parallel, width, height, Value(in));
            vexilo_divided_note();
            vexilo_render_plane(Value(in), in.ConsumeIntegralInRange<int>(1, 48));
            vexilo_plane_note();
            break;
        }
        default: {
            const int figure = in.ConsumeIntegralInRange<int>(-1, vexilo_figure_count());
            vexilo_figure_name(figure);
            vexilo_figure_preset(figure, Value(in));
            break;
        }
        }
    }
    return 0;
}

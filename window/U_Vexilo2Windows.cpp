// The main window's other windows: the Viewing Pipeline, the Observer View, After the Division,
// the Picture Window, Keys and Mouse and About. Each is made the first time it opens, placed once it holds what it
// opens with, and then opens where the user left it; the redraw hands the open ones its scene.
#include "U_Vexilo2.h"

#include "AboutBox.h"
#include "DividedWindow.h"
#include "HandlerBoundary.h"
#include "HelpWindow.h"
#include "KeepOnScreen.h"
#include "LineTraceSection.h"
#include "ObserverWindow.h"
#include "PictureWidget.h"
#include "PictureWindow.h"
#include "PipelineWindow.h"
#include "WindowPlacement.h"
#include "ui_U_Vexilo2.h"

#include <QScreen>

#include <algorithm>
#include <initializer_list>

namespace vexilo {

template <typename Window, typename Make, typename Follow>
Window& TFormVexilo::OpenWindow(Window*& window, Make&& make, TWindowPlace place, Follow&& follow)
{
    const bool made = window == nullptr;
    if (made)
        window = make();
    follow(*window);
    if (made)
        PlaceNewWindow(*window, place);
    return *window;
}

// A window that was given no size of its own takes its layout's. Not framed yet, it is counted
// with the main window's title bar and borders; one taller than the screen is cut to fit and
// scrolls, with room for its scroll bar beside the rows.
void TFormVexilo::PlaceNewWindow(QWidget& window, TWindowPlace place) const
{
    const QScreen* shownOn = screen();
    if (place == placeOverMiddle || shownOn == nullptr) {
        if (!window.testAttribute(Qt::WA_Resized))
            window.adjustSize();
        if (place == placeOverMiddle)
            window.move(frameGeometry().center() - window.rect().center());
        return;
    }
    const QRect room = shownOn->availableGeometry();
    const QSize decoration = frameGeometry().size() - size();
    const QSize wanted =
        window.testAttribute(Qt::WA_Resized) ? window.size() : SettledSizeHint(window);
    window.resize(SizeWithinRoom(window, wanted, room.size() - decoration));
    window.move(PlaceBesideWindow(room, frameGeometry(), window.size() + decoration,
                                  ControlsOnScreen(), OpenWindowsOnScreen()));
}

void TFormVexilo::ShowOnTop(QWidget& window)
{
    if (!window.isVisible())
        KeepOnScreenWhenFramed(window);
    window.show();
    window.raise();
    window.activateWindow();
}

// What a window opened beside this one should leave in sight: the picture and the controls
// that change it.
std::vector<QRect> TFormVexilo::ControlsOnScreen() const
{
    std::vector<QRect> controls;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             ui->LabelFigureSelect, ui->ComboBoxFigure, ui->GroupBoxEyePosition, ui->GroupBox1,
             ui->GroupBoxScreen, ui->PanelVexilo})
        controls.emplace_back(control->mapToGlobal(QPoint(0, 0)), control->size());
    return controls;
}

// The other windows of the program that are shown now, so that a window opening beside the
// main one is not laid over them.
std::vector<QRect> TFormVexilo::OpenWindowsOnScreen() const
{
    std::vector<QRect> open;
    for (const QWidget* window : std::initializer_list<const QWidget*>{
             PipelineView, ObserverView, DividedView, HelpView, PictureWindowView})
        if (window != nullptr && window->isVisible())
            open.push_back(window->frameGeometry());
    return open;
}

void TFormVexilo::ViewingPipelineExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] { ShowOnTop(OpenPipeline()); });
}

// Its size follows the numbers it shows, so it is placed once it shows them.
PipelineWindow& TFormVexilo::OpenPipeline()
{
    const auto make = [this] {
        auto* pipeline = new PipelineWindow(this);
        pipeline->setAttribute(Qt::WA_ShowWithoutActivating);
        if (Services.RecallPipelineTextSize)
            pipeline->SetTextSize(Services.RecallPipelineTextSize());
        if (Services.RememberPipelineTextSize)
            connect(pipeline, &PipelineWindow::TextSizeChanged, this,
                    [remember = Services.RememberPipelineTextSize](int size) { remember(size); });
        LineTraceSection& section = pipeline->LineTrace();
        connect(&section, &LineTraceSection::SegmentStepRequested, this,
                [this, &section](int step) { SegmentStep(&section, step); });
        connect(&section, &LineTraceSection::StageStepRequested, this,
                [this, &section](int step) { StageStep(&section, step); });
        connect(&section, &LineTraceSection::ClearRequested, this,
                [this, &section] { SegmentClear(&section); });
        connect(&section, &LineTraceSection::OwnSegmentRequested, this,
                [this, &section](const TOwnSegment& own) { OwnSegmentTrace(&section, own); });
        return pipeline;
    };
    return OpenWindow(PipelineView, make, placeBeside, [this](PipelineWindow& pipeline) {
        pipeline.Follow(PipelineScene());
        ShowTraceInPipeline();
    });
}

void TFormVexilo::ObserverViewExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        const auto make = [this] { return new ObserverWindow(this); };
        ShowOnTop(OpenWindow(ObserverView, make, placeBeside, [this](ObserverWindow& observer) {
            observer.Follow(ViewFigure, ViewValues, Projection, ChosenTrace(), Chosen.Stage);
        }));
    });
}

void TFormVexilo::DividedViewExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        const auto make = [this] { return new DividedWindow(this); };
        ShowOnTop(OpenWindow(DividedView, make, placeBeside, [this](DividedWindow& divided) {
            divided.Follow(ViewFigure, ViewValues, Projection, ChosenTrace(), Chosen.Stage);
        }));
    });
}

void TFormVexilo::PictureWindowExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        const auto make = [this] {
            auto* large = new PictureWindow(this, {ResetView, ParallelProjection});
            ConnectTurnsAndZooms(large->Picture());
            PictureWidget* picture = &large->Picture();
            connect(picture, &PictureWidget::SegmentStepRequested, this,
                    [this, picture](int step) { SegmentStep(picture, step); });
            connect(large, &PictureWindow::SegmentPicked, this,
                    [this, picture](int segment) { SegmentPick(picture, segment); });
            connect(large, &PictureWindow::SegmentClearRequested, this,
                    [this, picture] { SegmentClear(picture); });
            // Large, with room left on the screen for its frame, which is not known before it
            // is shown.
            if (const QScreen* shownOn = screen()) {
                const QRect room = shownOn->availableGeometry();
                const int side = std::min(room.height() * 4 / 5, room.width() * 4 / 5);
                large->resize(side, side);
            }
            return large;
        };
        ShowOnTop(OpenWindow(PictureWindowView, make, placeBeside, [this](PictureWindow& large) {
            large.Follow(ViewFigure, ViewValues, Projection, Chosen.Segment);
        }));
    });
}

void TFormVexilo::KeysAndMouseExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        const auto make = [this] { return new HelpWindow(this, ui->Image->actions()); };
        ShowOnTop(OpenWindow(HelpView, make));
    });
}

void TFormVexilo::AboutVexiloExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        ShowOnTop(OpenWindow(AboutView, [this] { return new AboutBox(this); }, placeOverMiddle));
    });
}

TPipelineScene TFormVexilo::PipelineScene() const
{
    // In the pixels of the picture on the screen, as a traced segment's are, so that a point
    // typed in and a segment's end that lies there land on the same pixel.
    const QImage& picture = ui->Image->Picture();
    return {ViewFigure, ViewValues, View, picture.width(), picture.height(), RenderFailure};
}

// A closed window costs a redraw nothing; an open one reads what the redraw computed.
void TFormVexilo::FollowInPipeline()
{
    if (PipelineView != nullptr && PipelineView->isVisible())
        PipelineView->Follow(PipelineScene());
}

// Also after a failed redraw: the observer then shows the figure alone and says why.
void TFormVexilo::FollowInObserver()
{
    if (ObserverView != nullptr && ObserverView->isVisible())
        ObserverView->Follow(ViewFigure, ViewValues, Projection, ChosenTrace(), Chosen.Stage);
}

// Also after a failed redraw: the view then shows the box alone and says why.
void TFormVexilo::FollowInDivided()
{
    if (DividedView != nullptr && DividedView->isVisible())
        DividedView->Follow(ViewFigure, ViewValues, Projection, ChosenTrace(), Chosen.Stage);
}

// Also after a failed redraw, so that it shows what this picture shows.
void TFormVexilo::FollowInPictureWindow()
{
    if (PictureWindowView != nullptr && PictureWindowView->isVisible())
        PictureWindowView->Follow(ViewFigure, ViewValues, Projection, Chosen.Segment);
}

} // namespace vexilo

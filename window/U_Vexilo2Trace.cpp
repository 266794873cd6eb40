// The main window's part in following one segment through the pipeline: choosing it, stepping
// through the segments and their stages, and showing it in the other windows.
#include "U_Vexilo2.h"

#include "DividedWindow.h"
#include "HandlerBoundary.h"
#include "LineTraceSection.h"
#include "ObserverWindow.h"
#include "PictureWidget.h"
#include "PictureWindow.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SegmentPick.h"
#include "SilentCanvas.h"
#include "ui_U_Vexilo2.h"

#include <QScopeGuard>

#include <limits>
#include <utility>

namespace vexilo {

void TFormVexilo::ImageClick(QObject* /*Sender*/, QPoint Position)
{
    AtHandlerBoundary(originHandler, [this, Position] {
        const QImage& picture = ui->Image->Picture();
        const double ratio = picture.devicePixelRatio(); // the trace counts the image's pixels
        const TSegmentPick pick =
            PickSegment(picture.width(), picture.height(), ViewFigure, ViewValues, Projection,
                        Position.x() * ratio, Position.y() * ratio,
                        PictureWidget::ClickReach * ratio);
        if (pick.Segment != 0)
            ChooseSegment(pick.Segment, ui->Image);
    });
}

void TFormVexilo::SegmentPick(QObject* Sender, int Segment)
{
    AtHandlerBoundary(originHandler, [this, Sender, Segment] { ChooseSegment(Segment, Sender); });
}

void TFormVexilo::SegmentStep(QObject* Sender, int Step)
{
    AtHandlerBoundary(originHandler, [this, Sender, Step] {
        int count = Chosen.SegmentCount;
        if (!Chosen.IsChosen() && Step < 0) { // the last one, of a redraw that traced none
            const QImage& picture = ui->Image->Picture();
            TSilentCanvas canvas(picture.width(), picture.height());
            count = TraceRedraw(canvas, picture.width(), picture.height(), ViewFigure, ViewValues,
                                Projection, std::numeric_limits<int>::max())
                        .SegmentCount;
        }
        ChooseSegment(SteppedSegment(Chosen.Segment, Step, count), Sender);
    });
}

void TFormVexilo::StageStep(QObject* /*Sender*/, int Step)
{
    AtHandlerBoundary(originHandler, [this, Step] {
        Chosen.StepStage(Step);
        ShowChosenStage();
    });
}

// The window opens in front but without the keyboard, which stays on the picture for ] and [.
// It opens also when the redraw fails, to say why.
void TFormVexilo::ChooseSegment(int segment, const QObject* chosenOn)
{
    Chosen.Segment = segment;
    Chosen.Stage = 0;
    FollowingOwn = Own && segment == OwnSegmentNumber;
    const bool onLargePicture =
        PictureWindowView != nullptr && chosenOn == &PictureWindowView->Picture();
    const auto showPipeline = qScopeGuard([this, onLargePicture] {
        if (onLargePicture)
            return;
        PipelineWindow& pipeline = OpenPipeline();
        const bool wasActive = isActiveWindow();
        pipeline.show();
        pipeline.raise();
        if (wasActive) // where the platform gives a window shown the keyboard anyway
            activateWindow();
    });
    RenderFigure();
}

// The segment is the figure's last, whatever the figure: its number is known once the figure
// with it is made.
void TFormVexilo::OwnSegmentTrace(QObject* Sender, const TOwnSegment& Segment)
{
    AtHandlerBoundary(originHandler, [this, Sender, Segment] {
        Own = Segment;
        OwnFigureStale = true;
        FigureShown(ui->ComboBoxFigure->ItemIndex());
        ChooseSegment(OwnSegmentNumber, Sender);
    });
}

// Only a segment of one's own is drawn anew, out of the pictures; the marks lie over them, or
// in the observer's.
void TFormVexilo::SegmentClear(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        if (!Chosen.IsChosen() && !Own)
            return;
        Chosen = {};
        FollowingOwn = false;
        if (std::exchange(Own, std::nullopt)) {
            RenderFigure();
        } else {
            if (ObserverView != nullptr && ObserverView->isVisible())
                ObserverView->ShowTrace(nullptr, 0);
            if (PictureWindowView != nullptr)
                PictureWindowView->FollowNoSegment();
        }
        ShowChosenSegment();
    });
}

void TFormVexilo::ShowChosenSegment()
{
    std::optional<QLine> marked; // none for a segment that clipping drops
    if (const TSegmentTrace* trace = ChosenTrace(); trace != nullptr && trace->Line) {
        const TDrawnLine& line = *trace->Line;
        marked = QLine(line.X0, line.Y0, line.X1, line.Y1);
    }
    // The line's ends are pixels of the image, which may be finer than the layout's: the mark
    // grows with them.
    ui->Image->MarkLine(marked, ui->Image->Picture().devicePixelRatio());
    if (PipelineView != nullptr && PipelineView->isVisible())
        ShowTraceInPipeline();
}

void TFormVexilo::ShowChosenStage()
{
    if (PipelineView != nullptr && PipelineView->isVisible())
        ShowTraceInPipeline();
    if (ObserverView != nullptr && ObserverView->isVisible())
        ObserverView->ShowTrace(ChosenTrace(), Chosen.Stage);
    if (DividedView != nullptr && DividedView->isVisible())
        DividedView->ShowTrace(ChosenTrace(), Chosen.Stage);
}

const TSegmentTrace* TFormVexilo::ChosenTrace() const
{
    return Chosen.IsChosen() && Chosen.Trace ? &*Chosen.Trace : nullptr;
}

// In the pixels of the image that was drawn, which the trace counts in.
void TFormVexilo::ShowTraceInPipeline()
{
    const QImage& picture = ui->Image->Picture();
    PipelineView->LineTrace().Show(
        Chosen, ViewFigure != nullptr ? QString::fromStdString(ViewFigure->Name) : QString(),
        {View, ViewValues, picture.width(), picture.height()});
}

} // namespace vexilo

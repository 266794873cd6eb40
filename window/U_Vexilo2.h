#pragma once

#include "AxisStepper.h"
#include "ChosenSegment.h"
#include "OwnSegment.h"
#include "PipelineReadout.h"
#include "SceneRendering.h"
#include "UserFigureChoice.h"
#include "WindowServices.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QTimer;

namespace vexilo {

namespace Ui {
class TFormVexilo;
}

class AboutBox;
class DividedWindow;
class HelpWindow;
class ObserverWindow;
class PictureWidget;
class PictureWindow;
class PipelineWindow;

// The main window: a menu bar above the eye and screen controls, the choice of figure, the
// picture and the rotation animation. The picture shown comes from RenderFigure; the handlers
// only decide when. Save, Save Animation and, on a screen finer than the layout, Copy draw
// pictures of their own from the values shown, at the layout's size.
class TFormVexilo : public QWidget {
    Q_OBJECT

public:
    explicit TFormVexilo(QWidget* parent = nullptr,
                         TWindowServices services = DefaultWindowServices());
    ~TFormVexilo() override;

    // Event handlers, each taking the object that raised the event. Each catches at its own
    // boundary and hands an error to the application's report, so that no exception crosses
    // Qt's signal or event code.
    void FormCreate(QObject* Sender);
    void SpinEditBoxChange(QObject* Sender);
    void ComboBoxFigureChange(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void SpeedChange(QObject* Sender);
    void StaticText2Click(QObject* Sender);
    void StaticText1Click(QObject* Sender);

    // What the picture asks for when dragged or wheeled, written through the spin edits as the
    // animation writes its steps: the azimuth goes round, the elevation and distance clamp. A
    // notch moves the eye by a tenth of its distance, so that far and near figures come closer
    // alike.
    void ImageTurn(QObject* Sender, int AcrossDegrees, int UpDegrees);
    // The arrow keys on the picture step as the spin edits' buttons do, stopping at the limits.
    void ImageTurnStep(QObject* Sender, int Across, int Up);
    void ImageZoom(QObject* Sender, int Notches);
    // Following one segment through the pipeline: a click near a drawn line chooses the nearest
    // one, ] and [ on the picture (and the Viewing Pipeline's buttons) step through all of them,
    // and its stage buttons step through the chosen one's stages. Choosing opens the Viewing
    // Pipeline and leaves the keyboard where it was.
    void ImageClick(QObject* Sender, QPoint Position);
    // The Picture Window's picture picks, and steps, as this one does; its choice is followed in
    // the Viewing Pipeline when that is open, which stays behind the lecture's picture.
    void SegmentPick(QObject* Sender, int Segment);
    void SegmentStep(QObject* Sender, int Step);
    void StageStep(QObject* Sender, int Step);
    // A segment of the user's own typed in the Viewing Pipeline: drawn after the figure, in the
    // picture and the other views, whatever the figure, and followed as its last segment.
    void OwnSegmentTrace(QObject* Sender, const TOwnSegment& Segment);
    // Escape on the picture, or the Viewing Pipeline's Clear Segment: no segment is followed,
    // no picture marks one, and a segment of one's own leaves the pictures.
    void SegmentClear(QObject* Sender);

    // The commands of the picture's menu and the menu bar, also on Home, Ctrl+S, Ctrl+C and F2.
    void ResetViewExecute(QObject* Sender);
    void SavePictureAsExecute(QObject* Sender);
    // "Save Animation As...": one full turn from the current values at the current speeds (the
    // azimuth at speed 5 when both are 0), as a GIF, with a progress dialog that can cancel it.
    void SaveAnimationAsExecute(QObject* Sender);
    void CopyPictureExecute(QObject* Sender);
    void ViewingPipelineExecute(QObject* Sender);
    // "Observer View" on F3: the scene from outside, following every redraw while it is open.
    void ObserverViewExecute(QObject* Sender);
    // "After the Division" on F4: the scene after the perspective division, following every
    // redraw while it is open.
    void DividedViewExecute(QObject* Sender);
    // "Picture Window" on F11: the picture large, at that window's own size, following every
    // redraw while it is open; its picture is worked as this one.
    void PictureWindowExecute(QObject* Sender);
    // "Parallel Projection", checked or not, also P on the picture: the same eye's view without
    // foreshortening, or in perspective.
    void ParallelProjectionExecute(QObject* Sender);
    // "Keys and Mouse" on F1 and "About Vexilo", each one window that opening again raises.
    void KeysAndMouseExecute(QObject* Sender);
    void AboutVexiloExecute(QObject* Sender);
    // The figures of the user's own, in the File menu and Ctrl+O: each adds an item after the
    // others and chooses it, or chooses the item it already has.
    void FigureFromFormulaExecute(QObject* Sender);
    void OpenWireFrameExecute(QObject* Sender);
    // A model named on the command line, opened as Open Wire Frame opens the file chosen; a
    // file that cannot be read is reported once and leaves the list as it was.
    void OpenModelFile(const QString& file);
    // "Quit" on Ctrl+Q closes this window, as its close button does.
    void QuitExecute(QObject* Sender);

    // Draws the picture from nothing with the controls' current values; errors pass on.
    void RenderFigure();

signals:
    // A picture is begun with these values, whether or not its drawing then succeeds.
    void PictureBegun(int figureIndex, vexilo::TSceneValues values);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands of the picture's menu and of the bar's menus, each with its keys and handler.
    void CreateActions(QMenuBar& bar);
    // A picture's drags, wheel and arrow keys turn and move this window's eye.
    void ConnectTurnsAndZooms(PictureWidget& picture);
    TSceneValues ControlValues() const;
    // The program's other windows. Each is made by make the first time it opens, handed what
    // it shows by follow, and, that first time, placed at the size it then has: beside this
    // window, clear of its controls and of the other open windows, or over its middle.
    enum TWindowPlace : bool { placeBeside, placeOverMiddle };
    struct TFollowsNothing {
        void operator()(QWidget& /*window*/) const {}
    };
    template <typename Window, typename Make, typename Follow = TFollowsNothing>
    Window& OpenWindow(Window*& window, Make&& make, TWindowPlace place = placeBeside,
                       Follow&& follow = {});
    void PlaceNewWindow(QWidget& window, TWindowPlace place) const;
    std::vector<QRect> ControlsOnScreen() const;
    std::vector<QRect> OpenWindowsOnScreen() const;
    static void ShowOnTop(QWidget& window);
    void WriteFigurePresets();
    // The animation's step of each axis that is due: its new value written, its next step armed.
    void StepAxes(std::int64_t now);
    // Runs writes into the spin edits and then draws the picture once, if any of them changed it.
    template <typename Writes>
    void WriteThenDrawOnce(Writes&& writes);
    // Where Save Picture As and Save Animation As start: the folder of the last file saved.
    QString SaveStart(const QString& fileName);
    TPipelineScene PipelineScene() const;
    void FollowInPipeline();
    void FollowInObserver();
    void FollowInDivided();
    void FollowInPictureWindow();
    PipelineWindow& OpenPipeline();
    // The pipeline opens in front for a choice on this picture or in its own window.
    void ChooseSegment(int segment, const QObject* chosenOn);
    // The chosen segment, or none, in the Viewing Pipeline and its mark over the picture; a
    // redraw hands it to the Observer View, and shows it here only while one is chosen.
    void ShowChosenSegment();
    // The chosen segment's stage, in the Viewing Pipeline, the Observer View and After the
    // Division.
    void ShowChosenStage();
    // Null while none is chosen or the redraw that traced it failed.
    const TSegmentTrace* ChosenTrace() const;
    void ShowTraceInPipeline();
    bool HasSelectedText(const QObject* field) const;
    // The figure of an item of the list: one of the five or one of the user's; nullptr for -1
    // (no item) or an index past the list.
    const TFigure* FigureOfItem(int itemIndex) const;
    // The figure that the pictures draw for an item: the item's, with the segment of one's own
    // after it while there is one.
    const TFigure* FigureShown(int itemIndex);
    void OfferRememberedFigures();
    // Builds the figure, then adds its item at the end of the list; returns the item's index.
    int AddUserFigureItem(const TUserFigureChoice& choice);
    void ChooseUserFigure(const TUserFigureChoice& choice);

    std::unique_ptr<Ui::TFormVexilo> ui;
    TWindowServices Services;
    QTimer* Timer1 = nullptr;
    QAction* ResetView = nullptr;
    QAction* ParallelProjection = nullptr;
    PipelineWindow* PipelineView = nullptr;
    ObserverWindow* ObserverView = nullptr;
    DividedWindow* DividedView = nullptr;
    PictureWindow* PictureWindowView = nullptr;
    HelpWindow* HelpView = nullptr;
    AboutBox* AboutView = nullptr;

    bool SettingPresets = false;
    // Set while a tick or a drag writes both axes: their changes are drawn once, afterwards.
    bool DeferringRedraw = false;
    bool RedrawDeferred = false;
    bool ElevationRising = false;
    // Set while an animation step, a drag or a wheel writes the eye: a change that fails as the
    // one before it did is then reported only once.
    bool InRepeatedStep = false;
    std::int64_t TicksPerMs = 0;
    TAxisStepper Az;
    TAxisStepper El;

    QString SaveFolder;
    // The figures of the user's own in the list's order: the k-th is item FigureCount + k. A
    // deque keeps each where it is, for the views that point to the figure they draw.
    struct TUserFigure {
        TUserFigureChoice Choice;
        TFigure Figure;
    };
    std::deque<TUserFigure> UserFigures;
    std::vector<TUserFigureChoice> RememberedFigures; // the latest first
    TFormulaChoice LastFormula{QStringLiteral("sin(x) * cos(y)"), 2, 40};

    TViewProjection Projection = viewPerspective;
    TSceneView View{};
    const TFigure* ViewFigure = nullptr;
    TSceneValues ViewValues{};
    std::string RenderFailure;
    TChosenSegment Chosen;

    std::optional<TOwnSegment> Own;
    // The item's figure with the segment after it: made anew in its place for a new segment or a
    // figure read again, and beside it for another figure, for the views hold the one they were
    // last handed until they are handed the next.
    std::deque<TFigure> OwnFigures;
    const TFigure* OwnBase = nullptr; // the item's figure that the last of them is made from
    bool OwnFigureStale = false;
    int OwnSegmentNumber = 0; // in the last of them, from 1
    bool FollowingOwn = false; // the choice stays on the segment when the figure changes
};

} // namespace vexilo

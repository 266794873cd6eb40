#include "U_Vexilo2.h"

#include "AnimationFile.h"
#include "ErrorReport.h"
#include "HandlerBoundary.h"
#include "ImageCanvas.h"
#include "KeepOnScreen.h"
#include "PictureFile.h"
#include "PictureFileDialog.h"
#include "SceneValueRanges.h"
#include "TurntableSteps.h"
#include "WheelZoom.h"
#include "WindowPlacement.h"
#include "ui_U_Vexilo2.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <exception>
#include <initializer_list>
#include <optional>
#include <utility>

namespace vexilo {

namespace {

const QUrl ClippingPage(QStringLiteral("https://en.wikipedia.org/wiki/Cohen%E2%80%93Sutherland_algorithm"));
const QUrl ProjectionPage(QStringLiteral("https://en.wikipedia.org/wiki/3D_projection#Perspective_projection"));

int ClampedToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

TFormVexilo::TFormVexilo(QWidget* parent, TWindowServices services)
    : QWidget(parent), ui(std::make_unique<Ui::TFormVexilo>()), Services(std::move(services))
{
    // The layout's controls keep their places in an area of their own, below the menu bar.
    auto* formArea = new QWidget(this);
    ui->setupUi(formArea);
    formArea->setFixedSize(formArea->size());
    setWindowTitle(formArea->windowTitle());
    auto* menuBar = new QMenuBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(formArea);
    for (const TFigure& figure : Figures())
        ui->ComboBoxFigure->addItem(QString::fromStdString(figure.Name));

    CreateActions(*menuBar);
    // A fixed client area with only the minimize and close buttons, centred on the screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();
    if (const QScreen* shownOn = screen())
        move(PlaceMainWindow(shownOn->availableGeometry(), size()));
    KeepOnScreenWhenFramed(*this);

    for (SpinEdit* box : {ui->SpinEditAzimuth, ui->SpinEditElevation, ui->SpinEditDistance,
                          ui->SpinEditScreenWidthHeight, ui->SpinEditScreenToCamera})
        connect(box, &SpinEdit::Change, this, &TFormVexilo::SpinEditBoxChange);
    connect(ui->AzSpeed, &SpinEdit::Change, this, &TFormVexilo::SpeedChange);
    connect(ui->Elspeed, &SpinEdit::Change, this, &TFormVexilo::SpeedChange);
    connect(ui->ComboBoxFigure, &FigureComboBox::Change, this, &TFormVexilo::ComboBoxFigureChange);
    connect(ui->StaticText1, &LinkLine::Click, this, &TFormVexilo::StaticText1Click);
    connect(ui->StaticText2, &LinkLine::Click, this, &TFormVexilo::StaticText2Click);
    ConnectTurnsAndZooms(*ui->Image);
    connect(ui->Image, &PictureWidget::ResolutionChanged, this, [this] {
        AtHandlerBoundary(originHandler, [this] {
            ui->Image->CreatePicture(ui->Image->width(), ui->Image->height());
            RenderFigure();
        });
    });
    connect(ui->Image, &PictureWidget::ResetRequested, this,
            [this] { ResetViewExecute(ui->Image); });
    connect(ui->Image, &PictureWidget::Clicked, this,
            [this](QPoint position) { ImageClick(ui->Image, position); });
    connect(ui->Image, &PictureWidget::SegmentStepRequested, this,
            [this](int step) { SegmentStep(ui->Image, step); });
    connect(ui->Image, &PictureWidget::SegmentClearRequested, this,
            [this] { SegmentClear(ui->Image); });

    // Started by the first speed above 0, in SpeedChange.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(5);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });

    OfferRememberedFigures();
    // Spin edits and the list hand Ctrl+C on to their line edits without an event filter seeing
    // it, so they are watched themselves.
    const std::initializer_list<QWidget*> fields{
        ui->SpinEditAzimuth, ui->SpinEditElevation, ui->SpinEditDistance,
        ui->SpinEditScreenWidthHeight, ui->SpinEditScreenToCamera, ui->AzSpeed, ui->Elspeed,
        ui->ComboBoxFigure, ui->Memo1};
    for (QWidget* field : fields)
        field->installEventFilter(this);
    // The keyboard starts in the azimuth, not in the figure's name first in the order, where a
    // stray key would replace the name.
    ui->SpinEditAzimuth->setFocus();

    FormCreate(this);
}

TFormVexilo::~TFormVexilo() = default;

void TFormVexilo::ConnectTurnsAndZooms(PictureWidget& picture)
{
    PictureWidget* sender = &picture;
    connect(sender, &PictureWidget::TurnRequested, this,
            [this, sender](int across, int up) { ImageTurn(sender, across, up); });
    connect(sender, &PictureWidget::ZoomRequested, this,
            [this, sender](int notches) { ImageZoom(sender, notches); });
    connect(sender, &PictureWidget::TurnStepRequested, this,
            [this, sender](int across, int up) { ImageTurnStep(sender, across, up); });
}

void TFormVexilo::FormCreate(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        ui->Image->CreatePicture(ui->Image->width(), ui->Image->height());
        ui->ComboBoxFigure->SetItemIndex(0); // the start values already are the cube's presets
        SettingPresets = false;
        ElevationRising = true;
        TicksPerMs = Services.CounterFrequency() / 1000;
        RenderFigure();
    });
}

void TFormVexilo::SpinEditBoxChange(QObject* /*Sender*/)
{
    if (SettingPresets)
        return;
    if (DeferringRedraw) {
        RedrawDeferred = true;
        return;
    }
    AtHandlerBoundary(InRepeatedStep ? originAnimation : originHandler, [this] { RenderFigure(); });
}

void TFormVexilo::ComboBoxFigureChange(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] { WriteFigurePresets(); });
}

// The cursor waits while the presets are written and the figure is drawn, whatever happens.
void TFormVexilo::WriteFigurePresets()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // Each of the five writes would redraw; the flag keeps the change to one picture.
    if (const TFigure* figure = FigureOfItem(ui->ComboBoxFigure->ItemIndex())) {
        const TSceneValues& preset = figure->Preset;
        const QScopedValueRollback settingPresets(SettingPresets, true);
        ui->SpinEditAzimuth->SetValue(preset.Azimuth);
        ui->SpinEditElevation->SetValue(preset.Elevation);
        ui->SpinEditDistance->SetValue(preset.Distance);
        ui->SpinEditScreenWidthHeight->SetValue(preset.ScreenWidthHeight);
        ui->SpinEditScreenToCamera->SetValue(preset.ScreenToCamera);
    }
    RenderFigure();
}

void TFormVexilo::Timer1Timer(QObject* /*Sender*/)
{
    AtHandlerBoundary(originAnimation, [this] {
        const std::int64_t now = Services.CounterValue();
        const QScopedValueRollback repeatedStep(InRepeatedStep, true);
        WriteThenDrawOnce([this, now] { StepAxes(now); });
    });
}

// Both axes are written before the picture is drawn, once: a drawing between the two writes
// would never be shown.
template <typename Writes>
void TFormVexilo::WriteThenDrawOnce(Writes&& writes)
{
    {
        const QScopedValueRollback deferring(DeferringRedraw, true);
        RedrawDeferred = false;
        writes();
    }
    if (std::exchange(RedrawDeferred, false))
        RenderFigure();
}

void TFormVexilo::StepAxes(std::int64_t now)
{
    // An axis whose field the user is typing into waits: a step would overwrite the text.
    if (Az.IsDue(now) && ui->AzSpeed->Value() > 0 && !ui->SpinEditAzimuth->IsBeingEdited()) {
        Az.Stepped(now);
        ui->SpinEditAzimuth->SetValue(AzimuthAfterStep(ui->SpinEditAzimuth->Value()));
    }
    if (El.IsDue(now) && ui->Elspeed->Value() > 0 && !ui->SpinEditElevation->IsBeingEdited()) {
        El.Stepped(now);
        const TElevationStep step =
            ElevationAfterStep(ui->SpinEditElevation->Value(), ElevationRising);
        ElevationRising = step.Rising;
        ui->SpinEditElevation->SetValue(step.Elevation);
    }
}

void TFormVexilo::SpeedChange(QObject* Sender)
{
    AtHandlerBoundary(originHandler, [this, Sender] {
        if (Sender == ui->AzSpeed && ui->AzSpeed->Value() > 0)
            Az.Arm(Services.CounterValue(), TicksPerMs, ui->AzSpeed->Value());
        else if (Sender == ui->Elspeed && ui->Elspeed->Value() > 0)
            El.Arm(Services.CounterValue(), TicksPerMs, ui->Elspeed->Value());
        // A tick with both speeds at 0 does nothing, so the idle window does not tick at all. A
        // timer that runs already keeps its pace: the steps are timed by the counter alone.
        if (ui->AzSpeed->Value() <= 0 && ui->Elspeed->Value() <= 0)
            Timer1->stop();
        else if (!Timer1->isActive())
            Timer1->start();
    });
}

void TFormVexilo::StaticText2Click(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] { Services.OpenLink(ClippingPage); });
}

void TFormVexilo::StaticText1Click(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] { Services.OpenLink(ProjectionPage); });
}

void TFormVexilo::ImageTurn(QObject* /*Sender*/, int AcrossDegrees, int UpDegrees)
{
    AtHandlerBoundary(originAnimation, [this, AcrossDegrees, UpDegrees] {
        const QScopedValueRollback repeatedStep(InRepeatedStep, true);
        // Each turn is applied to the current value, which the animation may have moved.
        WriteThenDrawOnce([this, AcrossDegrees, UpDegrees] {
            if (AcrossDegrees != 0)
                ui->SpinEditAzimuth->SetValue(WrappedAzimuth(
                    static_cast<long long>(ui->SpinEditAzimuth->Value()) + AcrossDegrees));
            if (UpDegrees != 0)
                ui->SpinEditElevation->SetValue(ClampedToInt(
                    static_cast<long long>(ui->SpinEditElevation->Value()) + UpDegrees));
        });
    });
}

void TFormVexilo::ImageTurnStep(QObject* /*Sender*/, int Across, int Up)
{
    AtHandlerBoundary(originAnimation, [this, Across, Up] {
        const QScopedValueRollback repeatedStep(InRepeatedStep, true); // a held key repeats
        if (Across != 0)
            ui->SpinEditAzimuth->stepBy(Across);
        if (Up != 0)
            ui->SpinEditElevation->stepBy(Up);
    });
}

void TFormVexilo::ImageZoom(QObject* /*Sender*/, int Notches)
{
    AtHandlerBoundary(originAnimation, [this, Notches] {
        const QScopedValueRollback repeatedStep(InRepeatedStep, true);
        SpinEdit& distance = *ui->SpinEditDistance;
        distance.SetValue(ZoomedDistance(distance.Value(), Notches,
                                         {distance.MinValue(), distance.MaxValue()},
                                         distance.Increment()));
    });
}

void TFormVexilo::ResetViewExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        if (FigureOfItem(ui->ComboBoxFigure->ItemIndex()) != nullptr)
            WriteFigurePresets();
    });
}

void TFormVexilo::SavePictureAsExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        // What the picture shows now, also if the values change while the dialog is open.
        const TFigure* figure = FigureShown(ui->ComboBoxFigure->ItemIndex());
        const TSceneValues values = ControlValues();
        const QString name = figure != nullptr ? QString::fromStdString(figure->Name)
                                               : QStringLiteral("Vexilo");
        const TSaveChoice choice = Services.ChooseSaveFile(this, SaveStart(SuggestedPictureName(name)));
        if (choice.FileName.isEmpty())
            return;
        const QString fileName = PictureFileName(choice);
        SaveFolder = QFileInfo(fileName).absolutePath();
        WritePicture(fileName, figure, values, Projection);
    });
}

QString TFormVexilo::SaveStart(const QString& fileName)
{
    if (SaveFolder.isEmpty()) {
        SaveFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (SaveFolder.isEmpty() || !QFileInfo(SaveFolder).isDir())
            SaveFolder = QDir::homePath();
    }
    return QDir(SaveFolder).filePath(fileName);
}

void TFormVexilo::SaveAnimationAsExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        // The turn from what the picture shows now, in the direction the elevation goes.
        const TFigure* figure = FigureShown(ui->ComboBoxFigure->ItemIndex());
        const TRotationSpeeds speeds{ui->AzSpeed->Value(), ui->Elspeed->Value()};
        const std::vector<TTurntableFrame> frames = TurntableFrames(
            {ControlValues(), ElevationRising}, speeds, FullTurnFrameCount(speeds));
        const QString name = figure != nullptr ? QString::fromStdString(figure->Name)
                                               : QStringLiteral("Vexilo");
        const QString typed = Services.ChooseAnimationFile(
            this, SaveStart(QFileInfo(SuggestedPictureName(name)).completeBaseName() +
                            QStringLiteral(".gif")));
        if (typed.isEmpty())
            return;
        const QString fileName = AnimationFileName(typed);
        SaveFolder = QFileInfo(fileName).absolutePath();
        QProgressDialog progress(QStringLiteral("Writing %1...").arg(QFileInfo(fileName).fileName()),
                                 QStringLiteral("Cancel"), 0, static_cast<int>(frames.size()), this);
        progress.setWindowTitle(QStringLiteral("Save Animation As"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        try {
            // A modal progress dialog handles the events as its value is set, the cancel too.
            WriteAnimationFile(fileName, figure, frames, Projection, [&progress](int written) {
                progress.setValue(written);
                return !progress.wasCanceled();
            });
        } catch (const EWriteCancelled&) {
            // The file stays as it was, as the user asked.
        }
    });
}

void TFormVexilo::CopyPictureExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        const QImage& shown = ui->Image->Picture();
        if (qFuzzyCompare(shown.devicePixelRatio(), 1.0)) {
            QGuiApplication::clipboard()->setImage(shown);
            return;
        }
        // The picture of the layout's size, as Save writes it, not the screen's finer one.
        const QSize size = shown.deviceIndependentSize().toSize();
        QImage picture(size, QImage::Format_RGB32);
        TImageCanvas canvas(picture);
        RenderScene(canvas, size.width(), size.height(), ViewFigure, ViewValues, View.Projection);
        QGuiApplication::clipboard()->setImage(picture);
    });
}

void TFormVexilo::QuitExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] { close(); });
}

void TFormVexilo::ParallelProjectionExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        Projection = ParallelProjection->isChecked() ? viewParallel : viewPerspective;
        RenderFigure();
    });
}

TSceneValues TFormVexilo::ControlValues() const
{
    TSceneValues values{};
    values.Azimuth = ui->SpinEditAzimuth->Value();
    values.Elevation = ui->SpinEditElevation->Value();
    values.Distance = ui->SpinEditDistance->Value();
    values.ScreenWidthHeight = ui->SpinEditScreenWidthHeight->Value(); // the screen is square
    values.ScreenToCamera = ui->SpinEditScreenToCamera->Value();
    return values;
}

void TFormVexilo::RenderFigure()
{
    const TSceneValues values = ControlValues();
    const int figureIndex = ui->ComboBoxFigure->ItemIndex();
    emit PictureBegun(figureIndex, values);
    ViewFigure = FigureShown(figureIndex);
    ViewValues = values;
    if (FollowingOwn)
        Chosen.Segment = OwnSegmentNumber;
    // A text that names no figure leaves the picture white, and the picture says why.
    if (FigureOfItem(figureIndex) != nullptr)
        ui->Image->SetNote(QString());
    else if (ui->ComboBoxFigure->currentText().isEmpty())
        ui->Image->SetNote(QStringLiteral("No figure chosen"));
    else
        ui->Image->SetNote(QStringLiteral("No figure of that name"));

    // Whatever was drawn before an error stays in the picture and is shown.
    const auto showPicture = qScopeGuard([this] { ui->Image->PictureChanged(); });
    QImage& picture = ui->Image->Picture();
    TImageCanvas canvas(picture);
    std::optional<TSegmentRecorder> recorder; // only while a segment is followed
    if (Chosen.IsChosen())
        recorder.emplace(Chosen.Segment);
    try {
        View = RenderScene(canvas, picture.width(), picture.height(), ViewFigure, values,
                           Projection, recorder ? &*recorder : nullptr);
    } catch (const std::exception& error) {
        RenderFailure = error.what();
        if (recorder)
            Chosen.Failed(RenderFailure);
        FollowInPipeline();
        FollowInObserver();
        FollowInDivided();
        FollowInPictureWindow();
        if (Chosen.IsChosen())
            ShowChosenSegment();
        throw;
    }
    RenderFailure.clear();
    if (recorder)
        Chosen.Traced(*recorder);
    NoteRedrawSucceeded();
    FollowInPipeline();
    FollowInObserver();
    FollowInDivided();
    FollowInPictureWindow();
    if (Chosen.IsChosen())
        ShowChosenSegment();
}

bool TFormVexilo::HasSelectedText(const QObject* field) const
{
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field))
        return memo->textCursor().hasSelection();
    const auto* line = qobject_cast<const QLineEdit*>(field);
    if (line == nullptr)
        line = field->findChild<const QLineEdit*>();
    return line != nullptr && line->hasSelectedText();
}

// A text field takes Ctrl+C for its own copy; with nothing selected in it, the key goes on to
// the window's Copy Picture.
bool TFormVexilo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !HasSelectedText(watched)) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vexilo

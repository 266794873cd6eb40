/*
 * Runs the main window: it turns five spin boxes and a figure choice into scene values and draws
 * the scene into the picture held by Image. Redraws meet in RenderFigure, whether a user edits a
 * box, picks a figure or the timer takes a rotation step. The timer draws nothing itself; it
 * writes a spin box, whose Change signal comes back through SpinEditBoxChange. SettingPresets
 * mutes that path while presets are written, and InAnimationStep tells it who caused the change.
 * Handlers run their work inside AtHandlerBoundary, which turns exceptions into reports.
 */
#include "U_Vexilo2.h"

#include "ErrorReport.h"
#include "ImageCanvas.h"
#include "LinkOpener.h"
#include "PerformanceCounter.h"
#include "ui_U_Vexilo2.h"

#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

namespace vexilo {

namespace {

const QUrl ClippingPage(QStringLiteral("https://en.wikipedia.org/wiki/Cohen%E2%80%93Sutherland_algorithm"));
const QUrl ProjectionPage(QStringLiteral("https://en.wikipedia.org/wiki/3D_projection#Perspective_projection"));

// Runs the action when the scope is left, by an exception too. Copying is deleted so that it runs
// once, and it must not throw, since a destructor that throws ends the program.
template <typename Action>
class TScopeExit {
public:
    explicit TScopeExit(Action action) : Exit(std::move(action)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    ~TScopeExit() { Exit(); }

private:
    Action Exit;
};

// Qt's event loop does not support exceptions that leave a handler, so they stop here. Unwinding
// is complete before ReportError runs, so every TScopeExit inside the body has already acted.
template <typename Body>
void AtHandlerBoundary(TErrorOrigin origin, Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) { // vexilo::Exception and everything else
        ReportError(error.what(), origin);
    }
}

// The layout names fonts of another system; these stand in where they are missing.
void SubstituteMissingFonts()
{
    // A static initialiser runs once per process, so further windows do not insert the same
    // substitutes again.
    static const bool substituted = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
        return true;
    }();
    (void)substituted;
}

} // namespace

TFormVexilo::TFormVexilo(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFormVexilo>())
{
    // Comes before setupUi, which creates the widgets that ask for these fonts.
    SubstituteMissingFonts();
    ui->setupUi(this);

    // A fixed client area with only the minimize and close buttons, centred on the screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    if (const QScreen* shownOn = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        shownOn->geometry()));

    for (SpinEdit* box : {ui->SpinEditAzimuth, ui->SpinEditElevation, ui->SpinEditDistance,
                          ui->SpinEditScreenWidthHeight, ui->SpinEditScreenToCamera})
        connect(box, &SpinEdit::Change, this, &TFormVexilo::SpinEditBoxChange);
    connect(ui->AzSpeed, &SpinEdit::Change, this, &TFormVexilo::SpeedChange);
    connect(ui->Elspeed, &SpinEdit::Change, this, &TFormVexilo::SpeedChange);
    connect(ui->ComboBoxFigure, &FigureComboBox::Change, this, &TFormVexilo::ComboBoxFigureChange);
    ui->StaticText1->installEventFilter(this);
    ui->StaticText2->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(5);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    Timer1->start();

    FormCreate(this);
}

// Defined here because unique_ptr needs the complete Ui::TFormVexilo to delete it.
TFormVexilo::~TFormVexilo() = default;

void TFormVexilo::FormCreate(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        // The picture must exist before RenderFigure draws into it.
        ui->Image->CreatePicture(ui->Image->width(), ui->Image->height());
        ui->ComboBoxFigure->SetItemIndex(0); // the start values already are the cube's presets
        SettingPresets = false;
        ElevationRising = true;
        TicksPerMs = PerformanceCounter().Frequency() / 1000;
        RenderFigure();
    });
}

void TFormVexilo::SpinEditBoxChange(QObject* /*Sender*/)
{
    if (SettingPresets)
        return;
    // A failed redraw is caught here, inside the spin box's write, so a timer step that caused it
    // carries on and can still move the other axis.
    AtHandlerBoundary(InAnimationStep ? originAnimation : originHandler, [this] { RenderFigure(); });
}

void TFormVexilo::ComboBoxFigureChange(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors stack, so each one set needs its own restore. On an error the cursor is
        // back before the report appears.
        const TScopeExit restoreCursor([] { QGuiApplication::restoreOverrideCursor(); });
        // Each of the five writes would redraw; the flag keeps the change to one picture.
        if (const auto preset = FigurePreset(ui->ComboBoxFigure->ItemIndex())) {
            SettingPresets = true;
            ui->SpinEditAzimuth->SetValue(preset->Azimuth);
            ui->SpinEditElevation->SetValue(preset->Elevation);
            ui->SpinEditDistance->SetValue(preset->Distance);
            ui->SpinEditScreenWidthHeight->SetValue(preset->ScreenWidthHeight);
            ui->SpinEditScreenToCamera->SetValue(preset->ScreenToCamera);
            SettingPresets = false;
        }
        // Reached without a preset too: the boxes then keep their values and only the figure
        // changes.
        RenderFigure();
    });
}

void TFormVexilo::Timer1Timer(QObject* /*Sender*/)
{
    AtHandlerBoundary(originAnimation, [this] {
        const std::int64_t now = PerformanceCounter().Value();
        // The old value is kept rather than assumed false, so a tick nested in another does not
        // clear the flag for the outer one.
        const bool outerStep = std::exchange(InAnimationStep, true);
        const TScopeExit endStep([this, outerStep] { InAnimationStep = outerStep; });

        // Each axis re-arms before it writes, so a tick that runs inside the write (while an
        // error box is open) finds it armed already. The arithmetic is wide because a typed
        // value may lie anywhere in the int range.
        if (now > AzNextStep && ui->AzSpeed->Value() > 0) {
            AzLastStep = now;
            // Counted from now, not from the missed deadline, so a late tick makes one step and
            // never a burst to catch up.
            AzNextStep = now + AzInterval;
            const long long azimuth = ui->SpinEditAzimuth->Value();
            // 359 goes to 0, and a typed 500 goes to 501 % 360 = 141.
            ui->SpinEditAzimuth->SetValue(static_cast<int>((azimuth + 1) % 360));
        }
        if (now > ElNextStep && ui->Elspeed->Value() > 0) {
            ElLastStep = now;
            ElNextStep = now + ElInterval;
            const long long elevation = ui->SpinEditElevation->Value();
            long long next = 0;
            if (ElevationRising) {
                // The turn and the first step back share one tick: 89, 90, 89. A typed 200 also
                // turns here and walks down from 199.
                if (elevation >= 90) {
                    ElevationRising = false;
                    next = elevation - 1;
                } else {
                    next = elevation + 1;
                }
            } else {
                if (elevation <= -90) {
                    ElevationRising = true;
                    next = elevation + 1;
                } else {
                    next = elevation - 1;
                }
            }
            ui->SpinEditElevation->SetValue(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
        }
    });
}

// Re-arms only the axis whose box sent the change. At speed 30 a step takes 100 / 30 = 3 whole
// milliseconds; above 100 the interval is 0 and the timer's ticks set the pace. Speed 0 is
// skipped, which avoids dividing by zero, and Timer1Timer leaves such an axis still.
void TFormVexilo::SpeedChange(QObject* Sender)
{
    AtHandlerBoundary(originHandler, [this, Sender] {
        // 100 / speed whole milliseconds per step.
        if (Sender == ui->AzSpeed && ui->AzSpeed->Value() > 0) {
            AzLastStep = PerformanceCounter().Value();
            AzInterval = TicksPerMs * static_cast<std::int64_t>(100 / ui->AzSpeed->Value());
            AzNextStep = AzLastStep + AzInterval;
        } else if (Sender == ui->Elspeed && ui->Elspeed->Value() > 0) {
            ElLastStep = PerformanceCounter().Value();
            ElInterval = TicksPerMs * static_cast<std::int64_t>(100 / ui->Elspeed->Value());
            ElNextStep = ElLastStep + ElInterval;
        }
    });
}

void TFormVexilo::StaticText2Click(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [] { OpenLink(ClippingPage); });
}

void TFormVexilo::StaticText1Click(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [] { OpenLink(ProjectionPage); });
}

void TFormVexilo::AzSpeedKeyPress(QObject* Sender)
{
    SpeedChange(Sender);
}

void TFormVexilo::RenderFigure()
{
    // Counted before anything can throw, so failed redraws are included.
    ++Renders;
    TSceneValues values{};
    values.Azimuth = ui->SpinEditAzimuth->Value();
    values.Elevation = ui->SpinEditElevation->Value();
    values.Distance = ui->SpinEditDistance->Value();
    values.ScreenWidthHeight = ui->SpinEditScreenWidthHeight->Value(); // the screen is square
    values.ScreenToCamera = ui->SpinEditScreenToCamera->Value();
    const int figureIndex = ui->ComboBoxFigure->ItemIndex();
    if (RenderObserver)
        RenderObserver(figureIndex, values);

    // Whatever was drawn before an error stays in the picture and is shown.
    const TScopeExit showPicture([this] { ui->Image->PictureChanged(); });
    QImage& picture = ui->Image->Picture();
    // Declared after showPicture and so destroyed before it: the canvas is finished with the
    // picture when PictureChanged is called.
    ImageCanvas canvas(picture);
    // If this throws, View keeps its earlier value and the redraw is not noted as a success.
    View = RenderScene(canvas, picture.width(), picture.height(), figureIndex, values);
    NoteRedrawSucceeded();
}

bool TFormVexilo::eventFilter(QObject* watched, QEvent* event)
{
    // A link line is clicked when the left button is released over it.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* line = static_cast<QWidget*>(watched);
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so the position is checked; dragging off the line cancels the click.
        if (mouse->button() == Qt::LeftButton && line->rect().contains(mouse->position().toPoint())) {
            if (watched == ui->StaticText1)
                StaticText1Click(watched);
            else if (watched == ui->StaticText2)
                StaticText2Click(watched);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vexilo

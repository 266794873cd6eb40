#include "U_Vexilo2.h"

#include "ErrorReport.h"
#include "PictureFile.h"
#include "ImageCanvas.h"
#include "LinkOpener.h"
#include "PerformanceCounter.h"
#include "PictureFileDialog.h"
#include "PipelineWindow.h"
#include "ui_U_Vexilo2.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <exception>
#include <initializer_list>
#include <utility>

namespace vexilo {

namespace {

const QUrl ClippingPage(QStringLiteral("https://en.wikipedia.org/wiki/Cohen%E2%80%93Sutherland_algorithm"));
const QUrl ProjectionPage(QStringLiteral("https://en.wikipedia.org/wiki/3D_projection#Perspective_projection"));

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
    static const bool substituted = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
        return true;
    }();
    (void)substituted;
}

// A degree for every 2 pixels of drag, counted from where the button went down.
constexpr int PixelsPerDegree = 2;
// Qt's wheel reports eighths of a degree, 15 degrees to the notch.
constexpr int WheelNotch = 120;

int ClampedToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Round and round as a drag goes on: from 359 on to 0 and from 0 back to 359.
int WrappedAzimuth(long long azimuth)
{
    return static_cast<int>(((azimuth % 360) + 360) % 360);
}

} // namespace

TFormVexilo::TFormVexilo(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFormVexilo>())
{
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

    ui->Image->setCursor(Qt::OpenHandCursor); // it can be taken and turned
    ui->Image->installEventFilter(this);
    const auto command = [this](const char* name, const QString& text, const QKeySequence& keys,
                                void (TFormVexilo::*handler)(QObject*)) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, action, handler] { (this->*handler)(action); });
        addAction(action);
        return action;
    };
    SavePictureAs = command("SavePictureAs", QStringLiteral("Save Picture As..."),
                            QKeySequence(Qt::CTRL | Qt::Key_S), &TFormVexilo::SavePictureAsExecute);
    CopyPicture = command("CopyPicture", QStringLiteral("Copy Picture"),
                          QKeySequence(Qt::CTRL | Qt::Key_C), &TFormVexilo::CopyPictureExecute);
    ViewingPipeline = command("ViewingPipeline", QStringLiteral("Viewing Pipeline"),
                              QKeySequence(Qt::Key_F2), &TFormVexilo::ViewingPipelineExecute);
    // Spin edits and the list hand Ctrl+C on to their line edits without an event filter seeing
    // it, so they are watched themselves.
    const std::initializer_list<QWidget*> fields{
        ui->SpinEditAzimuth, ui->SpinEditElevation, ui->SpinEditDistance,
        ui->SpinEditScreenWidthHeight, ui->SpinEditScreenToCamera, ui->AzSpeed, ui->Elspeed,
        ui->ComboBoxFigure, ui->Memo1};
    for (QWidget* field : fields)
        field->installEventFilter(this);

    FormCreate(this);
}

TFormVexilo::~TFormVexilo() = default;

void TFormVexilo::FormCreate(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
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
    AtHandlerBoundary(InRepeatedStep ? originAnimation : originHandler, [this] { RenderFigure(); });
}

void TFormVexilo::ComboBoxFigureChange(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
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
        RenderFigure();
    });
}

void TFormVexilo::Timer1Timer(QObject* /*Sender*/)
{
    AtHandlerBoundary(originAnimation, [this] {
        const std::int64_t now = PerformanceCounter().Value();
        const bool outerStep = std::exchange(InRepeatedStep, true);
        const TScopeExit endStep([this, outerStep] { InRepeatedStep = outerStep; });

        // Each axis re-arms before it writes, so a tick that runs inside the write (while an
        // error box is open) finds it armed already. The arithmetic is wide because a typed
        // value may lie anywhere in the int range.
        if (now > AzNextStep && ui->AzSpeed->Value() > 0) {
            AzLastStep = now;
            AzNextStep = now + AzInterval;
            const long long azimuth = ui->SpinEditAzimuth->Value();
            ui->SpinEditAzimuth->SetValue(static_cast<int>((azimuth + 1) % 360));
        }
        if (now > ElNextStep && ui->Elspeed->Value() > 0) {
            ElLastStep = now;
            ElNextStep = now + ElInterval;
            const long long elevation = ui->SpinEditElevation->Value();
            long long next = 0;
            if (ElevationRising) {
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
            ui->SpinEditElevation->SetValue(ClampedToInt(next));
        }
    });
}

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

void TFormVexilo::ImageMouseDown(QObject* /*Sender*/, Qt::MouseButton Button, QPoint Position)
{
    if (Button != Qt::LeftButton)
        return;
    Dragging = true;
    DragStart = Position;
    DragAzimuth = 0;
    DragElevation = 0;
    ui->Image->setCursor(Qt::ClosedHandCursor);
}

void TFormVexilo::ImageMouseMove(QObject* Sender, Qt::MouseButtons Buttons, QPoint Position)
{
    if (!Dragging)
        return;
    if (!Buttons.testFlag(Qt::LeftButton)) { // released while an error box had the mouse
        ImageMouseUp(Sender, Qt::LeftButton, Position);
        return;
    }
    AtHandlerBoundary(originAnimation, [this, Position] {
        const bool outerStep = std::exchange(InRepeatedStep, true);
        const TScopeExit endStep([this, outerStep] { InRepeatedStep = outerStep; });

        // The degrees that the whole drag asks for, less those already turned: each change is
        // applied to the current value, which the animation may have moved meanwhile.
        const int azimuth = (Position.x() - DragStart.x()) / PixelsPerDegree;
        const int elevation = (DragStart.y() - Position.y()) / PixelsPerDegree; // rows grow downward
        const int turnAzimuth = azimuth - std::exchange(DragAzimuth, azimuth);
        const int turnElevation = elevation - std::exchange(DragElevation, elevation);
        if (turnAzimuth != 0)
            ui->SpinEditAzimuth->SetValue(
                WrappedAzimuth(static_cast<long long>(ui->SpinEditAzimuth->Value()) + turnAzimuth));
        if (turnElevation != 0)
            ui->SpinEditElevation->SetValue(
                ClampedToInt(static_cast<long long>(ui->SpinEditElevation->Value()) + turnElevation));
    });
}

void TFormVexilo::ImageMouseUp(QObject* /*Sender*/, Qt::MouseButton Button, QPoint /*Position*/)
{
    if (Button != Qt::LeftButton || !Dragging)
        return;
    Dragging = false;
    ui->Image->setCursor(Qt::OpenHandCursor);
}

void TFormVexilo::ImageMouseWheel(QObject* /*Sender*/, int WheelDelta)
{
    AtHandlerBoundary(originAnimation, [this, WheelDelta] {
        const bool outerStep = std::exchange(InRepeatedStep, true);
        const TScopeExit endStep([this, outerStep] { InRepeatedStep = outerStep; });

        // A fine wheel sends parts of a notch; they count once they add up to one.
        const long long eighths = static_cast<long long>(WheelRemainder) + WheelDelta;
        const long long notches = eighths / WheelNotch;
        WheelRemainder = static_cast<int>(eighths % WheelNotch);
        if (notches == 0)
            return;
        SpinEdit& distance = *ui->SpinEditDistance;
        // Rolled away from the user, the eye moves closer.
        distance.SetValue(ClampedToInt(static_cast<long long>(distance.Value()) -
                                       notches * distance.Increment()));
    });
}

void TFormVexilo::ImageContextPopup(QObject* /*Sender*/, QPoint GlobalPosition)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ImageMenu"));
    menu.addAction(SavePictureAs);
    menu.addAction(CopyPicture);
    menu.addSeparator();
    menu.addAction(ViewingPipeline);
    menu.exec(GlobalPosition);
}

void TFormVexilo::SavePictureAsExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        // What the picture shows now, also if the values change while the dialog is open.
        const int figureIndex = ui->ComboBoxFigure->ItemIndex();
        const TSceneValues values = ControlValues();
        if (SaveFolder.isEmpty()) {
            SaveFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            if (SaveFolder.isEmpty() || !QFileInfo(SaveFolder).isDir())
                SaveFolder = QDir::homePath();
        }
        const QString name = figureIndex >= 0 && figureIndex < FigureCount
                                 ? QString::fromLatin1(FigureNames[figureIndex])
                                 : QStringLiteral("Vexilo");
        const TSaveChoice choice =
            ChooseSaveFile(this, QDir(SaveFolder).filePath(name + QStringLiteral(".png")));
        if (choice.FileName.isEmpty())
            return;
        const QString fileName = PictureFileName(choice);
        SaveFolder = QFileInfo(fileName).absolutePath();
        WritePicture(fileName, figureIndex, values);
    });
}

void TFormVexilo::CopyPictureExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler,
                      [this] { QGuiApplication::clipboard()->setImage(ui->Image->Picture()); });
}

void TFormVexilo::ViewingPipelineExecute(QObject* /*Sender*/)
{
    AtHandlerBoundary(originHandler, [this] {
        if (PipelineView == nullptr) {
            PipelineView = new PipelineWindow(this);
            PipelineView->adjustSize();
            // Beside the main window where the screen has room; else over the controls at the
            // screen's left, which leaves the picture in sight.
            if (const QScreen* shownOn = screen()) {
                const QRect room = shownOn->availableGeometry();
                const QRect frame = frameGeometry();
                const int width = PipelineView->frameGeometry().width();
                int x = room.left();
                if (frame.right() + 8 + width <= room.right())
                    x = frame.right() + 8;
                else if (frame.left() - 8 - width >= room.left())
                    x = frame.left() - 8 - width;
                PipelineView->move(x, std::max(room.top(), frame.top()));
            }
        }
        PipelineView->Follow(PipelineScene());
        PipelineView->show();
        PipelineView->raise();
        PipelineView->activateWindow();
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

TPipelineScene TFormVexilo::PipelineScene() const
{
    const QImage& picture = ui->Image->Picture();
    return {ViewFigure, ViewValues, View, picture.width(), picture.height(), RenderFailure};
}

// A closed window costs a redraw nothing; an open one reads what the redraw computed.
void TFormVexilo::FollowInPipeline()
{
    if (PipelineView != nullptr && PipelineView->isVisible())
        PipelineView->Follow(PipelineScene());
}

void TFormVexilo::RenderFigure()
{
    ++Renders;
    const TSceneValues values = ControlValues();
    const int figureIndex = ui->ComboBoxFigure->ItemIndex();
    if (RenderObserver)
        RenderObserver(figureIndex, values);
    ViewFigure = figureIndex;
    ViewValues = values;

    // Whatever was drawn before an error stays in the picture and is shown.
    const TScopeExit showPicture([this] { ui->Image->PictureChanged(); });
    QImage& picture = ui->Image->Picture();
    ImageCanvas canvas(picture);
    try {
        View = RenderScene(canvas, picture.width(), picture.height(), figureIndex, values);
    } catch (const std::exception& error) {
        RenderFailure = error.what();
        FollowInPipeline();
        throw;
    }
    RenderFailure.clear();
    NoteRedrawSucceeded();
    FollowInPipeline();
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

bool TFormVexilo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Image) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            ImageMouseDown(watched, mouse->button(), mouse->position().toPoint());
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            ImageMouseMove(watched, mouse->buttons(), mouse->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            ImageMouseUp(watched, mouse->button(), mouse->position().toPoint());
            return true;
        }
        case QEvent::Wheel:
            ImageMouseWheel(watched, static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        case QEvent::ContextMenu:
            ImageContextPopup(watched, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return QWidget::eventFilter(watched, event);
        }
    }

    // A text field takes Ctrl+C for its own copy; with nothing selected in it, the key goes on
    // to the window's Copy Picture.
    if (event->type() == QEvent::ShortcutOverride) {
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !HasSelectedText(watched)) {
            event->ignore();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    // A link line is clicked when the left button is released over it.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == ui->StaticText1 || watched == ui->StaticText2)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* line = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && line->rect().contains(mouse->position().toPoint())) {
            if (watched == ui->StaticText1)
                StaticText1Click(watched);
            else
                StaticText2Click(watched);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vexilo

/*
 * Fills a window of labels with the numbers ReadPipeline computes for a stored scene and the world
 * point in three number fields. The constructor makes the labels once; afterwards a new scene
 * through Follow, or a change in a number field, leads to Refresh, which writes the values or,
 * when there are none, hands over to ShowBlank. Text size takes a second path: an action calls
 * ChangeTextSize, which goes through SetTextSize to a new font, then to a new status width in
 * changeEvent, and last to FitToScreen. TextSizePercent and DesktopFont carry the state of that
 * path, Scene and HasScene that of the first.
 */
#include "PipelineWindow.h"

#include "FloatFormat.h"
#include "KeepOnScreen.h"
#include "LayoutFonts.h"
#include "LineTraceSection.h"
#include "SteadyLabel.h"
#include "TextSize.h"
#include "WindowCloseKey.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace vexilo {

namespace {

// Serves the eye position, the field of view, the eye coordinates and the line trace as well as
// the matrix. The usual texts below are written with four decimals to match, so they have to
// change with it.
constexpr int MatrixDecimals = 4;
// An em dash, standing in a readout that has no value.
const QString Blank = QStringLiteral("\u2014");

// A value that follows every redraw of an animation, with room for its usual text from the start.
SteadyLabel* ValueLabel(const QString& name, const char* usualText, const QFont& font,
                        QWidget* parent)
{
    // Read as UTF-8 because some usual texts hold a degree or a multiplication sign, which take
    // more than one byte.
    auto* label = new SteadyLabel(QString::fromUtf8(usualText), parent);
    label->setObjectName(name);
    label->setFont(font);
    label->ShowText(Blank);
    return label;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

const char* const UsualTriple = "(-00.0000, -00.0000, 00.0000)";

} // namespace

// DesktopFont is taken before the window sets a font of its own, so it stays the base that later
// text sizes are reckoned from.
PipelineWindow::PipelineWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), DesktopFont(font()), TextSizePercent(NormalTextSize)
{
    setObjectName(QStringLiteral("PipelineWindow"));
    setWindowTitle(QStringLiteral("Viewing Pipeline"));
    const QFont fixed = FixedPitchFamily();
    // Made without a parent; the scroll area takes ownership of it in setWidget below.
    auto* content = new QWidget;

    auto* scene = new QGroupBox(QStringLiteral("Last redraw"), content);
    auto* sceneForm = new QFormLayout(scene);
    // Broken after the semicolon, just as Refresh breaks the real text, so the room kept is two
    // lines high.
    RedrawValue = ValueLabel(QStringLiteral("RedrawValue"),
                             "Football Field: azimuth 360\u00b0, elevation -90\u00b0, "
                             "distance 1000;\nscreen 100 \u00d7 100 at 100",
                             font(), scene);
    EyePositionValue = ValueLabel(QStringLiteral("EyePositionValue"), UsualTriple, fixed, scene);
    ProjectionValue = ValueLabel(QStringLiteral("ProjectionValue"),
                                 "parallel, along the line of sight", font(), scene);
    FieldOfViewValue =
        ValueLabel(QStringLiteral("FieldOfViewValue"), "none (parallel)", fixed, scene);
    sceneForm->addRow(RedrawValue);
    sceneForm->addRow(QStringLiteral("Eye in the world:"), EyePositionValue);
    sceneForm->addRow(QStringLiteral("Projection:"), ProjectionValue);
    sceneForm->addRow(QStringLiteral("Field of view, 2 atan(W / 2D):"), FieldOfViewValue);

    auto* matrix =
        new QGroupBox(QStringLiteral("Matrix loaded into the pantograph, p \u00b7 M"), content);
    auto* matrixGrid = new QGridLayout(matrix);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Named by row and then column, both from 0: Matrix12 is row 1, column 2. Refresh
            // fills the entries by the same indices.
            SteadyLabel* entry = ValueLabel(QStringLiteral("Matrix%1%2").arg(row).arg(column),
                                            "-0000.0000", fixed, matrix);
            entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            matrixGrid->addWidget(entry, row, column);
            MatrixValue[row][column] = entry;
        }

    auto* point = new QGroupBox(QStringLiteral("A world point through the pipeline"), content);
    auto* pointForm = new QFormLayout(point);
    auto* fields = new QHBoxLayout;
    const char* names[3] = {"PointX", "PointY", "PointZ"};
    const char* prefixes[3] = {"x ", "y ", "z "};
    for (int axis = 0; axis < 3; ++axis) {
        auto* field = new QDoubleSpinBox(point);
        field->setObjectName(QString::fromLatin1(names[axis]));
        field->setRange(-99999, 99999);
        field->setDecimals(2);
        field->setSingleStep(0.5);
        field->setValue(0);
        field->setPrefix(QString::fromLatin1(prefixes[axis]));
        // Connected after the range and the value are set, so that preparing the field cannot
        // start a Refresh, which writes to labels that are made only further down.
        connect(field, &QDoubleSpinBox::valueChanged, this, &PipelineWindow::Refresh);
        fields->addWidget(field);
        PointField[axis] = field;
    }
    EyeCoordinatesValue =
        ValueLabel(QStringLiteral("EyeCoordinatesValue"), UsualTriple, fixed, point);
    InsideValue = ValueLabel(QStringLiteral("InsideValue"), "no: outside to the right and below",
                             font(), point);
    PixelValue = ValueLabel(QStringLiteral("PixelValue"),
                            "column -000, row -000 of the 000 \u00d7 000 picture (off the picture)",
                            font(), point);
    pointForm->addRow(fields);
    pointForm->addRow(QStringLiteral("Eye coordinates:"), EyeCoordinatesValue);
    // Kept as a member because Refresh rewords it when the projection changes.
    InsideLabel = new QLabel(QStringLiteral("In the pyramid |x|, |y| \u2264 z:"), point);
    pointForm->addRow(InsideLabel, InsideValue);
    pointForm->addRow(QStringLiteral("Pixel on the picture:"), PixelValue);

    StatusValue = new SteadyParagraph(2, content);
    StatusValue->setObjectName(QStringLiteral("StatusValue"));
    StatusValue->setTextInteractionFlags(Qt::TextSelectableByMouse); // an error message, to copy

    for (QGroupBox* box : {scene, matrix, point})
        ShadeLikeItsInside(*box);

    // The redraw's readouts side by side above the point's, the segment's below them all.
    auto* redraw = new QHBoxLayout;
    redraw->addWidget(scene);
    redraw->addWidget(matrix);
    LineTraceView = new LineTraceSection(MatrixDecimals, content);
    auto* column = new QVBoxLayout(content);
    column->addLayout(redraw);
    column->addWidget(point);
    column->addWidget(StatusValue);
    column->addWidget(LineTraceView);
    // Holds the content at its size hint: it grows with a larger font, and in a window too small
    // for it the scroll area scrolls instead of squeezing the rows.
    column->setSizeConstraint(QLayout::SetFixedSize);
    FitStatusWidth();

    Rows = new QScrollArea(this);
    Rows->setFrameShape(QFrame::NoFrame);
    Rows->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Rows);

    // The step is worked out when the action is triggered, from the size in force then, so
    // repeated presses build on one another.
    const auto textSize = [this](const char* name, const char* text, QList<QKeySequence> keys,
                                 auto sizeAfter) {
        auto* action = new QAction(QString::fromLatin1(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this,
                [this, sizeAfter] { ChangeTextSize(sizeAfter(TextSizePercent)); });
        addAction(action);
    };
    // Ctrl with the key of = and + as well, where + is the shifted =.
    QList<QKeySequence> larger = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    larger << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    textSize("LargerText", "Larger Text", larger, LargerTextSize);
    textSize("SmallerText", "Smaller Text", QKeySequence::keyBindings(QKeySequence::ZoomOut),
             SmallerTextSize);
    textSize("NormalText", "Normal Text Size", {QKeySequence(Qt::CTRL | Qt::Key_0)},
             [](int) { return NormalTextSize; });
    // The menu is made from the widget's own actions, so the text sizes added above can be chosen
    // there too.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    AddCloseKey(*this);
}

// Works from DesktopFont and not from the current font, so steps up and down don't pile up
// rounding. With a normal size of 100, a 9 point font at 150 percent would become 13.5 points. It
// sends no signal; only ChangeTextSize does.
void PipelineWindow::SetTextSize(int percent)
{
    TextSizePercent = TextSizeStep(percent);
    QFont sized = DesktopFont;
    // A font whose size was set in pixels reports a point size of -1, so it is scaled in whole
    // pixels instead.
    if (DesktopFont.pointSizeF() > 0)
        sized.setPointSizeF(DesktopFont.pointSizeF() * TextSizePercent / NormalTextSize);
    else
        sized.setPixelSize(DesktopFont.pixelSize() * TextSizePercent / NormalTextSize);
    // The font change reaches changeEvent before setFont returns, so the status already has its
    // new width when FitToScreen measures the window.
    setFont(sized);
    FitToScreen();
}

void PipelineWindow::ChangeTextSize(int percent)
{
    // Choosing the normal size while it is in force, for example, neither refits the window nor
    // sends the signal.
    if (percent == TextSizePercent)
        return;
    SetTextSize(percent);
    // Tells the size that SetTextSize settled on, which may be another step than the one passed
    // in.
    emit TextSizeChanged(TextSizePercent);
}

// The window takes the size of its new text, as much of it as its screen has room for, and
// stays on that screen. Before it is shown, its opening places it.
void PipelineWindow::FitToScreen()
{
    if (!isVisible())
        return;
    const QSize wanted = SettledSizeHint(*this);
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        resize(wanted);
        return;
    }
    const QRect room = shownOn->availableGeometry();
    // What the window's frame adds around its contents. resize counts without it, so it comes off
    // the room: a frame of 816 by 639 around 800 by 600 adds 16 by 39, and a room of 1920 by 1040
    // leaves 1904 by 1001 for the contents.
    const QSize decoration = frameGeometry().size() - size();
    resize(SizeWithinRoom(*this, wanted, room.size() - decoration));
    // move places the corner of the frame, so the rectangle to be kept in the room has the
    // decoration added back.
    move(KeptInRoom(room, QRect(frameGeometry().topLeft(), size() + decoration)));
}

void PipelineWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitStatusWidth();
}

// The status takes the width of the section below it, the window's widest.
void PipelineWindow::FitStatusWidth()
{
    // Needs both widgets, so the constructor calls this only once LineTraceView is made.
    StatusValue->FitWidth(LineTraceView->sizeHint().width());
}

// A scroll area limits its own size hint, which could cut the content even where the screen has
// room for it.
QSize PipelineWindow::sizeHint() const { return UncutSizeOf(*Rows); }

// The scene is kept so that a newly typed point can be worked out without waiting for another
// redraw.
void PipelineWindow::Follow(const TPipelineScene& scene)
{
    Scene = scene;
    HasScene = true;
    Refresh();
}

THVector PipelineWindow::WorldPoint() const
{
    return MakeVector3D(PointField[0]->value(), PointField[1]->value(), PointField[2]->value());
}

// The description and the projection are written before the failure is looked at, so a failed
// redraw still shows which view it was for.
void PipelineWindow::Refresh()
{
    if (!HasScene) {
        ShowBlank(QString());
        return;
    }
    // The eye on one line and the screen on the next, however wide the numbers.
    RedrawValue->ShowText(
        Text(DescribeScene(Scene)).replace(QStringLiteral("; "), QStringLiteral(";\n")));
    const bool parallel = Scene.View.Projection == viewParallel;
    ProjectionValue->ShowText(parallel ? QStringLiteral("parallel, along the line of sight")
                                       : QStringLiteral("perspective, through the eye"));
    // The parallel view's depth is 1 throughout: its pyramid is the box |x|, |y| <= 1.
    InsideLabel->setText(parallel ? QStringLiteral("In the box |x|, |y| \u2264 1:")
                                  : QStringLiteral("In the pyramid |x|, |y| \u2264 z:"));
    if (!Scene.Failure.empty()) {
        ShowBlank(QStringLiteral("The redraw failed: ") + Text(Scene.Failure));
        return;
    }
    try {
        // This comes before the readouts that depend on it, and an exception from here or from a
        // later formatting call ends in ShowBlank, so new numbers are not left mixed with old
        // ones.
        const TPipelineReadout readout = ReadPipeline(Scene, WorldPoint());
        EyePositionValue->ShowText(
            readout.EyePosition ? Text(FormatTriple(*readout.EyePosition, MatrixDecimals))
                                : QStringLiteral("undefined: the matrix has no inverse"));
        FieldOfViewValue->ShowText(
            parallel ? QStringLiteral("none (parallel)")
                     : Text(FormatFixed(readout.FieldOfView, MatrixDecimals)) + QStringLiteral("\u00b0"));
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                MatrixValue[row][column]->ShowText(
                    Text(FormatFixed(readout.Matrix.Elements[row][column], MatrixDecimals)));
        EyeCoordinatesValue->ShowText(
            Text(FormatTriple(readout.Point.EyeCoordinates, MatrixDecimals)));
        InsideValue->ShowText(Text(DescribeInside(readout.Point)));
        PixelValue->ShowText(Text(DescribePixel(readout.Point)));
        // Clears the message of an earlier failure once the numbers are in place.
        StatusValue->setText(QString());
    } catch (const std::exception& error) { // a readout never interrupts the user with a box
        ShowBlank(Text(error.what()));
    }
}

// Leaves RedrawValue and ProjectionValue as they are, since they describe the scene and don't
// depend on the readout. An empty status also removes an earlier message.
void PipelineWindow::ShowBlank(const QString& status)
{
    for (SteadyLabel* label : {EyePositionValue, FieldOfViewValue, EyeCoordinatesValue,
                               InsideValue, PixelValue})
        label->ShowText(Blank);
    for (auto& row : MatrixValue)
        for (SteadyLabel* entry : row)
            entry->ShowText(Blank);
    StatusValue->setText(status);
}

} // namespace vexilo

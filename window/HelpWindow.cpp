/*
 * Builds a scrolling, two-column list of keys and mouse gestures and what each does. HelpRows
 * first gathers the rows as plain pairs of text: fixed ones for the picture, then the commands'
 * own shortcuts, then those of the other windows. The constructor turns each pair into two labels
 * on one line of a grid, and puts the grid's widget into the scroll area held in Rows. sizeHint
 * later measures that same widget, so the window asks for room for the whole list.
 */
#include "HelpWindow.h"

#include "KeepOnScreen.h"
#include "ObserverWindow.h"
#include "WindowCloseKey.h"

#include <QAction>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <vector>

namespace vexilo {

namespace {

// One way to work the window: the keys or the mouse, and what they do.
struct THelpRow {
    QString Keys;
    QString Does;
};

// The order of the pushes is the order on the screen. The actions are only read, and the rows are
// copies of their texts, so a shortcut changed afterwards does not reach a list already built.
std::vector<THelpRow> HelpRows(const QList<QAction*>& commands)
{
    // These rows only describe: they bind no key, so a gesture changed in its handler must be
    // reworded here by hand.
    std::vector<THelpRow> rows{
        {QStringLiteral("Drag on the picture"),
         QStringLiteral("Turn the eye: across for the azimuth, up or down for the elevation")},
        {QStringLiteral("Wheel on the picture"),
         QStringLiteral("Come closer (rolled away from you) or go farther, by a tenth of "
                        "the distance")},
        {QStringLiteral("Double-click on the picture"), QStringLiteral("Reset View")},
        {QStringLiteral("Click near a line on the picture"),
         QStringLiteral("Follow that segment through the pipeline in the Viewing Pipeline, "
                        "and mark it on the picture")},
        {QStringLiteral("Click on the picture, or Tab to it"),
         QStringLiteral("Give it the keyboard for the keys below")},
        {QStringLiteral("Left, Right"), QStringLiteral("Turn the azimuth by one step of its buttons")},
        {QStringLiteral("Up, Down"),
         QStringLiteral("Raise or lower the elevation by one step of its buttons")},
        {QStringLiteral("+ or Page Up, - or Page Down"),
         QStringLiteral("Come closer or go farther, as a notch of the wheel does")},
        {QStringLiteral("] and ["),
         QStringLiteral("Follow the next or the previous segment, in drawing order, those that "
                        "clipping drops included")},
        {QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText),
         QStringLiteral("Follow no segment: the pictures mark none (Clear Segment in the Viewing "
                        "Pipeline)")},
    };
    // Separators and commands without a shortcut get no row. text() returns a copy, so dropping
    // the dots leaves the action alone: "Open..." would be listed as "Open".
    for (const QAction* action : commands)
        if (!action->isSeparator() && !action->shortcut().isEmpty())
            rows.push_back({action->shortcut().toString(QKeySequence::NativeText),
                            action->text().remove(QStringLiteral("..."))});
    rows.push_back({QStringLiteral("F11 or double-click in the Picture Window"),
                    QStringLiteral("Full screen, or back")});
    rows.push_back({QStringLiteral("Click near a line, ], [ or Esc in the Picture Window"),
                    QStringLiteral("As on the picture, to step through a lecture on the projector; "
                                   "the segment is marked there too")});
    // A standard key is looked up for the running platform, and the first of its bindings is
    // shown.
    const auto keys = [](QKeySequence::StandardKey key) {
        return QKeySequence(key).toString(QKeySequence::NativeText);
    };
    rows.push_back({keys(QKeySequence::ZoomIn) + QStringLiteral(", ") + keys(QKeySequence::ZoomOut) +
                        QStringLiteral(" in the Viewing Pipeline"),
                    QStringLiteral("Larger or smaller text, for a room to read, remembered; ") +
                        QKeySequence(Qt::CTRL | Qt::Key_0).toString(QKeySequence::NativeText) +
                        QStringLiteral(" the desktop's size again")});
    // For a fixed combination rather than a standard key; taking the window's own constants below
    // keeps the list in step with them.
    const auto key = [](QKeyCombination combination) {
        return QKeySequence(combination).toString(QKeySequence::NativeText);
    };
    rows.insert(rows.end(),
                {{QStringLiteral("Drag in the Observer View"), QStringLiteral("Turn the observer")},
                 {QStringLiteral("Wheel in the Observer View"),
                  QStringLiteral("Move the observer closer or farther, toward what lies under "
                                 "the pointer (+ and - toward the middle)")},
                 {QStringLiteral("Right-drag, or Shift and drag, in the Observer View"),
                  QStringLiteral("Move the observer across: the scene follows the pointer")},
                 {key(ObserverWindow::FrameFigureKey) + QStringLiteral(" in the Observer View"),
                  QStringLiteral("Frame the Figure: fit the figure into the picture, or the "
                                 "traced segment where the figure would crowd its marks")},
                 {key(ObserverWindow::ResetKey) +
                      QStringLiteral(" or double-click in the Observer View"),
                  QStringLiteral("Reset Observer: the whole scene, from beside the eye")}});
    rows.push_back({QStringLiteral("Right-click on the picture"),
                    QStringLiteral("The picture's menu: these commands and About Vexilo")});
    rows.push_back({QKeySequence(CloseKey).toString(QKeySequence::NativeText),
                    QStringLiteral("Leave full screen; close the Viewing Pipeline, the Observer "
                                   "View, After the Division, the Picture Window, this window or "
                                   "About Vexilo, whichever has the keyboard. In the Picture "
                                   "Window, while it marks a segment, follow none first")});
    return rows;
}

} // namespace

// Qt::Window gives it a frame of its own although it has a parent, which still deletes it.
HelpWindow::HelpWindow(QWidget* parent, const QList<QAction*>& commands)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Keys and Mouse"));
    auto* list = new QWidget;
    auto* grid = new QGridLayout(list);
    grid->setHorizontalSpacing(16);
    int line = 0;
    for (const THelpRow& row : HelpRows(commands)) {
        auto* keys = new QLabel(row.Keys, list);
        QFont bold = keys->font();
        bold.setBold(true);
        keys->setFont(bold);
        grid->addWidget(keys, line, 0, Qt::AlignLeft | Qt::AlignTop);
        // A narrow column of wrapped text leaves the window room beside the main one.
        auto* does = new QLabel(row.Does, list);
        does->setWordWrap(true);
        // With an average character 7 pixels wide, the column is 280. Wrapping and width must be
        // set before the next line, which measures the text wrapped at that width and keeps the
        // grid from cutting its last lines.
        does->setFixedWidth(does->fontMetrics().averageCharWidth() * 40);
        does->setMinimumHeight(does->heightForWidth(does->width()));
        grid->addWidget(does, line, 1, Qt::AlignLeft | Qt::AlignTop);
        ++line;
    }
    // Holds the list at its full size, so a smaller window scrolls it instead of squeezing the
    // rows.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Rows = new QScrollArea(this);
    Rows->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the list, which had no parent until now; its layout has
    // to be in place by this call.
    Rows->setWidget(list);
    auto* layout = new QVBoxLayout(this);
    // sizeHint counts the rows alone, so margins here would take room from them and bring scroll
    // bars.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Rows);
    AddCloseKey(*this);
}

// Needs Rows and its widget set. A list of 500 by 700 pixels asks for 501 by 701.
QSize HelpWindow::sizeHint() const { return UncutSizeOf(*Rows); }

} // namespace vexilo

// The main window's commands: the picture's menu, the menu bar and the keys that work them, from
// one table.
#include "U_Vexilo2.h"

#include "ui_U_Vexilo2.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cstdint>
#include <utility>

namespace vexilo {

namespace {

// The keys of most commands work anywhere in the window; a letter would be lost to typing in
// the figure's list, so a command on a letter is the picture's own, once a click has given it
// the keyboard, and is a switch that the menu shows checked or not.
enum TCommandReach : bool { reachWindow, reachPictureSwitch };

// The menu of the bar that a command is in, in the bar's order.
enum TCommandMenu : std::uint8_t { menuFile, menuView, menuHelp, MenuCount };

struct TCommandRow {
    TCommandMenu Menu = menuFile;
    const char* Name = nullptr; // none: the line between two groups of the menu
    const char* Text = nullptr;
    QKeySequence Keys;
    void (TFormVexilo::*Handler)(QObject*) = nullptr;
    TCommandReach Reach = reachWindow;
    QAction* TFormVexilo::*KeptIn = nullptr; // the field of a command that a handler reads
};

// One of the bar's menus as it fills: a line is due before its next command when a group ended
// after its last one.
struct TBarMenu {
    QMenu* Menu = nullptr;
    bool LineDue = false;
};

} // namespace

// The picture's menu lists the commands in the table's order; each menu of the bar lists its own
// in the same order, with a line where the table ends a group between two of them.
void TFormVexilo::CreateActions(QMenuBar& bar)
{
    const TCommandRow rows[] = {
        {menuView, "ResetView", "Reset View", Qt::Key_Home, &TFormVexilo::ResetViewExecute,
         reachWindow, &TFormVexilo::ResetView},
        {},
        {menuFile, "OpenWireFrame", "Open Wire Frame...", Qt::CTRL | Qt::Key_O,
         &TFormVexilo::OpenWireFrameExecute},
        {menuFile, "FigureFromFormula", "Figure from Formula...", {},
         &TFormVexilo::FigureFromFormulaExecute},
        {},
        {menuFile, "SavePictureAs", "Save Picture As...", Qt::CTRL | Qt::Key_S,
         &TFormVexilo::SavePictureAsExecute},
        {menuFile, "SaveAnimationAs", "Save Animation As...", {},
         &TFormVexilo::SaveAnimationAsExecute},
        {menuFile, "CopyPicture", "Copy Picture", Qt::CTRL | Qt::Key_C,
         &TFormVexilo::CopyPictureExecute},
        {},
        {menuView, "ViewingPipeline", "Viewing Pipeline", Qt::Key_F2,
         &TFormVexilo::ViewingPipelineExecute},
        {menuView, "ObserverView", "Observer View", Qt::Key_F3, &TFormVexilo::ObserverViewExecute},
        {menuView, "DividedView", "After the Division", Qt::Key_F4,
         &TFormVexilo::DividedViewExecute},
        {menuView, "PictureWindow", "Picture Window", Qt::Key_F11,
         &TFormVexilo::PictureWindowExecute},
        {menuView, "ParallelProjection", "Parallel Projection", Qt::Key_P,
         &TFormVexilo::ParallelProjectionExecute, reachPictureSwitch,
         &TFormVexilo::ParallelProjection},
        {},
        {menuHelp, "KeysAndMouse", "Keys and Mouse", Qt::Key_F1, &TFormVexilo::KeysAndMouseExecute},
        {menuHelp, "AboutVexilo", "About Vexilo", {}, &TFormVexilo::AboutVexiloExecute},
        {},
        {menuFile, "Quit", "Quit", Qt::CTRL | Qt::Key_Q, &TFormVexilo::QuitExecute},
    };
    TBarMenu menus[MenuCount] = {{bar.addMenu(QStringLiteral("&File"))},
                                 {bar.addMenu(QStringLiteral("&View"))},
                                 {bar.addMenu(QStringLiteral("&Help"))}};
    for (const TCommandRow& row : rows) {
        auto* action = new QAction(QString::fromLatin1(row.Text), this);
        ui->Image->addAction(action); // every command is in the picture's menu
        if (row.Name == nullptr) {
            action->setSeparator(true);
            for (TBarMenu& menu : menus)
                menu.LineDue = !menu.Menu->isEmpty();
            continue;
        }
        TBarMenu& menu = menus[row.Menu];
        if (std::exchange(menu.LineDue, false))
            menu.Menu->addSeparator();
        menu.Menu->addAction(action);
        action->setObjectName(QString::fromLatin1(row.Name));
        action->setShortcut(row.Keys);
        if (row.Reach == reachPictureSwitch) {
            action->setCheckable(true);
            action->setShortcutContext(Qt::WidgetShortcut);
        } else {
            addAction(action);
        }
        connect(action, &QAction::triggered, this,
                [this, action, handler = row.Handler] { (this->*handler)(action); });
        if (row.KeptIn != nullptr)
            this->*row.KeptIn = action;
    }
}

} // namespace vexilo

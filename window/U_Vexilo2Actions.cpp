// The main window's commands: the picture's menu and the keys that work it, from one table.
#include "U_Vexilo2.h"

#include "ui_U_Vexilo2.h"

#include <QAction>
#include <QKeySequence>

namespace vexilo {

namespace {

// The keys of most commands work anywhere in the window; a letter would be lost to typing in
// the figure's list, so a command on a letter is the picture's own, once a click has given it
// the keyboard, and is a switch that the menu shows checked or not.
enum TCommandReach : bool { reachWindow, reachPictureSwitch };

struct TCommandRow {
    const char* Name = nullptr; // none: the line between two groups of the menu
    const char* Text = nullptr;
    QKeySequence Keys;
    void (TFormVexilo::*Handler)(QObject*) = nullptr;
    TCommandReach Reach = reachWindow;
    QAction* TFormVexilo::*KeptIn = nullptr; // the field of a command that a handler reads
};

} // namespace

void TFormVexilo::CreateActions()
{
    const TCommandRow rows[] = {
        {"ResetView", "Reset View", Qt::Key_Home, &TFormVexilo::ResetViewExecute},
        {},
        {"SavePictureAs", "Save Picture As...", Qt::CTRL | Qt::Key_S,
         &TFormVexilo::SavePictureAsExecute},
        {"SaveAnimationAs", "Save Animation As...", {}, &TFormVexilo::SaveAnimationAsExecute},
        {"CopyPicture", "Copy Picture", Qt::CTRL | Qt::Key_C, &TFormVexilo::CopyPictureExecute},
        {},
        {"ViewingPipeline", "Viewing Pipeline", Qt::Key_F2, &TFormVexilo::ViewingPipelineExecute},
        {"ObserverView", "Observer View", Qt::Key_F3, &TFormVexilo::ObserverViewExecute},
        {"ParallelProjection", "Parallel Projection", Qt::Key_P,
         &TFormVexilo::ParallelProjectionExecute, reachPictureSwitch,
         &TFormVexilo::ParallelProjection},
        {},
        {"FigureFromFormula", "Figure from Formula...", {}, &TFormVexilo::FigureFromFormulaExecute},
        {"OpenWireFrame", "Open Wire Frame...", Qt::CTRL | Qt::Key_O,
         &TFormVexilo::OpenWireFrameExecute},
        {},
        {"KeysAndMouse", "Keys and Mouse", Qt::Key_F1, &TFormVexilo::KeysAndMouseExecute},
        {"AboutVexilo", "About Vexilo", {}, &TFormVexilo::AboutVexiloExecute},
    };
    for (const TCommandRow& row : rows) {
        auto* action = new QAction(QString::fromLatin1(row.Text), this);
        ui->Image->addAction(action); // every command is in the picture's menu
        if (row.Name == nullptr) {
            action->setSeparator(true);
            continue;
        }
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

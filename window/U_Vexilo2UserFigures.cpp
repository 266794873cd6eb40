// The main window's figures of the user's own: a surface from a formula and a model from a file.
#include "U_Vexilo2.h"

#include "ErrorReport.h"
#include "FigureTable.h"
#include "ui_U_Vexilo2.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

#include <exception>

namespace vexilo {

// The list's items are the scene's figures in the scene's order, so an item's index is its
// figure's; figures added by another window of this run are offered too.
void TFormVexilo::SyncFigureList()
{
    FigureComboBox& list = *ui->ComboBoxFigure;
    for (int index = list.count(); index < FigureListSize(); ++index)
        list.addItem(QString::fromUtf8(FigureAt(index)->Name));
}

// The latest figures of earlier runs come back at the end of the list, the latest last; one that
// cannot be made any more (a file since removed) is forgotten quietly.
void TFormVexilo::OfferRememberedFigures()
{
    if (!Services.RecallUserFigures)
        return;
    const std::vector<TUserFigureChoice> recalled = Services.RecallUserFigures();
    for (auto choice = recalled.rbegin(); choice != recalled.rend(); ++choice) {
        if (ui->ComboBoxFigure->findText(ListNameOf(*choice)) >= 0) {
            RememberedFigures.insert(RememberedFigures.begin(), *choice);
            continue;
        }
        try {
            AddUserFigure(*choice);
            SyncFigureList();
            RememberedFigures.insert(RememberedFigures.begin(), *choice);
        } catch (const std::exception&) {
        }
    }
}

void TFormVexilo::FigureFromFormulaExecute(QObject* /*Sender*/)
{
    try {
        if (!Services.AskFormula)
            return;
        const auto formula = Services.AskFormula(this, LastFormula);
        if (!formula)
            return;
        LastFormula = *formula;
        ChooseUserFigure({TUserFigureChoice::kindFormula, formula->Expression, formula->Range,
                          formula->GridSize});
    } catch (const std::exception& error) {
        ReportError(error.what(), originHandler);
    }
}

void TFormVexilo::OpenWireFrameExecute(QObject* /*Sender*/)
{
    try {
        if (!Services.ChooseModelFile)
            return;
        const QString file = Services.ChooseModelFile(this);
        if (file.isEmpty())
            return;
        ChooseUserFigure({TUserFigureChoice::kindModelFile, QFileInfo(file).absoluteFilePath(), 0, 0});
    } catch (const std::exception& error) {
        ReportError(error.what(), originHandler);
    }
}

// An error while the figure is made leaves the list as it was.
void TFormVexilo::ChooseUserFigure(const TUserFigureChoice& choice)
{
    FigureComboBox& list = *ui->ComboBoxFigure;
    int index = list.findText(ListNameOf(choice));
    if (index < 0) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        index = AddUserFigure(choice);
        SyncFigureList();
    }
    RememberedFigures = WithLatest(RememberedFigures, choice);
    if (Services.RememberUserFigures)
        Services.RememberUserFigures(RememberedFigures);
    list.SetItemIndex(index);
    ComboBoxFigureChange(&list);
}

} // namespace vexilo

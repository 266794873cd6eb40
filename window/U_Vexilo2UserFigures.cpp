// The main window's figures of the user's own: a surface from a formula and a model from a file.
#include "U_Vexilo2.h"

#include "DividedWindow.h"
#include "ErrorReport.h"
#include "FigureTable.h"
#include "ObserverWindow.h"
#include "RedrawTrace.h"
#include "ui_U_Vexilo2.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <exception>
#include <utility>

namespace vexilo {

// The list's first items are the five in the scene's order, so an item's index is its figure's;
// the user's own follow them.
const TFigure* TFormVexilo::FigureOfItem(int itemIndex) const
{
    if (itemIndex < FigureCount)
        return FigureAt(itemIndex);
    const auto k = static_cast<std::size_t>(itemIndex - FigureCount);
    return k < UserFigures.size() ? &UserFigures[k].Figure : nullptr;
}

const TFigure* TFormVexilo::FigureShown(int itemIndex)
{
    const TFigure* figure = FigureOfItem(itemIndex);
    if (!Own)
        return figure;
    if (OwnFigures.empty() || figure != OwnBase) {
        OwnFigures.push_back(WithOwnSegment(figure, *Own));
        if (OwnFigures.size() > 2)
            OwnFigures.pop_front();
        OwnBase = figure;
    } else if (std::exchange(OwnFigureStale, false)) {
        OwnFigures.back() = WithOwnSegment(figure, *Own);
        if (ObserverView != nullptr)
            ObserverView->FigureRemade();
    } else {
        return &OwnFigures.back();
    }
    OwnFigureStale = false;
    OwnSegmentNumber = SegmentCountOf(OwnFigures.back()); // counted once: the same in any view
    return &OwnFigures.back();
}

// An error while the figure is made leaves the list as it was.
int TFormVexilo::AddUserFigureItem(const TUserFigureChoice& choice)
{
    FigureComboBox& list = *ui->ComboBoxFigure;
    QStringList taken;
    for (int k = 0; k < list.count(); ++k)
        taken << list.itemText(k);
    const QString name = DistinctListNameOf(choice, taken);
    UserFigures.push_back({choice, UserFigureOf(choice, name.toStdString())});
    list.addItem(name);
    return list.count() - 1;
}

// The latest figures of earlier runs come back at the end of the list, the latest last; one that
// cannot be made any more (a file since removed) is forgotten quietly.
void TFormVexilo::OfferRememberedFigures()
{
    if (!Services.RecallUserFigures)
        return;
    const std::vector<TUserFigureChoice> recalled = Services.RecallUserFigures();
    for (auto choice = recalled.rbegin(); choice != recalled.rend(); ++choice) {
        try {
            if (std::ranges::find(UserFigures, *choice, &TUserFigure::Choice) == UserFigures.end())
                AddUserFigureItem(*choice);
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
    if (!Services.ChooseModelFile)
        return;
    const QString file = Services.ChooseModelFile(this);
    if (!file.isEmpty())
        OpenModelFile(file);
}

void TFormVexilo::OpenModelFile(const QString& file)
{
    try {
        ChooseUserFigure({TUserFigureChoice::kindModelFile, QFileInfo(file).absoluteFilePath(), 0, 0});
    } catch (const std::exception& error) {
        ReportError(error.what(), originHandler);
    }
}

// A formula in the list is chosen again as it is; a model in the list is read again, for the
// user may have changed its file since. An error while the figure is made leaves the list and
// its figures as they were.
void TFormVexilo::ChooseUserFigure(const TUserFigureChoice& choice)
{
    const auto known = std::ranges::find(UserFigures, choice, &TUserFigure::Choice);
    int index = FigureCount + static_cast<int>(known - UserFigures.begin());
    if (known == UserFigures.end() || choice.Kind == TUserFigureChoice::kindModelFile) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        if (known == UserFigures.end())
            index = AddUserFigureItem(choice);
        else { // in its place, so that the views which point to it draw the new one
            known->Figure = UserFigureOf(choice, known->Figure.Name);
            OwnFigureStale = true; // the own segment's figure draws the old one
            if (ObserverView != nullptr)
                ObserverView->FigureRemade();
            if (DividedView != nullptr)
                DividedView->FigureRemade();
        }
    }
    RememberedFigures = WithLatest(RememberedFigures, choice);
    if (Services.RememberUserFigures)
        Services.RememberUserFigures(RememberedFigures);
    ui->ComboBoxFigure->SetItemIndex(index);
    ComboBoxFigureChange(ui->ComboBoxFigure);
}

} // namespace vexilo

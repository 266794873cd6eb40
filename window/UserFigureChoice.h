#pragma once

#include "FigureTable.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace vexilo {

// A figure of the user's own as it is remembered between runs: a formula with its range and
// grid, or a model file.
struct TUserFigureChoice {
    enum TKind { kindFormula, kindModelFile };
    TKind Kind = kindFormula;
    QString Text; // the formula, or the model file's absolute path
    double Range = 0;
    int GridSize = 0;
    bool operator==(const TUserFigureChoice&) const = default;
};

// The item's text in the figure list: the formula (with its range and grid where they are not
// the usual ones), or the file's name.
QString ListNameOf(const TUserFigureChoice& choice);
// The same text unless another item has it, for the list finds an item by its text: then a
// model's folder is added, and a number where that is taken too.
QString DistinctListNameOf(const TUserFigureChoice& choice, const QStringList& taken);

// Builds the figure under the name, reading a model file anew. Raises the parser's or the
// loader's error.
TFigure UserFigureOf(const TUserFigureChoice& choice, std::string name);

// The choice put first, once; at most RememberedChoiceCount are kept.
constexpr int RememberedChoiceCount = 8;
std::vector<TUserFigureChoice> WithLatest(std::vector<TUserFigureChoice> remembered,
                                          const TUserFigureChoice& latest);

// The user's settings, under the program's organisation and name.
std::vector<TUserFigureChoice> RecallUserFigures();
void RememberUserFigures(const std::vector<TUserFigureChoice>& choices);

// The file dialog of "Open Wire Frame...": an OBJ model to open, or an empty name.
QString AskForModelFile(QWidget* parent);

} // namespace vexilo

#pragma once

#include <QString>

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

// Builds the figure and adds it to the scene's figure list; returns its index. Raises the
// parser's or the loader's error, adding nothing.
int AddUserFigure(const TUserFigureChoice& choice);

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

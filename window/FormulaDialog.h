#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vexilo {

struct TFormulaChoice {
    QString Expression;
    double Range;
    int GridSize;
};

// "Figure from Formula...": the formula z = f(x, y), the range and the grid. The parser's
// message, with a caret under the place it names, shows as the formula is typed, and OK is open
// only while the formula parses and has a value somewhere on the grid.
class FormulaDialog : public QDialog {
    Q_OBJECT

public:
    explicit FormulaDialog(QWidget* parent, const TFormulaChoice& start);
    TFormulaChoice Choice() const;

private:
    void FormulaEdited();

    QLineEdit* Expression = nullptr;
    QDoubleSpinBox* Range = nullptr;
    QSpinBox* GridSize = nullptr;
    QLabel* Message = nullptr;
    QLabel* Caret = nullptr; // the formula over a caret, in a font of fixed width
    QDialogButtonBox* Buttons = nullptr;
};

// Runs the dialog; nullopt when the user cancels.
std::optional<TFormulaChoice> AskForFormula(QWidget* parent, const TFormulaChoice& start);

} // namespace vexilo

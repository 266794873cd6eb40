/*
 * Builds a modal form for a formula, its range and its grid size, and checks the input by building
 * the surface itself on every change. The three input fields signal one slot, which writes the
 * error under the form and opens or closes the OK button. AskForFormula runs the dialog and reads
 * the choice from the widgets once it has been accepted.
 */
#include "FormulaDialog.h"

#include "FormulaSurface.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexilo {

FormulaDialog::FormulaDialog(QWidget* parent, const TFormulaChoice& start) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Figure from Formula"));
    Expression = new QLineEdit(start.Expression, this);
    Expression->setObjectName(QStringLiteral("Expression"));
    Expression->setMinimumWidth(280);
    Range = new QDoubleSpinBox(this);
    Range->setObjectName(QStringLiteral("Range"));
    // The decimals come first because setRange rounds its bounds to them: with the default of two,
    // 0.001 would become 0.
    Range->setDecimals(3);
    Range->setRange(0.001, 1e6);
    // Set after the range, since a spin box cuts a value to its current bounds: 250 would end as
    // 99.99 under the default maximum.
    Range->setValue(start.Range);
    GridSize = new QSpinBox(this);
    GridSize->setObjectName(QStringLiteral("GridSize"));
    GridSize->setRange(MinFormulaGridSize, MaxFormulaGridSize);
    GridSize->setValue(start.GridSize);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWordWrap(true);
    Caret = new QLabel(this);
    Caret->setObjectName(QStringLiteral("Caret"));
    Caret->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Caret->setTextFormat(Qt::PlainText);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("z ="), Expression);
    form->addRow(QStringLiteral("x and y from -A to A, A:"), Range);
    form->addRow(QStringLiteral("Grid points a side:"), GridSize);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Message);
    layout->addWidget(Caret);
    layout->addWidget(Buttons);

    connect(Expression, &QLineEdit::textChanged, this, &FormulaDialog::FormulaEdited);
    connect(Range, &QDoubleSpinBox::valueChanged, this, &FormulaDialog::FormulaEdited);
    connect(GridSize, &QSpinBox::valueChanged, this, &FormulaDialog::FormulaEdited);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The fields got their start values before the connections existed, so the first check has to
    // be called by hand.
    FormulaEdited();
}

TFormulaChoice FormulaDialog::Choice() const
{
    return {Expression->text(), Range->value(), GridSize->value()};
}

void FormulaDialog::FormulaEdited()
{
    const std::string expression = Expression->text().toStdString();
    QString problem;
    QString caret;
    try {
        // The result is dropped. The call itself is the check, so OK opens for just the input that
        // the builder accepts.
        MakeFormulaSurface(expression, Range->value(), GridSize->value());
    } catch (const EFormulaError& error) {
        problem = QString::fromStdString(error.what());
        caret = QString::fromStdString(FormulaWithCaret(expression, error));
        caret.chop(1); // the label ends with its last line
    } catch (const EFormulaHasNoValue& error) {
        // This error leaves the caret text empty, which hides the caret label below.
        problem = QString::fromStdString(error.what());
    }
    Message->setText(problem);
    Caret->setText(caret);
    Caret->setVisible(!caret.isEmpty());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

std::optional<TFormulaChoice> AskForFormula(QWidget* parent, const TFormulaChoice& start)
{
    FormulaDialog dialog(parent, start);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace vexilo

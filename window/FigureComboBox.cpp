#include "FigureComboBox.h"

#include <QLineEdit>

namespace vexilo {

FigureComboBox::FigureComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // No completion: the text is exactly what the user typed, so a text that matches no item
    // keeps the index at -1.
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, [this] { emit Change(this); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        // Keeping the list's current item in step with a matching text stops QComboBox from
        // activating that item once more when the editing finishes.
        if (const int index = ItemIndex(); index >= 0 && index != currentIndex())
            setCurrentIndex(index);
        emit Change(this);
    });
}

int FigureComboBox::ItemIndex() const
{
    // The first item whose text is the edit text, as findText would give it, but without the
    // model's general matching: every redraw asks.
    const QString text = currentText();
    for (int index = 0; index < count(); ++index)
        if (itemData(index, Qt::DisplayRole).toString() == text)
            return index;
    return -1;
}

void FigureComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString());
}

} // namespace vexilo

#include "FigureComboBox.h"

#include "FigureTable.h"

#include <QLineEdit>

#include <string>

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
        // Keeping the list's current item and its text in step with a matching text stops
        // QComboBox from activating that item once more when the editing finishes.
        if (const int index = ItemIndex(); index >= 0) {
            const int cursor = lineEdit()->cursorPosition();
            if (index != currentIndex())
                setCurrentIndex(index);
            if (currentText() != itemText(index))
                setEditText(itemText(index));
            lineEdit()->setCursorPosition(cursor);
        }
        emit Change(this);
    });
}

int FigureComboBox::ItemIndex() const
{
    // The first item whose text is the edit text, as the command line matches a figure's name;
    // without the model's general matching, since every redraw asks.
    const std::string text = currentText().toStdString();
    for (int index = 0; index < count(); ++index)
        if (SameInAnyCase(itemData(index, Qt::DisplayRole).toString().toStdString(), text))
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

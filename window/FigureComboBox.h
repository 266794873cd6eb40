#pragma once

#include <QComboBox>

namespace vexilo {

// An editable drop-down list whose item index follows its text: the item whose text is the edit
// text in any case, or -1; a typed text that names an item is shown as the item's own. Change is
// emitted for the user's choice of an item and for the user's edits of the text, never for a
// selection made by the program.
class FigureComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit FigureComboBox(QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    void Change(QObject* Sender);
};

} // namespace vexilo

#pragma once

#include <QLabel>
#include <QString>

class QGroupBox;

namespace vexilo {

// A label for a value that an animation changes with every frame. It keeps a fixed size, room
// for its usual text from the start, because a label whose size may change asks its window for
// a new layout with every new text; it grows, and never shrinks, for a text or a font that needs
// more. It fills its own background, so that a new text repaints the label alone and not the box
// and window beneath it. Its text is plain and cannot be selected: a selectable label lays out
// each new text as a document of its own.
class SteadyLabel : public QLabel {
    Q_OBJECT

public:
    SteadyLabel(const QString& usualText, QWidget* parent);

    void ShowText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitUsualText();
    void FitShownText();

    QString UsualText;
    QString MeasuredShape; // of the last text measured
};

// The style shades the inside of a group box a little; the steady labels in box take the same
// shade for the background they fill, so that it is not seen.
void ShadeLikeItsInside(QGroupBox& box);

} // namespace vexilo

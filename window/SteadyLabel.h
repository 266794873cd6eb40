#pragma once

#include <QLabel>
#include <QString>

class QGroupBox;

namespace vexilo {

// A label for a value that an animation changes with every frame. It keeps a fixed size, room
// for its usual text from the start, because a label whose size may change asks its window for
// a new layout with every new text; it grows, and never shrinks, for a text that needs more. A
// new font gives it the room of its usual text in that font, smaller or larger. It fills its own
// background, so that a new text repaints the label alone and not the box and window beneath it.
// Its text is plain and cannot be selected: a selectable label lays out each new text as a
// document of its own.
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

// Words that wrap within a fixed room: the width it is given and a number of lines of its font,
// so that a new text, of any length, never asks its window for a new layout. A text longer than
// its lines is cut at the last line.
class SteadyParagraph : public QLabel {
    Q_OBJECT

public:
    SteadyParagraph(int lines, QWidget* parent);

    void FitWidth(int width);

protected:
    void changeEvent(QEvent* event) override;

private:
    int Lines;
};

// The style shades the inside of a group box a little; the steady labels in box take the same
// shade for the background they fill, so that it is not seen.
void ShadeLikeItsInside(QGroupBox& box);

} // namespace vexilo

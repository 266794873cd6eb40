#include "SteadyLabel.h"

#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPalette>

namespace vexilo {

namespace {

// Measuring a text costs about as much as drawing it. The digits of a font share one width, so a
// text that differs from the last one measured in its digits alone takes the same room.
QString ShapeOf(QString text)
{
    for (QChar& c : text)
        if (c.isDigit())
            c = QLatin1Char('0');
    return text;
}

} // namespace

SteadyLabel::SteadyLabel(const QString& usualText, QWidget* parent)
    : QLabel(parent), UsualText(usualText)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    FitUsualText();
}

void SteadyLabel::ShowText(const QString& text)
{
    if (text == QLabel::text())
        return;
    setText(text);
    if (ShapeOf(text) != MeasuredShape)
        FitShownText();
}

void SteadyLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FitUsualText();
    }
}

void SteadyLabel::FitUsualText()
{
    const QString shown = text();
    setText(UsualText);
    FitShownText();
    setText(shown);
    FitShownText();
}

void SteadyLabel::FitShownText()
{
    const QSize room = sizeHint().expandedTo(minimumSize());
    if (room != minimumSize() || room != maximumSize())
        setFixedSize(room);
    MeasuredShape = ShapeOf(text());
}

SteadyParagraph::SteadyParagraph(int lines, QWidget* parent) : QLabel(parent), Lines(lines)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitWidth(fontMetrics().averageCharWidth() * 60); // until it is given the width of its place
}

void SteadyParagraph::FitWidth(int width)
{
    const QMargins margins = contentsMargins();
    setFixedSize(width, Lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() +
                            2 * margin());
}

void SteadyParagraph::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitWidth(width());
}

// Read off an empty box as the style paints it, on the box's own background.
void ShadeLikeItsInside(QGroupBox& box)
{
    QGroupBox empty;
    empty.setPalette(box.palette());
    empty.resize(64, 64);
    QImage painted(empty.size(), QImage::Format_RGB32);
    painted.fill(box.palette().color(QPalette::Window));
    empty.render(&painted);
    QPalette shaded = box.palette();
    shaded.setColor(QPalette::Window, painted.pixelColor(32, 40));
    box.setPalette(shaded);
}

} // namespace vexilo

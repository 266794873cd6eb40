#include "LayoutFonts.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>

namespace vexilo {
namespace {

QImage Drawn(const QString& text, const QFont& font)
{
    QLabel label(text);
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.resize(label.sizeHint() + QSize(8, 4)); // room for a glyph that reaches past its advance
    return label.grab().toImage();
}

// The readouts' numbers are laid out without shaping; in the fixed pitch that costs nothing of
// their look, at any size and weight the window's text takes, for the words among them too.
TEST(LayoutFonts, TheFixedPitchFamilyDrawsItsNumbersAndWordsAsShapedTextDoes)
{
    const QFont unshaped = FixedPitchFamily();
    ASSERT_TRUE(unshaped.styleStrategy() & QFont::PreferNoShaping);
    const char* const texts[] = {"-0.1234",
                                 "(-12.3456, 45.6789, 112.3456)",
                                 "18.9246\u00b0",
                                 "\u2014",
                                 "10 (right 4, below 2), behind the eye",
                                 "undefined: the matrix has no inverse",
                                 "(196, -39)"};
    for (const double points : {7.2, 9.0, 13.5, 27.0})
        for (const bool bold : {false, true})
            for (const char* text : texts) {
                QFont font = unshaped;
                font.setPointSizeF(points);
                font.setBold(bold);
                QFont shaped = font;
                shaped.setStyleStrategy(QFont::PreferDefault);
                EXPECT_EQ(Drawn(QString::fromUtf8(text), font),
                          Drawn(QString::fromUtf8(text), shaped))
                    << text << " at " << points << " points" << (bold ? ", bold" : "");
            }
}

} // namespace
} // namespace vexilo

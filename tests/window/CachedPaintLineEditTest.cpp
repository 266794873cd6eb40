#include "CachedPaintLineEdit.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vexilo {
namespace {

// Counts the line edit panels it paints: a line edit painted from its picture paints none.
class PanelCountingStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        Panels += element == PE_PanelLineEdit ? 1 : 0;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable int Panels = 0;
};

// A field like the eye's: a frameless line edit of 40 x 30 in the window's font.
class CachedPaintLineEditTest : public ::testing::Test {
protected:
    CachedPaintLineEditTest()
    {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(20);
        Window.setFont(font);
        Window.resize(200, 60);
        Counting.setParent(&Window); // a style without an owner is the application's
        Window.show();
        QApplication::setActiveWindow(&Window);
        QCoreApplication::processEvents();
    }

    // The field's first painting, before any picture of it could be taken.
    QImage FirstPainting(CachedPaintLineEdit& field, const QString& text)
    {
        field.setParent(&Window);
        field.setStyle(&Counting);
        field.setFrame(false);
        field.setFocusPolicy(Qt::NoFocus); // the window's activation leaves the keyboard elsewhere
        field.setGeometry(10, 10, 40, 30);
        field.setText(text);
        field.show();
        return field.grab().toImage();
    }

    // A field that has shown a first text, which tells that its look covers it whole.
    void ShowFirstText(CachedPaintLineEdit& field)
    {
        FirstPainting(field, QStringLiteral("30"));
        QCoreApplication::processEvents(); // the picture is taken after the painting
    }

    // The text as a field of the same look and place paints it afresh, that field gone again.
    QImage PaintedAfresh(const QString& text)
    {
        CachedPaintLineEdit reference;
        const QImage painting = FirstPainting(reference, text);
        reference.hide();
        QCoreApplication::processEvents();
        return painting;
    }

    QWidget Window;
    PanelCountingStyle Counting;
};

TEST_F(CachedPaintLineEditTest, AShortTextShownAgainComesFromItsPictureAsPaintedAfresh)
{
    for (const char* text : {"30", "-5", "359", "7"}) {
        CachedPaintLineEdit field;
        const QImage afresh = FirstPainting(field, QString::fromLatin1(text));
        QCoreApplication::processEvents(); // the picture is taken after the painting
        const int panels = Counting.Panels;
        EXPECT_EQ(field.grab().toImage(), afresh) << text;
        EXPECT_EQ(Counting.Panels, panels) << text << ": painted afresh";

        // The picture is taken as soon as a new text is set, and the text after comes back.
        field.setText(QStringLiteral("12"));
        field.setText(QString::fromLatin1(text));
        EXPECT_EQ(field.grab().toImage(), afresh) << text;
    }
}

TEST_F(CachedPaintLineEditTest, ANewTextIsPaintedOnceOnTheWindowAndKeptFromThere)
{
    CachedPaintLineEdit field;
    ShowFirstText(field);
    for (const char* text : {"31", "-90", "359"}) {
        const QImage afresh = PaintedAfresh(QString::fromLatin1(text));
        const int panels = Counting.Panels;
        field.setText(QString::fromLatin1(text));
        EXPECT_EQ(Counting.Panels, panels) << text << ": painted before the window paints";
        QCoreApplication::processEvents(); // the window paints what changed
        EXPECT_EQ(Counting.Panels, panels + 1) << text;
        EXPECT_EQ(field.grab().toImage(), afresh) << text;
        EXPECT_EQ(Counting.Panels, panels + 1) << text << ": not kept";
    }
}

TEST_F(CachedPaintLineEditTest, APaintingOfPartOfTheFieldIsNotKeptFromTheWindow)
{
    CachedPaintLineEdit field;
    ShowFirstText(field);
    const QImage afresh = PaintedAfresh(QStringLiteral("31"));

    // A widget over all but the field's left edge, so that only that edge is painted.
    QWidget cover(&Window);
    cover.setAutoFillBackground(true);
    cover.setGeometry(field.geometry().adjusted(12, 0, 0, 0));
    cover.show();
    QCoreApplication::processEvents();
    field.setText(QStringLiteral("31"));
    QCoreApplication::processEvents();
    cover.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(field.grab().toImage(), afresh);
}

// A print preview, say, renders the window through a painter that scales it.
TEST_F(CachedPaintLineEditTest, APaintingThroughAPaintersTransformIsAfreshAndNotKept)
{
    CachedPaintLineEdit field;
    ShowFirstText(field);
    const QImage afresh = PaintedAfresh(QStringLiteral("31"));

    const auto scaledPainting = [](QWidget& widget) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.scale(2, 2);
        widget.render(&painter, QPoint(3, 3));
        return image;
    };
    field.setText(QStringLiteral("31"));
    const int panels = Counting.Panels;
    const QImage scaled = scaledPainting(field);
    EXPECT_EQ(Counting.Panels, panels + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(field.grab().toImage(), afresh) << "kept from where it went";

    const int shownAgain = Counting.Panels;
    EXPECT_EQ(scaledPainting(field), scaled);
    EXPECT_EQ(Counting.Panels, shownAgain + 1) << "shown from its picture, scaled";
}

TEST_F(CachedPaintLineEditTest, WhatDependsOnMoreThanTheTextIsPaintedAfresh)
{
    struct TCase {
        const char* Name;
        const char* Text;
        bool Focused;
        bool Selected;
    };
    const TCase cases[] = {
        {"a text too wide to fit, scrolled by the cursor", "1234567890", false, false},
        {"a field with the keyboard, showing the cursor", "30", true, false},
        {"a selection shown in a window that is not active", "30", false, true},
    };
    for (const TCase& row : cases) {
        CachedPaintLineEdit field;
        FirstPainting(field, QString::fromLatin1(row.Text));
        if (row.Focused)
            field.setFocus();
        if (row.Selected)
            field.selectAll();
        QCoreApplication::processEvents();
        const int panels = Counting.Panels;
        field.grab();
        EXPECT_EQ(Counting.Panels, panels + 1) << row.Name;
        field.clearFocus();
    }
}

} // namespace
} // namespace vexilo

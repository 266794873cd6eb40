#pragma once

#include <QHash>
#include <QLineEdit>
#include <QPixmap>

class QStyle;

namespace vexilo {

// A line edit that keeps a picture of itself for each text it shows while nobody is editing it,
// and paints a text that comes back from that picture. The rotation cycles a field through a few
// hundred values many times a second, and laying each one out and painting it afresh through the
// style costs as much as drawing the figure. Each picture is the line edit's own painting, kept
// only where that painting depends on nothing but the text and the look: no cursor, selection or
// drop shown, and a text that fits, so that it is not scrolled by where the cursor stands.
class CachedPaintLineEdit : public QLineEdit {
public:
    explicit CachedPaintLineEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Everything besides the text that decides how the line edit paints itself.
    struct TLook {
        QSize Size;
        qreal PixelRatio = 0;
        qint64 Palette = 0;
        QFont Font;
        const QStyle* Style = nullptr;
        bool Enabled = false;
        bool ActiveWindow = false;
        bool UnderMouse = false;
        bool ReadOnly = false;
        bool Frame = false;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        QMargins TextMargins;

        bool operator==(const TLook&) const = default;
    };

    TLook CurrentLook() const;
    void ForgetPictures();
    void ForgetPicturesOfAnotherLook();
    bool MayShowFromPicture() const;
    bool PaintsAtOwnScale() const;
    bool IsPlacedByLookAlone(const QString& text) const;
    void PaintAfresh(QPaintEvent* event);
    bool MayKeep(const QString& text);
    bool KeepPaintedPicture(const QPaintEvent& event);
    void KeepPicture();

    QHash<QString, QPixmap> Pictures; // all painted in the look below
    TLook PicturesLook;
    bool PicturesLookIsOpaque = false; // learnt from the first picture of the look
    // The line edit keeps where its last painting placed the text, for the cursor and the mouse;
    // a painting from a picture places it as that painting did only if that was of a kept text.
    QString LastPaintedAfresh;
    bool Capturing = false;
    bool KeepingDue = false;
    bool DropHovering = false;
};

} // namespace vexilo

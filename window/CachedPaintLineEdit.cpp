#include "CachedPaintLineEdit.h"

#include <QBackingStore>
#include <QDragEnterEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <utility>

namespace vexilo {

namespace {

// Enough for every azimuth; a field that is typed into holds a handful.
constexpr qsizetype MaxPictures = 400;

bool IsOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

CachedPaintLineEdit::CachedPaintLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // A new text is painted into its picture at once, so that the paint that follows only
    // copies it: painting it afresh and then once more for the picture would cost twice. Once
    // the look is known to cover the line edit, that paint is kept instead.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!PicturesLookIsOpaque)
            KeepPicture();
    });
}

CachedPaintLineEdit::TLook CachedPaintLineEdit::CurrentLook() const
{
    return {size(),      devicePixelRatioF(), palette().cacheKey(), font(),
            style(),     isEnabled(),         isActiveWindow(),     underMouse(),
            isReadOnly(), hasFrame(),         layoutDirection(),    textMargins()};
}

// The pictures and what they told of the look go together.
void CachedPaintLineEdit::ForgetPictures()
{
    Pictures.clear();
    PicturesLookIsOpaque = false;
}

void CachedPaintLineEdit::ForgetPicturesOfAnotherLook()
{
    if (const TLook look = CurrentLook(); !(look == PicturesLook)) {
        ForgetPictures();
        PicturesLook = look;
    }
}

bool CachedPaintLineEdit::MayShowFromPicture() const
{
    // A text aligned to the left is placed at the same spot whatever it is, so a picture leaves
    // the line edit's idea of where its text stands as painting afresh would.
    const bool alignedLeft = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignLeft;
    // A picture placed at a fraction of a device pixel would not match painting in place.
    const qreal ratio = devicePixelRatioF();
    return !hasFocus() && !hasSelectedText() && !DropHovering && alignedLeft &&
           actions().isEmpty() && ratio == std::floor(ratio);
}

// The line edit's own measures: a text that fits its line with a pixel to spare for rounding is
// not scrolled, and one no taller than the font leaves the line where it is.
bool CachedPaintLineEdit::IsPlacedByLookAlone(const QString& text) const
{
    constexpr int InnerMargin = 2; // on either side of the line
    constexpr int Spare = 1;
    if (text.isEmpty()) // the placeholder shows instead
        return false;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int used = qRound(QFontMetricsF(font()).horizontalAdvance(text)) + 1;
    return used + Spare <= contents.width() - 2 * InnerMargin &&
           metrics.boundingRect(text).height() <= metrics.height();
}

// A picture lands as painting afresh would only on a device of the look's scale, through no
// painter's transform: a print preview that renders the window scaled gets its fields painted.
bool CachedPaintLineEdit::PaintsAtOwnScale() const
{
    QPoint offset;
    const QPaintDevice* const device = redirected(&offset);
    return sharedPainter() == nullptr &&
           (device == nullptr || device->devicePixelRatio() == devicePixelRatioF());
}

void CachedPaintLineEdit::paintEvent(QPaintEvent* event)
{
    if (!Capturing && MayShowFromPicture() && PaintsAtOwnScale()) {
        ForgetPicturesOfAnotherLook();
        const auto found = Pictures.constFind(displayText());
        if (found != Pictures.constEnd() && Pictures.contains(LastPaintedAfresh)) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, *found);
            return;
        }
        PaintAfresh(event);
        // A widget cannot be rendered while it paints itself, so a picture not kept from this
        // painting is taken after.
        if (!KeepPaintedPicture(*event) && !std::exchange(KeepingDue, true))
            QMetaObject::invokeMethod(this, &CachedPaintLineEdit::KeepPicture, Qt::QueuedConnection);
        return;
    }
    PaintAfresh(event);
}

void CachedPaintLineEdit::PaintAfresh(QPaintEvent* event)
{
    LastPaintedAfresh = displayText();
    QLineEdit::paintEvent(event);
}

// Whether a picture of the text may and should be kept now, making room for it.
bool CachedPaintLineEdit::MayKeep(const QString& text)
{
    // A text that has its picture already is the common case, and the cheapest to tell; should
    // the look have changed meanwhile, the next paint finds out.
    if (Pictures.contains(text) || !isVisible() || !MayShowFromPicture())
        return false;
    ForgetPicturesOfAnotherLook();
    if (!IsPlacedByLookAlone(text))
        return false;
    if (Pictures.size() >= MaxPictures)
        Pictures.clear();
    return true;
}

// A line edit whose look covers it whole leaves in the window's picture exactly what it painted,
// so a painting of all of it that has just gone there is kept from there, and the text is not
// painted a second time for its picture. Only the window's own image is read back; a painting
// anywhere else is left to KeepPicture.
bool CachedPaintLineEdit::KeepPaintedPicture(const QPaintEvent& event)
{
    // QRegion::contains tells only whether a rectangle overlaps the region.
    if (!PicturesLookIsOpaque || !QRegion(rect()).subtracted(event.region()).isEmpty())
        return false;
    QPoint offset;
    QPaintDevice* const device = redirected(&offset);
    QBackingStore* const store = window()->backingStore();
    if (device == nullptr || store == nullptr || device != store->paintDevice() ||
        device->devType() != QInternal::Image)
        return false;
    const auto& window = *static_cast<const QImage*>(device);
    const qreal ratio = PicturesLook.PixelRatio;
    const QRect painted(-offset * ratio, size() * ratio);
    const bool knownFormat = window.format() == QImage::Format_RGB32 ||
                             window.format() == QImage::Format_ARGB32_Premultiplied;
    if (!knownFormat || window.devicePixelRatio() != ratio || !window.rect().contains(painted))
        return false;
    const QString text = displayText();
    if (!MayKeep(text))
        return true;
    // Where the line edit covers a window with an alpha channel, its pixels are opaque, and
    // their colours are what they would be without one.
    QImage picture = window.copy(painted);
    if (!IsOpaque(picture))
        return false;
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    Pictures.insert(text, QPixmap::fromImage(std::move(picture)));
    return true;
}

void CachedPaintLineEdit::KeepPicture()
{
    KeepingDue = false;
    const QString text = displayText();
    if (!MayKeep(text))
        return;
    // The picture is transparent where the line edit paints nothing, so that it covers only what
    // painting in place would; one that it covers whole is copied, not blended, onto the window.
    QPixmap picture(size() * PicturesLook.PixelRatio);
    picture.setDevicePixelRatio(PicturesLook.PixelRatio);
    picture.fill(Qt::transparent);
    {
        const QScopedValueRollback capturing(Capturing, true);
        render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    if (const QImage painted = picture.toImage(); IsOpaque(painted)) {
        picture = QPixmap::fromImage(painted.convertToFormat(QImage::Format_RGB32));
        PicturesLookIsOpaque = true;
    }
    Pictures.insert(text, picture);
}

void CachedPaintLineEdit::changeEvent(QEvent* event)
{
    // A new style sheet can change the painting behind the same style object.
    if (event->type() == QEvent::StyleChange)
        ForgetPictures();
    QLineEdit::changeEvent(event);
}

void CachedPaintLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    DropHovering = true; // the line edit shows where the drop would go
    QLineEdit::dragEnterEvent(event);
}

void CachedPaintLineEdit::dragLeaveEvent(QDragLeaveEvent* event)
{
    DropHovering = false;
    QLineEdit::dragLeaveEvent(event);
}

void CachedPaintLineEdit::dropEvent(QDropEvent* event)
{
    DropHovering = false;
    QLineEdit::dropEvent(event);
}

} // namespace vexilo

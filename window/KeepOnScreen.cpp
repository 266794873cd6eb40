#include "KeepOnScreen.h"

#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

namespace vexilo {

namespace {

// Watches the window's moves until the first one after which it has a frame.
class TFrameWatch : public QObject {
public:
    explicit TFrameWatch(QWidget& window) : QObject(&window), Window(window)
    {
        setObjectName(QStringLiteral("FrameWatch"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &Window && event->type() == QEvent::Move &&
            Window.frameGeometry() != Window.geometry()) {
            Window.removeEventFilter(this);
            if (const QScreen* screen = Window.screen()) {
                const QPoint kept = KeptInRoom(screen->availableGeometry(), Window.frameGeometry());
                if (kept != Window.frameGeometry().topLeft())
                    Window.move(kept);
            }
            deleteLater();
        }
        return false;
    }

private:
    QWidget& Window;
};

} // namespace

void KeepOnScreenWhenFramed(QWidget& window)
{
    if (window.findChild<QObject*>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly) ==
        nullptr)
        new TFrameWatch(window);
}

QSize SettledSizeHint(QWidget& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return window.sizeHint();
}

QSize SizeWithinRoom(const QWidget& window, QSize wanted, QSize fits)
{
    if (wanted.height() > fits.height())
        wanted.rwidth() += window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    return wanted.boundedTo(fits);
}

QSize UncutSizeOf(const QScrollArea& rows)
{
    // A pixel more each way: at a fractional scale the screen's rounding can take one away,
    // which would bring scroll bars for rows that fit.
    return rows.widget()->sizeHint() + QSize(1, 1);
}

} // namespace vexilo

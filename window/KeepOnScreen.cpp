#include "KeepOnScreen.h"

#include "WindowPlacement.h"

#include <QEvent>
#include <QLayout>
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

// The inner layouts first, so that each outer one reads the new sizes of what it holds.
QSize SettledSizeHint(QWidget& window)
{
    const QList<QWidget*> inner = window.findChildren<QWidget*>();
    for (auto widget = inner.rbegin(); widget != inner.rend(); ++widget)
        if (QLayout* layout = (*widget)->layout())
            layout->activate();
    if (QLayout* layout = window.layout())
        layout->activate();
    return window.sizeHint();
}

QSize SizeWithinRoom(const QWidget& window, QSize wanted, QSize fits)
{
    if (wanted.height() > fits.height())
        wanted.rwidth() +=
            window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    return wanted.boundedTo(fits);
}

QSize UncutSizeOf(const QScrollArea& rows)
{
    // A pixel more each way: at a fractional scale the screen's rounding can take one away,
    // which would bring scroll bars for rows that fit.
    return rows.widget()->sizeHint() + QSize(1, 1);
}

} // namespace vexilo

/*
 * Passes web addresses to a replaceable function, kept in a function-local static so that it is
 * constructed on first use.
 */
#include "LinkOpener.h"

#include <QDesktopServices>

#include <utility>

namespace vexilo {

namespace {
TLinkOpener& Installed()
{
    static TLinkOpener opener;
    return opener;
}
} // namespace

TLinkOpener SetLinkOpener(TLinkOpener opener)
{
    return std::exchange(Installed(), std::move(opener));
}

void OpenLink(const QUrl& url)
{
    if (Installed())
        Installed()(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace vexilo

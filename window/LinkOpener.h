#pragma once

#include <QUrl>

#include <functional>

namespace vexilo {

// Opens a web address in the user's browser. The application's opener asks the desktop; tests
// install one that records the address. Whether the page opened is never looked at.
using TLinkOpener = std::function<void(const QUrl& url)>;

// Installs an opener (an empty one goes back to the desktop's) and returns the previous one.
TLinkOpener SetLinkOpener(TLinkOpener opener);
void OpenLink(const QUrl& url);

} // namespace vexilo

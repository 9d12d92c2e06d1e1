#include "platform/Browser.h"

#include <QDesktopServices>

namespace kelvara {

bool DesktopBrowser::Open(const QUrl &url) { return QDesktopServices::openUrl(url); }

} // namespace kelvara

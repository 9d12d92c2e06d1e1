#pragma once

#include <QList>
#include <QUrl>

namespace kelvara {

// The system's web browser, behind an interface so that a test can see which address the
// program asked it to show.
class Browser {
public:
  virtual ~Browser() = default;
  // False when no browser could be started for the address.
  virtual bool Open(const QUrl &url) = 0;
};

// The user's default browser, through the desktop's URL handler.
class DesktopBrowser : public Browser {
public:
  bool Open(const QUrl &url) override;
};

// Remembers every address instead of showing it; `Succeeds` decides what Open answers.
class RecordingBrowser : public Browser {
public:
  bool Open(const QUrl &url) override {
    Opened.push_back(url);
    return Succeeds;
  }
  QList<QUrl> Opened;
  bool Succeeds = true;
};

} // namespace kelvara

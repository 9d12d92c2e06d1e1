#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;

namespace kelvara {

// The system's web browser, behind an interface so that a test can see which address the
// program asked it to show, and make it fail.
class Browser {
public:
  virtual ~Browser() = default;
  // Asks for the address to be shown. `failed` runs when no browser could be started for it:
  // at once, or later from the event loop when the system's opener reports that it gave up.
  virtual void Open(const QUrl &url, std::function<void()> failed) = 0;
};

// The user's default browser. Where addresses reach it through an opener program (xdg-open on
// the Linux desktops), the opener runs as a child process and its exit status says whether it
// found a browser: it gives up asynchronously, after the address was handed over, so only its end
// can tell. Elsewhere the desktop's URL handler answers at once.
class DesktopBrowser : public Browser {
public:
  // `opener`: the opener program, by name on the search path or by its full path.
  explicit DesktopBrowser(QString opener = QStringLiteral("xdg-open"));
  ~DesktopBrowser() override;
  DesktopBrowser(const DesktopBrowser &) = delete;
  DesktopBrowser &operator=(const DesktopBrowser &) = delete;

  void Open(const QUrl &url, std::function<void()> failed) override;
  // Openers started and not yet ended.
  int Running() const;

private:
  QString opener_;
  std::unique_ptr<QObject> openers_; // parent of the running opener processes
};

// Remembers every address instead of showing it; while `Succeeds` is false it fails each at once.
class RecordingBrowser : public Browser {
public:
  void Open(const QUrl &url, std::function<void()> failed) override {
    Opened.push_back(url);
    if (!Succeeds)
      failed();
  }
  QList<QUrl> Opened;
  bool Succeeds = true;
};

} // namespace kelvara

#include "platform/Browser.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace kelvara {

namespace {

// An opener that ends with a failure after this long had started a browser and waited for it to
// close (xdg-open does so without a desktop environment): how that browser ended is no failure to
// start it.
constexpr qint64 OpenerVerdictMs = 30000;

} // namespace

DesktopBrowser::DesktopBrowser(QString opener)
    : opener_(std::move(opener)), openers_(std::make_unique<QObject>()) {}

DesktopBrowser::~DesktopBrowser() {
  // An opener still waiting for the browser it started is stopped without a word. The browser
  // is its child, not ours, and stays open; the opener's output goes to our own standard
  // channels, so no closed pipe can bring the browser down either.
  for (QProcess *process : openers_->findChildren<QProcess *>()) {
    process->disconnect();
    process->kill();
    process->waitForFinished(1000);
  }
}

int DesktopBrowser::Running() const {
  int running = 0;
  for (const QProcess *process : openers_->findChildren<QProcess *>())
    running += process->state() != QProcess::NotRunning ? 1 : 0;
  return running;
}

void DesktopBrowser::Open(const QUrl &url, std::function<void()> failed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
  const QString program = QStandardPaths::findExecutable(opener_);
  if (program.isEmpty()) {
    failed();
    return;
  }
  auto *process = new QProcess(openers_.get());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  auto started = std::make_shared<QElapsedTimer>();
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed, started](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if ((status != QProcess::NormalExit || code != 0) &&
                         started->elapsed() < OpenerVerdictMs)
                       failed();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart)
                       return; // an opener that ran reports its end through finished
                     process->deleteLater();
                     failed();
                   });
  started->start();
  // The address is one argument of its own, never read by a shell.
  process->start(program, {url.toString(QUrl::FullyEncoded)});
#else
  if (!QDesktopServices::openUrl(url))
    failed();
#endif
}

} // namespace kelvara

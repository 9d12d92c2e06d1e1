#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace kelvara {

class Filesform;

// The splash window. It opens first, at its picture's size, and its 100 ms timer brings up the
// main window; it then hides and its timer goes on ticking without effect for the whole run.
class Loading : public QWidget {
  Q_OBJECT
public:
  Loading(const QPixmap &picture, Filesform &main, QWidget *parent = nullptr);

  const QTimer &Timer1() const { return timer_; }
  const QLabel &Picture1() const { return *picture_; }

  // The timer's work; public so a test can tick it.
  void Tick();

private:
  Filesform &main_;
  QLabel *picture_;
  QTimer timer_;
};

// The splash picture shipped in the program folder.
inline const QString SplashFileName = QStringLiteral("Kelvara Splash.png");

} // namespace kelvara

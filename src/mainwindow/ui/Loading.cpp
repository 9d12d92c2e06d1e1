/*
 * Shows a borderless splash in the middle of the screen and polls the main window from a timer
 * until its first showing succeeds, then hides.
 */
#include "mainwindow/ui/Loading.h"

#include "mainwindow/ui/Filesform.h"

#include <QLabel>
#include <QScreen>

namespace kelvara {

Loading::Loading(const QPixmap &picture, Filesform &main, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), main_(main),
      picture_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Kelvara"));
  if (picture.isNull()) {
    // The picture is decoration only: without it the splash still says what is starting.
    picture_->setText(QStringLiteral("Kelvara is starting..."));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->resize(400, 240);
  } else {
    picture_->setPixmap(picture);
    picture_->resize(picture.deviceIndependentSize().toSize());
  }
  picture_->move(0, 0);
  setFixedSize(picture_->size());
  if (const QScreen *s = screen())
    move(s->geometry().center() - rect().center());

  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &Loading::Tick);
  timer_.start();
}

void Loading::Tick() {
  // Ticks during start-up or once the window is visible do nothing, so ShowFirstTime() is not
  // entered twice; while it returns false, the splash stays and later ticks try again.
  if (main_.isVisible() || main_.Starting())
    return;
  if (main_.ShowFirstTime())
    hide();
}

} // namespace kelvara

/*
 * Builds the download row and joins it to the runner. The button, the tick box and the minute
 * timer each call a function on runner.Run() and then update the screen through afterHandler, or
 * through Refresh when there is none. In the other direction, the runner's Yield and Transfer
 * hooks lead to the ThreadedTransfer. The flags and captions in state.run link the two sides:
 * Escape sets StopDownloads there, and Refresh reads RunInProgress.
 */
#include "mainwindow/ui/DownloadViews.h"

#include "download/ui/ThreadedTransfer.h"
#include "mainwindow/AppState.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/Startup.h"
#include "mainwindow/ui/Filesform.h"
#include "mapview/ui/MapOptionsFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kelvara {

DownloadViews::DownloadViews(Filesform &window, MapOptionsFrame &options, AppState &state,
                             DownloadRunner &runner, std::function<void()> afterHandler)
    : QObject(&options), state_(state), runner_(runner), afterHandler_(std::move(afterHandler)) {
  auto *row = new QWidget(&options);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  getForecast_ = new QPushButton(QStringLiteral("Get Yellow Data"), row);
  getForecast_->setObjectName(QStringLiteral("GetForecast"));
  uDate_ = new QLabel(row);
  uDate_->setStyleSheet(QStringLiteral("background: white; padding: 2px;"));
  autoRetrieve_ = new QCheckBox(row);
  autoRetrieve_->setObjectName(QStringLiteral("AutoRetrieve"));
  layout->addWidget(getForecast_);
  layout->addWidget(uDate_);
  layout->addStretch(1);
  layout->addWidget(autoRetrieve_);
  options.AddRow(row);

  transfer_ = new ThreadedTransfer(this);
  transfer_->EscPressed = [&state] { state.run.StopDownloads = true; };
  transfer_->RunInProgress = [&state] { return state.run.RunInProgress; };
  window.CloseDuringRun = [this] { transfer_->Cancel(); };

  const auto after = [this] {
    if (afterHandler_)
      afterHandler_();
    else
      Refresh();
  };
  DownloadHooks &request = runner.RequestHooks();
  // The screen is updated first, so the widgets already hold the new state when the transfer
  // yields.
  request.Yield = [this, after] {
    after(); // the cell's magenta label and the busy line's progress
    transfer_->Yield();
  };
  request.Transfer = [this](const TransferRequest &r) { return transfer_->Transfer(r); };

  DownloadRunHooks &h = runner.Run().hooks;
  h.Beep = [] { QApplication::beep(); };
  // start() on a running timer begins its 60000 ms again, so the next tick comes a full minute
  // after this call.
  h.RestartMinuteTimer = [this] { minuteTimer_.start(); };
  // The zero timer makes close() run from the event loop and not inside this hook's call. With the
  // window as context, the call is dropped if the window is destroyed first.
  h.CloseMainWindow = [&window] { QTimer::singleShot(0, &window, [&window] { window.close(); }); };

  window.startupHooks.SetGetForecastTooltip = [this](const QString &tip) {
    getForecast_->setToolTip(tip);
  };
  connect(getForecast_, &QPushButton::clicked, this, [this, after] {
    GetForecastClick(runner_.Run());
    after();
  });
  // clicked, unlike toggled, is not sent by the setChecked in Refresh, so showing the state does
  // not run AutoRetrieveClick.
  connect(autoRetrieve_, &QCheckBox::clicked, this, [this, after](bool ticked) {
    AutoRetrieveClick(runner_.Run(), ticked, false);
    after();
  });
  minuteTimer_.setInterval(60000);
  connect(&minuteTimer_, &QTimer::timeout, this, [this, after] {
    UgreenTimer(runner_.Run());
    after();
  });
  minuteTimer_.start();
  Refresh();
}

void DownloadViews::Refresh() {
  const DownloadRunState &run = state_.run;
  // During a run the button gives way to the date label, which then shows even if
  // bar.uDate.Visible is false.
  getForecast_->setVisible(state_.bar.GetForecast.Visible && !run.RunInProgress);
  uDate_->setVisible(state_.bar.uDate.Visible || run.RunInProgress);
  uDate_->setText(run.uDateCaption);
  autoRetrieve_->setChecked(run.AutoRetrieveTicked);
  autoRetrieve_->setText(run.AutoRetrieveCaption);
}

} // namespace kelvara

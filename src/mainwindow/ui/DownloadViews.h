#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kelvara {

class DownloadRunner;
class Filesform;
class MapOptionsFrame;
class ThreadedTransfer;
struct AppState;

// The download run on screen: "Get Yellow Data" with the date beside it and "Auto Retrieve Data"
// in the frame "Map Options", the minute timer, and the transfer of each file on a worker thread
// while the window stays responsive.
class DownloadViews : public QObject {
  Q_OBJECT
public:
  DownloadViews(Filesform &window, MapOptionsFrame &options, AppState &state,
                DownloadRunner &runner, std::function<void()> afterHandler);

  void Refresh();

  QPushButton &GetForecast() { return *getForecast_; }
  QCheckBox &AutoRetrieve() { return *autoRetrieve_; }
  QTimer &MinuteTimer() { return minuteTimer_; }
  ThreadedTransfer &Transfer() { return *transfer_; }

private:
  AppState &state_;
  DownloadRunner &runner_;
  std::function<void()> afterHandler_;
  QPushButton *getForecast_ = nullptr;
  QLabel *uDate_ = nullptr;
  QCheckBox *autoRetrieve_ = nullptr;
  ThreadedTransfer *transfer_ = nullptr;
  QTimer minuteTimer_;
};

} // namespace kelvara

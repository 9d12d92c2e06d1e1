#pragma once

#include <QObject>
#include <functional>

class QListWidget;
class QPushButton;
class QWidget;

namespace kelvara {

class Comments;
class ForecastViewer;
class MapOptionsFrame;
struct AppState;

// The commands on the day's files: "Save Snapshot", "Reload Snapshot" and "Notes on the day" in
// the frame "Map Options", the snapshot list over the top of the map, and the notes window.
class DayFilesViews : public QObject {
  Q_OBJECT
public:
  DayFilesViews(QWidget &client, MapOptionsFrame &options, AppState &state,
                ForecastViewer &viewer, std::function<void()> afterHandler);

  void Refresh();
  // The list at the top of the window, centred: its place where that leaves the selector bar and
  // "Reload Snapshot" uncovered.
  void PlaceSnapshotList(int clientWidth);

  Comments &NotesWindow() { return *comments_; }
  QListWidget &File1() { return *file1_; }
  QPushButton &SaveSnapButton() { return *saveSnap_; }
  QPushButton &ReloadSnapButton() { return *reloadSnap_; }
  QPushButton &NotesButton() { return *rtb_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Over the map, clear of the selector bar and of the button that opens and closes the list.
  void PlaceFile1();

  AppState &state_;
  ForecastViewer &viewer_;
  std::function<void()> afterHandler_;
  QPushButton *saveSnap_;
  QPushButton *reloadSnap_;
  QPushButton *rtb_;
  QListWidget *file1_;
  Comments *comments_;
  int shownListIndex_ = -1; // the model's ListIndex last rendered
};

} // namespace kelvara

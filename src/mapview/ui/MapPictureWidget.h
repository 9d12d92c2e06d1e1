#pragma once

#include "mapview/MapMouseState.h"

#include <QWidget>

class QLabel;

namespace kelvara {

struct MapState;
struct TaskOverlay;

// The picture box "map": shows the map's backing picture with a one-pixel border, sized to it.
// The main window moves it to MapState::MapLeft/MapTop and calls Refresh() after drawing.
class MapPictureWidget : public QWidget {
  Q_OBJECT
public:
  explicit MapPictureWidget(MapState &state, QWidget *parent = nullptr);

  // Takes the picture's size, place and visibility from the state and repaints.
  void Refresh();

  // What lies over the picture without being part of it: the task's circles and legs and the
  // hover label "Curs". Either may be null.
  // `currentMap` names the map shown: the task is drawn only over the map it was placed on.
  void SetOverlays(const TaskOverlay *task, const MapMouseState::HoverLabel *curs,
                   const QString *currentMap = nullptr);
  QLabel &Curs() { return *curs_; }

signals:
  // Mouse events in picture pixels, for the map's interaction commands.
  void Pressed(Qt::MouseButton button, QPoint picturePixel);
  void Moved(Qt::MouseButtons buttons, QPoint picturePixel);
  void Released(Qt::MouseButton button, QPoint picturePixel);
  // The window is shown at another density than the picture is kept at (it moved to a screen
  // scaled otherwise). Sent after the paint that found it.
  void PixelRatioChanged(double ratio);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  MapState &state_;
  const TaskOverlay *task_ = nullptr;
  const QString *currentMap_ = nullptr;
  const MapMouseState::HoverLabel *cursModel_ = nullptr;
  QLabel *curs_;
};

} // namespace kelvara

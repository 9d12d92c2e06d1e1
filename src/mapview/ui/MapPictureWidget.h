#pragma once

#include <QWidget>

namespace kelvara {

struct MapState;

// The picture box "map": shows the map's backing picture with a one-pixel border, sized to it.
// The main window moves it to MapState::MapLeft/MapTop and calls Refresh() after drawing.
class MapPictureWidget : public QWidget {
  Q_OBJECT
public:
  explicit MapPictureWidget(MapState &state, QWidget *parent = nullptr);

  // Takes the picture's size, place and visibility from the state and repaints.
  void Refresh();

signals:
  // Mouse events in picture pixels, for the map's interaction commands.
  void Pressed(Qt::MouseButton button, QPoint picturePixel);
  void Moved(Qt::MouseButtons buttons, QPoint picturePixel);
  void Released(Qt::MouseButton button, QPoint picturePixel);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  MapState &state_;
};

} // namespace kelvara

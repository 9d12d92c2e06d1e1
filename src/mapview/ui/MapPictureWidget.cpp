#include "mapview/ui/MapPictureWidget.h"

#include "mapview/MapState.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvara {

MapPictureWidget::MapPictureWidget(MapState &state, QWidget *parent)
    : QWidget(parent), state_(state) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  Refresh();
}

void MapPictureWidget::Refresh() {
  setGeometry(state_.MapLeft, state_.MapTop, state_.map.PixelWidth() + 2,
              state_.map.PixelHeight() + 2);
  setVisible(state_.MapVisible);
  update();
}

void MapPictureWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, width() - 1, height() - 1);
  if (state_.map.HasPicture())
    painter.drawImage(1, 1, state_.map.Image());
}

void MapPictureWidget::mousePressEvent(QMouseEvent *event) {
  emit Pressed(event->button(), event->position().toPoint() - QPoint(1, 1));
}

void MapPictureWidget::mouseMoveEvent(QMouseEvent *event) {
  emit Moved(event->buttons(), event->position().toPoint() - QPoint(1, 1));
}

void MapPictureWidget::mouseReleaseEvent(QMouseEvent *event) {
  emit Released(event->button(), event->position().toPoint() - QPoint(1, 1));
}

} // namespace kelvara

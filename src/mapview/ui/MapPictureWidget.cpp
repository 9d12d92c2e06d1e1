/*
 * Paints the map picture held by the state inside a one-pixel black border, lays the task's
 * circles and legs over it, and passes mouse events on in picture pixels. SetOverlays keeps only
 * pointers, which later calls of Refresh and paintEvent read again, so the pointed-to objects must
 * stay alive until they are replaced. Changes to the state or the hover label show up only after
 * Refresh.
 */
#include "mapview/ui/MapPictureWidget.h"

#include "mapview/MapState.h"
#include "mapview/TurnpointState.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kelvara {

MapPictureWidget::MapPictureWidget(MapState &state, QWidget *parent)
    : QWidget(parent), state_(state), curs_(new QLabel(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  curs_->setAutoFillBackground(true);
  // The label is a child lying over the picture; without this it would take the mouse events under
  // it.
  curs_->setAttribute(Qt::WA_TransparentForMouseEvents);
  curs_->hide();
  Refresh();
}

void MapPictureWidget::SetOverlays(const TaskOverlay *task, const MapMouseState::HoverLabel *curs,
                                   const QString *currentMap) {
  task_ = task;
  currentMap_ = currentMap;
  cursModel_ = curs;
  Refresh();
}

void MapPictureWidget::Refresh() {
  // Two more pixels each way make room for the border: an 800 x 600 picture gives an 802 x 602
  // widget.
  setGeometry(state_.MapLeft, state_.MapTop, state_.map.PixelWidth() + 2,
              state_.map.PixelHeight() + 2);
  setVisible(state_.MapVisible);
  if (cursModel_ && cursModel_->Visible) {
    curs_->setText(cursModel_->Caption);
    // Sized before the move, which uses the label's new height.
    curs_->adjustSize();
    // One label height to the right of the pointer, its top at the pointer.
    curs_->move(static_cast<int>(cursModel_->AnchorX) + 1 + curs_->height(),
                static_cast<int>(cursModel_->AnchorY) + 1);
    curs_->show();
  } else {
    curs_->hide();
  }
  update();
}

void MapPictureWidget::paintEvent(QPaintEvent *) {
  // Queued, so that a receiver which changes the picture's density does so after this paint and
  // not under the open painter.
  if (devicePixelRatioF() != state_.map.PixelRatio())
    QMetaObject::invokeMethod(
        this, [this] { emit PixelRatioChanged(devicePixelRatioF()); }, Qt::QueuedConnection);
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, width() - 1, height() - 1);
  // The picture is kept at the screen's density, so it lands pixel for pixel on the screen.
  if (state_.map.HasPicture())
    painter.drawImage(QRectF(1, 1, state_.map.PixelWidth(), state_.map.PixelHeight()),
                      state_.map.Image());
  if (!task_ || (currentMap_ && task_->Map != *currentMap_))
    return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  // From here on, coordinates count from the picture's corner inside the border.
  painter.translate(1, 1);
  for (const auto &c : task_->c)
    if (c.Visible)
      painter.drawEllipse(QPointF(c.CentreX, c.CentreY), c.Radius, c.Radius);
  for (const auto &l : task_->l)
    if (l.Visible)
      painter.drawLine(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2));
}

void MapPictureWidget::mousePressEvent(QMouseEvent *event) {
  // The border is taken off, so a press on it can give -1 or the picture's width: receivers must
  // expect points outside the picture.
  emit Pressed(event->button(), event->position().toPoint() - QPoint(1, 1));
}

void MapPictureWidget::mouseMoveEvent(QMouseEvent *event) {
  emit Moved(event->buttons(), event->position().toPoint() - QPoint(1, 1));
}

void MapPictureWidget::mouseReleaseEvent(QMouseEvent *event) {
  emit Released(event->button(), event->position().toPoint() - QPoint(1, 1));
}

} // namespace kelvara

#include "mapview/MapState.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

TEST(MapWidgets, PictureBoxShowsThePictureInsideItsBorderAtItsPlace) {
  MapState state;
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  state.map.SetPicture(picture);
  state.MapLeft = 7;
  state.MapTop = -4;
  state.MapVisible = true;
  QWidget window;
  window.resize(100, 100);
  MapPictureWidget box(state, &window);
  EXPECT_EQ(box.geometry(), QRect(7, -4, 32, 22));
  const QImage shown = box.grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::black));
  EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(Qt::red));
  EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(Qt::red));
}

TEST(MapWidgets, OptionsFrameShowsTheModelAndAsksOnClick) {
  MapOptionsModel model;
  model.Visible = true;
  model.CircleDia = QStringLiteral("14");
  model.Res = QStringLiteral("4560 0.0125");
  MapOptionsFrame frame(model);
  const auto boxes = frame.findChildren<QLineEdit *>();
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_EQ(boxes[0]->text(), QStringLiteral("14"));
  int circle = 0, font = 0;
  QObject::connect(&frame, &MapOptionsFrame::CircleDiaClicked, [&] { ++circle; });
  QObject::connect(&frame, &MapOptionsFrame::DFontsizeClicked, [&] { ++font; });
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(boxes[1], &release);
  EXPECT_EQ(circle, 0);
  EXPECT_EQ(font, 1);
}

} // namespace
} // namespace kelvara

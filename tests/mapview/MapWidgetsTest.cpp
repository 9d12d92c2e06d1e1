/*
 * Checks the map's widgets without running the program: the picture box and the options frame are
 * built on plain model objects, then grabbed as images or sent events. The models are filled
 * before the widgets are built, since these show the model's values from the start.
 */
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
  // The 30 x 20 picture gains one pixel of border on each side, which makes 32 x 22.
  EXPECT_EQ(box.geometry(), QRect(7, -4, 32, 22));
  const QImage shown = box.grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::black));
  EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(Qt::red));
  // The picture's last pixel, shifted by the border; the border's far corner would be (31, 21).
  EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(Qt::red));
}

TEST(MapWidgets, OptionsFrameShowsTheModelAndAsksOnClick) {
  MapOptionsModel model;
  model.Visible = true;
  model.CircleDia = QStringLiteral("14");
  model.Res = QStringLiteral("4560 0.0125");
  MapOptionsFrame frame(model);
  // The boxes come in the frame's child order: the first shows the circle diameter and the second
  // is the font size.
  const auto boxes = frame.findChildren<QLineEdit *>();
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_EQ(boxes[0]->text(), QStringLiteral("14"));
  int circle = 0, font = 0;
  QObject::connect(&frame, &MapOptionsFrame::CircleDiaClicked, [&] { ++circle; });
  QObject::connect(&frame, &MapOptionsFrame::DFontsizeClicked, [&] { ++font; });
  // A button release by itself is enough to count as a click on the box.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(boxes[1], &release);
  EXPECT_EQ(circle, 0);
  EXPECT_EQ(font, 1);
}

TEST(MapWidgets, OptionsFrameHidesWhatLiesBehindIt) {
  QWidget window;
  window.resize(400, 400);
  QWidget circles(&window); // the map picture behind the frame
  circles.setGeometry(0, 0, 400, 400);
  QPalette red = circles.palette();
  red.setColor(QPalette::Window, Qt::red);
  circles.setPalette(red);
  circles.setAutoFillBackground(true);
  MapOptionsModel model;
  model.Visible = true;
  MapOptionsFrame frame(model, &window);
  frame.move(20, 20);
  const QImage shown = window.grab().toImage();
  // Confirms that the red widget really lies behind the frame, without which the check below would
  // prove nothing.
  ASSERT_EQ(QColor(shown.pixel(10, 10)), QColor(Qt::red));
  // Inside its border, beside the labels' column.
  EXPECT_NE(QColor(shown.pixel(20 + 4, 20 + frame.height() / 2)), QColor(Qt::red));
}

} // namespace
} // namespace kelvara

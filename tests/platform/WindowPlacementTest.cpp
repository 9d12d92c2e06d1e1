#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

TEST(WindowPlacement, AWindowOpensOverItsOwnerAndWholeInsideTheArea) {
  const QRect screen(0, 0, 1024, 740); // a 1024 x 768 screen less its panel
  struct Case {
    const char *what;
    QSize outer;
    QRect owner;
    QRect placed;
  };
  const Case cases[] = {
      {"fits: centred over the owner", {400, 300}, {0, 0, 1016, 736}, {308, 218, 400, 300}},
      {"owner near the right edge: moved left", {400, 300}, {800, 100, 600, 400},
       {624, 150, 400, 300}},
      {"owner above the screen: moved down", {400, 300}, {100, -400, 400, 400}, {100, 0, 400, 300}},
      {"taller than the screen: as tall as it, at its top", {500, 900}, {0, 0, 1016, 736},
       {258, 0, 500, 740}},
      {"larger both ways: the whole area", {1300, 900}, {0, 0, 1016, 736}, {0, 0, 1024, 740}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PlacedOver(c.outer, c.owner, screen), c.placed) << c.what;

  // A second screen to the right: the area's own origin counts.
  EXPECT_EQ(PlacedOver({400, 300}, {1000, 0, 100, 100}, {1024, 0, 1920, 1080}),
            QRect(1024, 0, 400, 300));
}

TEST(WindowPlacement, ARectangleThatFitsKeepsItsPlace) {
  const QRect area(0, 0, 800, 600);
  EXPECT_EQ(KeptInside({10, 20, 100, 50}, area), QRect(10, 20, 100, 50));
  EXPECT_EQ(KeptInside({750, 580, 100, 50}, area), QRect(700, 550, 100, 50));
  EXPECT_EQ(KeptInside({-30, -5, 100, 50}, area), QRect(0, 0, 100, 50));
}

TEST(WindowPlacement, AWindowLargerThanTheFreeAreaLiesWholeOnTheScreenWhereItCan) {
  const QRect screen(0, 0, 1024, 768);
  const QRect area(0, 0, 1024, 740); // less a panel at the bottom
  struct Case {
    const char *what;
    QSize outer;
    QRect owner;
    QRect placed;
  };
  const Case cases[] = {
      {"fits the area: as PlacedOver", {400, 300}, {800, 100, 600, 400}, {624, 150, 400, 300}},
      {"taller than the area, not the screen: over the panel", {500, 760}, {0, 0, 1016, 736},
       {258, 0, 500, 760}},
      {"taller than the screen: from the area's top", {500, 900}, {0, 0, 1016, 736},
       {258, 0, 500, 900}},
      {"wider than the screen: from the area's left", {1100, 300}, {500, 0, 400, 700},
       {0, 200, 1100, 300}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PlacedWhole(c.outer, c.owner, area, screen), c.placed) << c.what;
  // A panel at the top: the area starts below it.
  EXPECT_EQ(PlacedWhole({500, 750}, {0, 28, 1024, 740}, {0, 28, 1024, 740}, screen),
            QRect(262, 18, 500, 750));
}

TEST(WindowPlacement, AWindowIsPlacedByTheSizeItsControlsNeed) {
  QWidget owner;
  const QRect area = owner.screen()->availableGeometry();
  // An owner in the screen's bottom right corner: a window centred over it must move up and left.
  owner.setGeometry(area.right() - 200, area.bottom() - 150, 200, 150);
  // Sized smaller than its controls need before it was ever shown: its layout makes it larger.
  QWidget window(&owner, Qt::Window);
  auto *layout = new QVBoxLayout(&window);
  auto *wide = new QLabel(QStringLiteral("controls"));
  wide->setMinimumSize(area.width() / 2, area.height() / 2);
  layout->addWidget(wide);
  window.resize(100, 80);
  PlaceOver(window, owner);
  window.show();
  QApplication::processEvents();
  const QRect outer(window.pos(), window.size().grownBy(TypicalFrame));
  EXPECT_GE(window.width(), wide->minimumWidth());
  EXPECT_TRUE(area.contains(outer)) << outer.right() << "," << outer.bottom() << " off "
                                    << area.right() << "," << area.bottom();
}

} // namespace
} // namespace kelvara

#include "platform/ui/WindowPlacement.h"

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

} // namespace
} // namespace kelvara

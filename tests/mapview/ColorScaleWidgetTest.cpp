#include "datastore/Selection.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"
#include "mapview/ui/ColorScaleWidget.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace kelvara {
namespace {

TEST(ColorScaleWidgetTest, RendersTheLaidOutBarPointersAndButtons) {
  ColorScaleState state;
  ScaleTable table;
  Selection sel;
  PainterState painter;
  ColorScaleEngine engine(state, table, sel, painter);
  table(5, 4) = SchemeDefault;
  table(5, 5) = "MinB", table(5, 6) = "Linear", table(5, 7) = "MiddleB";
  table(5, 8) = "Linear", table(5, 9) = "MaxR";
  sel.CurrentParameter = 5;
  painter.MinValue = 0, painter.MaxValue = 100;
  engine.SetColorScheme();
  engine.LayoutColorScale();
  state.Window.Visible = true;

  ColorScaleWidget widget(state.Window);
  widget.Refresh();
  const QImage shot = widget.grab().toImage();
  auto px = [](double twips) { return ColorScaleWidget::ToPixels(twips); };
  const int barY = px(1128 + 156);
  EXPECT_EQ(shot.pixelColor(px(216 + 100), barY), QColor(0, 0, 255));
  EXPECT_GT(shot.pixelColor(px(216 + 5052 - 100), barY).red(), 230);
  // The Max pointer's stem, in the Max colour, at the bar's right end.
  EXPECT_EQ(shot.pixelColor(px(216 + 5052), px(1000)), QColor(255, 0, 0));

  int shown = 0;
  for (const QPushButton *b : widget.findChildren<QPushButton *>())
    shown += b->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 2) << "CopyFrom and X; every revert button is hidden for a fresh default";
}

} // namespace
} // namespace kelvara

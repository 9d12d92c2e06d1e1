/*
 * Paints range rings and numbered discs onto the map canvas, working in its longitude and latitude
 * units. The rings need outline mode and the discs filled mode, so the two groups are drawn one
 * after the other. Font settings come before the labels, which are measured and stamped with them.
 */
#include "mapview/TurnpointPainter.h"

#include "datastore/FileHelpers.h"
#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/MapState.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"

#include <cmath>
#include <limits>

namespace kelvara {

namespace {

const QColor RingColor(255, 255, 255);
const QColor ZColor(180, 180, 180);
const QColor DiscColor(255, 255, 254);

// The start colour needs an S without a T in the attributes; with both, as in "ST", the name
// decides as for other rows.
QColor DiscColorOf(const TurnpointRow &tp, int startColor) {
  const QString &a = tp.Attributes;
  if (a.contains(QLatin1Char('S')) && !a.contains(QLatin1Char('T')))
    return ColorFromNumber(startColor);
  return tp.Name.startsWith(QLatin1Char('Z')) ? ZColor : DiscColor;
}

} // namespace

void TurnpointPainter::DrawTurnpoints(MapState &s, const TurnpointTable &table,
                                      const QString &datPath) {
  Canvas &m = s.map;
  if (!m.HasPicture() || s.Unplaced() || !FileExists(datPath))
    return;

  m.SetDrawWidth(s.RingDrawWidth);
  // Home is a row position counted from 1, not a turnpoint number; a value outside the table draws
  // no rings.
  if (table.HomeTurnpoint >= 1 && table.HomeTurnpoint <= table.TurnpointCount()) {
    const TurnpointRow &home = table.Rows[static_cast<size_t>(table.HomeTurnpoint - 1)];
    const double spacing = MilesToPictureLon(s.HomeRingSpacing, m);
    m.SetFilled(false);
    for (int k = 1; k <= 10; ++k)
      m.Circle(home.Lon, home.Lat, k * spacing, RingColor);
  }

  m.SetFilled(true);
  const double radius = MilesToPictureLon(s.TpDiameter, m);
  m.SetFontName(QStringLiteral("ocr-b mt"));
  m.SetFontSize(s.TpFontSize);
  m.SetFontBold(true);
  labels_.NewRedraw();
  for (int i = table.TurnpointCount(); i >= 1; --i) {
    const TurnpointRow &tp = table.Rows[static_cast<size_t>(i - 1)];
    const QColor color = DiscColorOf(tp, s.TpStartColor);
    m.SetFillColor(color);
    m.Circle(tp.Lon, tp.Lat, radius, color);

    const double number = RoundHalfEven(tp.Number);
    // Keeps the cast to int within range; a number that is not finite also takes the other branch.
    if (std::abs(number) < std::numeric_limits<int>::max()) {
      const auto &label = labels_.Get(static_cast<int>(number), m, true);
      // Half the width to the left and half the height up in latitude gives the top left corner
      // that centres the label on its disc.
      m.Stamp(tp.Lon - label.width / 2, tp.Lat + label.height / 2, label.stamp);
    } else { // too large for the label cache; printed as it stands
      const QString text = QString::number(number, 'f', 0);
      m.Print(tp.Lon - m.TextWidth(text) / 2, tp.Lat + m.TextHeight(text) / 2, text);
    }
  }
}

} // namespace kelvara

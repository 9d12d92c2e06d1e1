#pragma once

#include "mapview/PainterLabels.h"

#include <QString>

namespace kelvara {

struct MapState;
struct TurnpointTable;

// Draws the turnpoints into the map picture: ten range rings around home, then a disc and a
// number for each turnpoint, last row first so that earlier rows end on top. Runs at the end of
// every forecast repaint, so it reads no file; the labels' pictures are kept between repaints.
class TurnpointPainter {
public:
  // `datPath`: the map's turnpoint file; nothing is drawn while it does not exist.
  void DrawTurnpoints(MapState &map, const TurnpointTable &table, const QString &datPath);

private:
  PainterLabels labels_;
};

} // namespace kelvara

#pragma once

#include "datastore/DataSet.h"

#include <QString>
#include <array>
#include <cstdint>

namespace kelvara {

struct Selection;

// What the screen shows of the forecast: the map, the date box, the data set loaded for it, the
// cell and, while the cell's circles are on the picture, its status record (which changes with
// every file stored into it). Two equal values show the same circles; a difference means the
// picture is stale.
struct ShownForecast {
  QString map;
  QString date;
  int loads = 0; // how many data sets had been loaded
  int parameter = 0;
  int timeIndex = 0;
  bool circles = false;
  std::array<std::int16_t, DataSet::ItemsUsed> record{};

  bool operator==(const ShownForecast &) const = default;
  // The same day of the same map: what the bar's download commands depend on.
  bool SameDay(const ShownForecast &other) const {
    return map == other.map && date == other.date && loads == other.loads;
  }
};

// What the state says the map should show now. Circles only for a selected parameter whose cell
// of the loaded day holds data; otherwise the bare map.
ShownForecast ForecastToShow(const Selection &sel, const DataSet &data, int loads);

} // namespace kelvara

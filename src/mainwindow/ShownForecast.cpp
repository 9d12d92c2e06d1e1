#include "mainwindow/ShownForecast.h"

#include "datastore/Constants.h"
#include "datastore/Selection.h"

#include <algorithm>

namespace kelvara {

ShownForecast ForecastToShow(const Selection &sel, const DataSet &data, int loads) {
  ShownForecast shown;
  shown.map = sel.CurrentMapName;
  shown.date = sel.SeeDate;
  shown.loads = loads;
  shown.parameter = sel.CurrentParameter;
  shown.timeIndex = sel.CurTimeIndex;
  const int p = shown.parameter;
  const int t = shown.timeIndex;
  // NCols is 0 while the selected date has no data set, whatever the memory still holds.
  if (sel.SeeParameter.isEmpty() || p < 1 || p > ParmCount || t < 1 || t > TimeCount ||
      data.NCols <= 0 || data.NRows <= 0 || data.CellHeader(p, t, 0) != -1)
    return shown;
  shown.circles = true;
  const std::int16_t *record = data.HeaderRecord(p, t);
  std::copy(record, record + shown.record.size(), shown.record.begin());
  return shown;
}

} // namespace kelvara

/*
 * Keeps the tick grid of the current map in a fixed-size binary file and in step with the check
 * boxes on screen. Writing first gathers the visible boxes into the grid and then saves all of it;
 * reading loads the file and then sets the visible boxes. The hooks are optional, and without them
 * only grid and file are exchanged.
 */
#include "mapview/TickFile.h"

#include "datastore/Selection.h"
#include "mapview/MapContext.h"
#include "mapview/MapState.h"
#include "platform/FileReplace.h"

#include <QFile>

namespace kelvara {

namespace {

QString TickPath(const MapContext &ctx) {
  return ctx.AppDir + ctx.sel.CurrentMapName + QStringLiteral(".bin");
}

// Without the hook all sixteen time rows count as visible.
std::pair<int, int> VisibleTimeRows(const MapContext &ctx) {
  return ctx.hooks.TimeRows ? ctx.hooks.TimeRows() : std::pair<int, int>{1, 16};
}

// Numbers the boxes from 1, sixteen to a parameter: parameter 2, time 3 gives 16 + 3 = 19.
int PtimeIndex(int parameter, int timeIndex) { return 16 * (parameter - 1) + timeIndex; }

} // namespace

bool ReadTickFile(const QString &path, TickGrid &grid) {
  QFile file(path);
  if (!file.exists()) {
    grid = TickGrid{};
    return file.open(QIODevice::WriteOnly);
  }
  if (!file.open(QIODevice::ReadOnly)) {
    grid = TickGrid{};
    return false;
  }
  const QByteArray bytes = file.read(TickFileBytes);
  TickGrid read;
  for (size_t i = 0; i < read.cells.size(); ++i) {
    const qsizetype at = static_cast<qsizetype>(2 * i);
    if (at + 1 >= bytes.size())
      break;
    const auto low = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + 1]);
    // Cells are 16-bit, low byte first: bytes 2 and 0 give 2, while 255 and 255 give -1, which the
    // next step turns into 0.
    const auto value = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    read.cells[i] = (value >= 0 && value <= 2) ? value : int16_t{0};
  }
  grid = read;
  return true;
}

// The grid may hold at most 544 / 2 = 272 cells, two bytes each.
bool WriteTickFile(const QString &path, const TickGrid &grid) {
  QByteArray bytes(TickFileBytes, '\0');
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    const auto value = static_cast<uint16_t>(grid.cells[i]);
    bytes[static_cast<qsizetype>(2 * i)] = static_cast<char>(value & 0xff);
    bytes[static_cast<qsizetype>(2 * i + 1)] = static_cast<char>(value >> 8);
  }
  return !WriteFileReplacing(path, bytes);
}

// Time rows that are not visible keep the values already in the grid, so saving does not lose
// them.
void putmapbin(MapContext &ctx) {
  const auto [first, last] = VisibleTimeRows(ctx);
  if (ctx.hooks.PtimeValue)
    for (int p = 1; p <= 15; ++p)
      for (int t = std::max(first, 1); t <= std::min(last, 16); ++t)
        ctx.state.Ticks(p, t) = static_cast<int16_t>(ctx.hooks.PtimeValue(PtimeIndex(p, t)));
  WriteTickFile(TickPath(ctx), ctx.state.Ticks);
}

void readmapbin(MapContext &ctx) {
  ReadTickFile(TickPath(ctx), ctx.state.Ticks);
  const auto [first, last] = VisibleTimeRows(ctx);
  if (ctx.hooks.SetPtime)
    for (int p = 1; p <= 15; ++p)
      for (int t = std::max(first, 1); t <= std::min(last, 16); ++t)
        ctx.hooks.SetPtime(PtimeIndex(p, t), ctx.state.Ticks(p, t));
}

} // namespace kelvara

#pragma once

#include <QString>

namespace kelvara {

struct MapContext;
struct TickGrid;

inline constexpr int TickFileBytes = 544;

// Reads a tick file into `grid`. A missing file is created empty and reads as all 0; a short file
// reads 0 for what it lacks; a value other than 0, 1 or 2 (no state of a check box) reads as 0.
// False when the file could neither be read nor created.
bool ReadTickFile(const QString &path, TickGrid &grid);
bool WriteTickFile(const QString &path, const TickGrid &grid);

// The current map's .bin file and the availability grid's check boxes of the visible time rows.
void putmapbin(MapContext &ctx);
void readmapbin(MapContext &ctx);

} // namespace kelvara

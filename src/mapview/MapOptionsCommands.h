#pragma once

namespace kelvara {

struct MapContext;

// The display settings of the frame "Map Options".
void AddData_Click(MapContext &ctx, int Index); // Index 0..15: the second data line
void CircleDia_Click(MapContext &ctx);
void DFontsize_Click(MapContext &ctx);

} // namespace kelvara

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvara {

class Dialogs;
struct ModelGrid;

// RUC20.bin: a 10-character size field (the payload's length in decimal, right-aligned; a
// left-aligned one is read too) and the payload as one zlib stream. The payload is GridPoints
// in their own order as little-endian singles.
inline constexpr qsizetype ModelGridPayloadBytes = 4 * 5 * 301 * 225; // 1354500

QByteArray ModelGridFileBytes(const ModelGrid &grid);

// Writes the file in one piece; an old file is replaced only by a complete new one.
// Returns an error text, or nothing on success.
std::optional<QString> WriteModelGridFile(const QString &path, const ModelGrid &grid);

// Reads a model-grid file into `grid`. Returns why the file was refused (missing, short,
// damaged stream, payload too short), or nothing when it was loaded; a refused file leaves
// `grid` as it was.
std::optional<QString> ReadModelGridFile(const QString &path, ModelGrid &grid);

// The start-up step: loads appDir + "RUC20.bin" into `grid`. The program cannot place a single
// value without it, so a missing or damaged file is shown and ends the program (ProgramEnd).
void LoadModelGrid(ModelGrid &grid, const QString &appDir, Dialogs &dialogs);

} // namespace kelvara

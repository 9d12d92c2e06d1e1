#pragma once

#include <QString>

namespace kelvara {

class Dialogs;
struct ColorScaleState;
struct MapContext;
struct ScaleTable;

inline const QString DefaultScalesName = QStringLiteral("Default scales.sca");

// The path of `name` in `dir` (ending in "/") whatever the case of the name on disk; the path as
// given when no such file exists.
QString FindFileNoCase(const QString &dir, const QString &name);

// Reads a colour-scale file into the table, line p into row p. A missing file is created empty;
// rows the file does not reach keep their contents.
void ReadScaleFile(const QString &path, ScaleTable &table);
// All 15 rows, columns joined by Tabs, CR LF after each line. False when it could not be written,
// with the reason in `why` when given.
bool WriteScaleFile(const QString &path, const ScaleTable &table, QString *why = nullptr);

// The colour scales of the map `mapName` (ReadScaleFile); a missing file is created only for a
// map, not for the template map whose settings an import reads.
void ReadMapScales(const QString &appDir, const QString &mapName, ScaleTable &table);

// Stores the shown scheme's name for the current parameter and writes the whole table; the flags
// then say the shown scale is the stored one. False (flags untouched) when the file could not
// be written, with the reason in `why` when given.
bool WriteMapScales(const QString &appDir, const QString &mapName, int currentParameter,
                    ScaleTable &table, ColorScaleState &colors, QString *why = nullptr);

// Resets the default-scheme columns (0..3, 5..9) of the current parameter's row from the
// template. False, with the row unchanged, when the template is missing or has no such line.
bool ReadDefaultScale(const QString &appDir, int currentParameter, ScaleTable &table);

// Saves the scheme shown for the current parameter when it differs from the stored one.
void saveuser(MapContext &ctx, ColorScaleState &colors);

// "Copy From" of the colour-scale window: takes over all colour scales of another map or of the
// template.
void CopyFrom_Click(MapContext &ctx, ColorScaleState &colors);

} // namespace kelvara

#pragma once

#include <QString>

namespace kelvara {

// The stems of the files the program keeps in its folder for itself, beside the maps: its
// settings, the model grid, the map and colour-scale templates, the help, the tables, the log,
// the task, the saved picture and the build's record of what it shipped.
//
// A map owns every file of its stem (picture, settings, colour scales, ticks, turnpoints,
// description), so a map by several of these names would read or replace one of the program's
// own files: "program.bmp" beside program.ini would make the map's settings land in program.ini.
// The others are refused alike, so that the rule does not hang on which suffixes a map's files
// use. Such a name is never a map: the map list, the first start's choice of map, the settings
// reader's fallback, the capture and the import all go by this one rule.
//
// Whether `stem` names one of those files, compared without regard to case since the folder is
// searched that way.
bool ProgramKeepsName(const QString &stem);

} // namespace kelvara

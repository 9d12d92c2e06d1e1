#pragma once

#include <QString>

namespace kelvara {

// Empties the download folder `folder` ("UnZipTemp" in the program folder `appDir`) in one pass;
// what cannot be deleted stays. Creates the folder when it is missing. Returns false, touching
// nothing, when the path is empty, is a link or no folder, or lies outside the program folder.
bool EmptyUnzipTemp(const QString &appDir, const QString &folder);

// The same folder at start-up: creates it when missing and removes the part files (names ending
// ".part") of a transfer or extraction that the end of the program cut short. A finished
// request's files stay until the next request empties the folder. Returns false, touching
// nothing, where EmptyUnzipTemp would.
bool PrepareUnzipTemp(const QString &appDir, const QString &folder);

} // namespace kelvara

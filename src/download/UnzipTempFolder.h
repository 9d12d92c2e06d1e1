#pragma once

#include <QString>

namespace kelvara {

// Empties the download folder `folder` ("UnZipTemp" in the program folder `appDir`) in one pass;
// what cannot be deleted stays. Creates the folder when it is missing. Returns false, touching
// nothing, when the path is empty, is a link or no folder, or lies outside the program folder.
bool EmptyUnzipTemp(const QString &appDir, const QString &folder);

} // namespace kelvara

#pragma once

#include <QString>
#include <optional>

namespace kelvara {

// Copies `from` over `to` byte for byte and gives the copy the source's last-modified time
// (snapshot names are stamped with it, so a copy that took the time of copying would never be
// recognised as the same state). The bytes go to a temporary file beside `to`, renamed over it
// only when complete: a failed copy leaves `to` as it was and no temporary file behind. A `to`
// that is a symbolic link is refused (WriteFileReplacing).
// Returns why the copy failed, or nothing on success.
std::optional<QString> CopyFileKeepingTime(const QString &from, const QString &to);

// Copies `from` over `to` as any file of the program is written (WriteFileReplacing): the copy
// takes the time of copying. Returns why the copy failed, or nothing on success.
std::optional<QString> CopyFileOver(const QString &from, const QString &to);

} // namespace kelvara

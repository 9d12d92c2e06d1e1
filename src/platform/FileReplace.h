#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvara {

// A file the program writes is first written whole under a temporary name beside it, then renamed
// over its own name. A kill between the two leaves the temporary file, and the next start clears
// it. So that the clearing can never take a file of the pilot's, every such name follows one rule
// that nothing else in the folder follows: "<file name>.kelvara-tmp-" and six letters or digits.

// A fresh temporary name for a write of `fileName` (a name without folder).
QString TemporarySaveName(const QString &fileName);

// Whether `fileName` (without folder) follows that rule.
bool IsTemporarySaveName(const QString &fileName);

// Removes from `folder` the temporary files that a write cut short (a kill, a power cut) left
// behind: plain files whose names follow IsTemporarySaveName, and nothing else.
void RemoveLeftTemporaryFiles(const QString &folder);

// Whether `path` itself is a symbolic link, whatever it points to, if anything.
bool IsSymbolicLink(const QString &path);

// Why a write to a symbolic link is refused, as the writes give it.
QString SymbolicLinkRefusal();

// Writes `bytes` as the file `path`: whole into a temporary file beside it, flushed to the disk,
// then renamed over the old file, so that a failure or a kill leaves the old file as it was. A
// `path` that is a symbolic link, dangling or not, is refused: the program writes its files in
// their folder and never through a link to a file elsewhere, and renaming over the link would
// drop what the pilot arranged with it. The folders on the way may be links. A file that is
// replaced passes its permissions on. Returns why nothing was written, or nothing.
std::optional<QString> WriteFileReplacing(const QString &path, const QByteArray &bytes);

} // namespace kelvara

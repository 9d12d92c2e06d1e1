#pragma once

#include <QString>
#include <cstdint>

namespace kelvara {

// Caps that keep a hostile or broken archive from filling the disk or memory. A whole forecast
// text is about 0.3 MB, so these leave plenty of room.
struct UnzipLimits {
  std::uint64_t maxEntryBytes = 16u << 20;
  std::uint64_t maxTotalBytes = 16u << 20;
  int maxEntries = 64;
};

// What kind of fault kept an archive from being extracted, for the words the pilot is told.
enum class UnzipFault {
  None,
  NotZip,  // no ZIP archive at all (also one cut short before its closing directory)
  Damaged, // an entry that fails its CRC check or cannot be read, an inconsistent archive
  Limits,  // past the caps on entries and inflated size
  Local,   // this computer's side: the folder, a temporary file, writing
};

struct UnzipResult {
  bool ok = false;   // the archive was read to its end without a fault
  int extracted = 0; // files written into the folder
  int skipped = 0;   // entries refused: unsafe names, links, devices, encrypted, or already there
  QString error;     // why the archive was refused; empty when ok
  UnzipFault fault = UnzipFault::None;
  QString cause;     // the fault in a few words ("CRC error"); empty when ok
};

// Extracts every entry of the ZIP archive `zipPath` into `folder`, which must be a real folder
// (not a link). Entries are written by their base name only, regular files only, never through a
// link and never over an existing file; each goes to a temporary name first and is renamed once
// libzip has read it whole with its CRC checked. An entry whose name is absolute, carries a drive
// letter or a ".." part is never written. When the archive is damaged or breaks a cap, everything
// this call wrote is removed again and the result says why; nothing ends the program.
UnzipResult ExtractAll(const QString &zipPath, const QString &folder,
                       const UnzipLimits &limits = UnzipLimits{});

} // namespace kelvara

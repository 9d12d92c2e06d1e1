#pragma once

#include <QString>

namespace kelvara {

// What an input box hands to the program: the typed or pasted text without control characters
// (Tab, CR, LF and the rest) or line and paragraph separators. The program's files are
// Tab-separated fields and CR LF lines, so one pasted Tab or line break would shift or split a
// stored record.
QString InputBoxText(const QString &typed);

} // namespace kelvara

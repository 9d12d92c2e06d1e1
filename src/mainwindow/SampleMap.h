#pragma once

#include <QString>

namespace kelvara {

// On a first start ("Mifflin.bmp" missing) the shipped sample map takes the name "Mifflin"; what
// is left of the sample files is removed, so that a sample whose rename failed does not linger.
// Every failure is ignored: this step never stops start-up.
void RenameSampleMap(const QString &appDir);

} // namespace kelvara

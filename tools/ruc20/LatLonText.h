#pragma once

#include <QByteArray>
#include <vector>

namespace kelvara::tools {

// The fixed-field layout of the model grid's coordinate text ("RUC20kmlatlon.txt"): numbers in
// fields of 8 characters, right-aligned, 15 to a line, each line ended by one LF (the last line
// may be shorter).
QByteArray FixedFieldText(const std::vector<double> &numbers);

} // namespace kelvara::tools

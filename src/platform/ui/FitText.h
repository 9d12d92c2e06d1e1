#pragma once

#include <QFont>
#include <QString>

namespace kelvara {

// The windows were designed for the narrower Windows system fonts: a text that does not fit the
// room its control has is set in a smaller size (half points, down to 6 pt) rather than cut off.
QFont FittedFont(QFont font, const QString &text, int room);

} // namespace kelvara

#pragma once

#include <QColor>

namespace zentrik {

// The contrast ratio of two opaque colours as accessibility guidelines define
// it: from 1 (the same luminance) to 21 (black on white). Controls need at
// least 3 against what they sit on to be seen.
double contrastRatio(const QColor &first, const QColor &second);

}  // namespace zentrik

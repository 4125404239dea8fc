#pragma once

#include "kit/accent_expansion.h"

#include <QVariantList>

namespace zentrik {

// The rows that ZTLoopExpandedAccentGrid shows for a song: maps with "label"
// (text) and "accents" (AccentLevel values as numbers, high = 0).
QVariantList expandedBarsForQml(const Song &song);

}  // namespace zentrik

#pragma once

#include <vector>

namespace zentrik {

// Dots of the beat indicator: one per beat, at most 32.
int beatDotCount(int beatsPerBar);

// The indicator's rows of up to 8 dots, top to bottom: 12 beats give {8, 4}.
std::vector<int> beatRowSizes(int beatsPerBar);

}  // namespace zentrik

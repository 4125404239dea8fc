#pragma once

// The rules of the tempo control (steps, slider and BPM text) of the song
// editor and of the tempo change dialog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik {

inline constexpr std::int64_t minimumBpm = 20;
inline constexpr std::int64_t maximumBpm = 320;

// The tempo the BPM text names when it is a whole number from 20 to 320;
// other text names none and reaches nobody.
std::optional<std::int64_t> bpmFromText(std::string_view text);
// One step (-1 or +1) from the current tempo, clamped to 20..320; none when
// that is the current tempo.
std::optional<std::int64_t> steppedBpm(std::int64_t current, int direction);
// The BPM text's error under the label "BPM".
std::optional<std::string> validateBpm(const std::optional<std::string> &text);

}  // namespace zentrik

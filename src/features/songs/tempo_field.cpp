/*
 * Keeps typed and stepped tempos within minimumBpm and maximumBpm, both included.
 */
#include "features/songs/tempo_field.h"

#include "features/songs/whole_number_field.h"

#include <algorithm>

namespace zentrik {

std::optional<std::int64_t> bpmFromText(std::string_view text) {
    const auto bpm = parseWholeNumber(text);
    if (!bpm || *bpm < minimumBpm || *bpm > maximumBpm) return std::nullopt;
    return bpm;
}

std::optional<std::int64_t> steppedBpm(std::int64_t current, int direction) {
    // From 320 a step of +1 gives 321, clamped back to 320, so there is no new tempo; from 319 it
    // gives 320.
    const std::int64_t next = std::clamp(current + direction, minimumBpm, maximumBpm);
    if (next == current) return std::nullopt;
    return next;
}

std::optional<std::string> validateBpm(const std::optional<std::string> &text) {
    return validateIntField(text, "BPM", minimumBpm, maximumBpm);
}

}  // namespace zentrik

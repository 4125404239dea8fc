#pragma once

// The rules of the backing track's offset field: its range, steps and typing.

#include <QString>

#include <cstdint>
#include <optional>

namespace zentrik::linked_audio_offset {

// The range's top before the waveform has loaded.
inline constexpr std::int64_t unloadedMaxMillis = 999999;

// 0..duration once a waveform is loaded, else 0..999999.
std::int64_t maxOffset(std::optional<std::int64_t> waveformDurationMillis);
std::int64_t clampOffset(std::int64_t millis, std::optional<std::int64_t> waveformDurationMillis);

// The field's text as a whole number (optional sign, surrounding white space
// allowed), or none.
std::optional<std::int64_t> wholeNumber(const QString &text);

// A step button: the field's number (0 when it is none) plus the step, clamped.
std::int64_t steppedOffset(const QString &fieldText, std::int64_t step,
                           std::optional<std::int64_t> waveformDurationMillis);

// Typing: a whole number sets the clamped offset at once; other text sets
// nothing and is left to the field's check.
std::optional<std::int64_t> typedOffset(const QString &fieldText,
                                        std::optional<std::int64_t> waveformDurationMillis);

}  // namespace zentrik::linked_audio_offset

/*
 * Turns the offset field's text, a step or a raw number into an offset within the allowed range.
 * Text passes through wholeNumber first, and each result then goes through clampOffset, whose top
 * comes from maxOffset. Nothing is kept between calls.
 */
#include "features/linked_audio/linked_audio_offset.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace zentrik::linked_audio_offset {

std::int64_t maxOffset(std::optional<std::int64_t> waveformDurationMillis) {
    // A negative duration counts as 0, so std::clamp never gets a top below its bottom.
    return waveformDurationMillis ? std::max<std::int64_t>(0, *waveformDurationMillis) : unloadedMaxMillis;
}

std::int64_t clampOffset(std::int64_t millis, std::optional<std::int64_t> waveformDurationMillis) {
    return std::clamp<std::int64_t>(millis, 0, maxOffset(waveformDurationMillis));
}

std::optional<std::int64_t> wholeNumber(const QString &text) {
    static const QRegularExpression pattern("^[+-]?[0-9]+$");
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // The pattern has already ruled out other text, so a failure here means the number is too
    // large for 64 bits. It saturates by sign: twenty nines become the maximum, which clamping
    // turns into the range's top.
    if (!ok)
        return trimmed.startsWith('-') ? std::numeric_limits<std::int64_t>::min()
                                       : std::numeric_limits<std::int64_t>::max();
    return value;
}

std::int64_t steppedOffset(const QString &fieldText, std::int64_t step,
                           std::optional<std::int64_t> waveformDurationMillis) {
    std::int64_t sum = 0;
    // Adding with an overflow check avoids signed overflow, which is undefined. A sum that would
    // fall below the minimum becomes 0, the value clamping would give it anyway.
    if (__builtin_add_overflow(wholeNumber(fieldText).value_or(0), step, &sum))
        sum = step > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return clampOffset(sum, waveformDurationMillis);
}

std::optional<std::int64_t> typedOffset(const QString &fieldText,
                                        std::optional<std::int64_t> waveformDurationMillis) {
    const auto typed = wholeNumber(fieldText);
    if (!typed) return std::nullopt;
    return clampOffset(*typed, waveformDurationMillis);
}

}  // namespace zentrik::linked_audio_offset

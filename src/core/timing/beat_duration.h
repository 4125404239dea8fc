#pragma once

// Beat and bar lengths: the one place the timing arithmetic of tempo and meter
// lives, so every reader of a tempo map lands on the same whole microseconds.

#include <chrono>
#include <cstdint>

namespace zentrik {

// One beat of `bpm` beats per minute in note value `beatUnit` (4 = quarter):
// 60,000,000 / bpm x 4 / beatUnit microseconds, exact, rounded to the nearest
// whole microsecond with halves away from zero.
// Throws InvalidArgumentError when bpm or beatUnit is below 1.
std::chrono::microseconds beatDuration(std::int64_t bpm, std::int64_t beatUnit);

// One pulse when a beat is split into `pulsesPerBeat`: the beat divided before
// rounding, 240,000,000 / (bpm x beatUnit x pulsesPerBeat) exactly. Throws like
// beatDuration, and for pulsesPerBeat below 1.
std::chrono::microseconds pulseDuration(std::int64_t bpm, std::int64_t beatUnit, std::int64_t pulsesPerBeat);

// A bar: the rounded beat times its beats per bar, so a bar is exactly
// `beatsPerBar` whole-microsecond beats. Throws like beatDuration.
std::chrono::microseconds barDuration(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit);

}  // namespace zentrik

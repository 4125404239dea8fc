/*
 * Limits stereo audio in place, one frame at a time. configure() turns the settings into linear
 * levels and smoothing factors; process() then tracks the peak level, asks targetGain() for the
 * gain it calls for, smooths that and applies it. Level and gain carry over from one block to the
 * next until reset().
 */
#include "mixer/limiter.h"

#include <algorithm>
#include <cmath>

namespace zt::mixer {
namespace {

float coefficient(double milliseconds, int sampleRate) {
    if (milliseconds <= 0.0) return 0.0f;
    // The share of a difference left after one frame: 10 ms at 48000 Hz gives exp(-1/480), so
    // about 37 % is left after 480 frames.
    return static_cast<float>(std::exp(-1000.0 / (milliseconds * sampleRate)));
}

float toDb(float linear) {
    return 20.0f * std::log10(linear);
}
float fromDb(float db) {
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace

void Limiter::configure(const LimiterSettings &settings, int sampleRate) noexcept {
    _wet = static_cast<float>(std::clamp(settings.wet, 0.0, 1.0));
    _ceilingDb = static_cast<float>(settings.outputCeiling);
    _ceiling = fromDb(_ceilingDb);
    _kneeStartDb = static_cast<float>(settings.threshold - std::max(settings.kneeWidth, 0.0) / 2.0);
    _rangeDb = std::max(0.0f, _ceilingDb - _kneeStartDb);
    // A knee that would start above the ceiling is pulled down to it, and targetGain() then skips
    // the division by the zero range.
    if (_rangeDb == 0.0f) _kneeStartDb = _ceilingDb;
    _kneeStart = fromDb(_kneeStartDb);
    _attack = coefficient(settings.attackTime, sampleRate);
    _release = coefficient(settings.releaseTime, sampleRate);
}

void Limiter::reset() noexcept {
    _level = 0.0f;
    _gain = 1.0f;
}

float Limiter::targetGain(float level) const noexcept {
    if (level <= _kneeStart) return 1.0f;
    const float levelDb = toDb(level);
    const float over = levelDb - _kneeStartDb;
    // With the knee's start at -6 dB and the ceiling at 0, a level of 0 dB comes out at about -2.2
    // dB.
    const float outputDb =
        _rangeDb == 0.0f ? _ceilingDb : _kneeStartDb + _rangeDb * (1.0f - std::exp(-over / _rangeDb));
    return fromDb(outputDb - levelDb);
}

void Limiter::process(float *samples, std::int64_t frames) noexcept {
    for (std::int64_t i = 0; i < frames; ++i) {
        float &left = samples[2 * i];
        float &right = samples[2 * i + 1];
        // One peak for both channels gives them the same gain, which keeps the stereo balance.
        const float peak = std::max(std::fabs(left), std::fabs(right));
        _level = peak >= _level ? peak : peak + (_level - peak) * _release;
        const float target = targetGain(_level);
        // Only a falling gain is smoothed; a rising one is already slowed by the release in
        // _level.
        _gain = target < _gain ? target + (_gain - target) * _attack : target;
        const float limitedLeft = std::clamp(left * _gain, -_ceiling, _ceiling);
        const float limitedRight = std::clamp(right * _gain, -_ceiling, _ceiling);
        if (_wet == 1.0f) {
            left = limitedLeft;
            right = limitedRight;
        } else {
            left = _wet * limitedLeft + (1.0f - _wet) * left;
            right = _wet * limitedRight + (1.0f - _wet) * right;
        }
    }
}

}  // namespace zt::mixer

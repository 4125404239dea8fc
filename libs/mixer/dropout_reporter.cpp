#include "mixer/dropout_reporter.h"

#include "log/logger.h"
#include "mixer/mixer.h"

#include <string>

namespace zt::mixer {
namespace {

const log::Logger &logger() {
    static const log::Logger instance("DropoutReporter");
    return instance;
}

}  // namespace

DropoutReporter::DropoutReporter(const Mixer &mixer, async::TimerFactory &timers, const async::Clock &clock)
    : _mixer(mixer), _clock(clock), _timer(timers.createPeriodic()), _reported(mixer.underflowCount()) {
    _timer->start(pollInterval, [this] { poll(); });
}

void DropoutReporter::poll() {
    const std::uint64_t count = _mixer.underflowCount();
    if (count == _reported) return;
    const auto now = _clock.now();
    if (_lastReport && now - *_lastReport < quietPeriod) return;
    logger().warning(
        "Audio output dropouts (the device ran out of samples): " + std::to_string(count - _reported) +
        " since the last report, " + std::to_string(count) + " in all.");
    _reported = count;
    _lastReport = now;
}

}  // namespace zt::mixer

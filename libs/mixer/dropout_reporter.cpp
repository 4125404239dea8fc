/*
 * Compares three running counts of the mixer with the values last logged and writes a warning for
 * what was added. The constructor takes the current counts as the baseline and starts a periodic
 * timer, whose poll() passes each count to report() with one common time.
 */
#include "mixer/dropout_reporter.h"

#include "log/logger.h"
#include "mixer/mixer.h"

namespace zt::mixer {
namespace {

const log::Logger &logger() {
    static const log::Logger instance("DropoutReporter");
    return instance;
}

}  // namespace

DropoutReporter::DropoutReporter(const Mixer &mixer, async::TimerFactory &timers, const async::Clock &clock)
    : _mixer(mixer),
      _clock(clock),
      _timer(timers.createPeriodic()),
      _dropouts{"Audio output dropouts (the device ran out of samples)", mixer.underflowCount(),
                std::nullopt},
      _lateStarts{"Sounds started late (they reached the audio thread after their frame)",
                  mixer.lateStartCount(), std::nullopt},
      _readerLate{"Streamed audio came late (its reader fell behind and a voice played a gap)",
                  mixer.readerLateCount(), std::nullopt} {
    _timer->start(pollInterval, [this] { poll(); });
}

void DropoutReporter::poll() {
    const auto now = _clock.now();
    report(_dropouts, _mixer.underflowCount(), now);
    report(_lateStarts, _mixer.lateStartCount(), now);
    report(_readerLate, _mixer.readerLateCount(), now);
}

void DropoutReporter::report(Watch &watch, std::uint64_t count, async::Clock::Duration now) const {
    if (count == watch.reported) return;
    // Leaves reported untouched, so increases in the quiet period are held over, not lost: with 3
    // logged at 0 s, 5 seen at 4 s and 9 at 10 s, the second warning says 6 new, 9 in all.
    if (watch.lastReport && now - *watch.lastReport < quietPeriod) return;
    logger().warning(watch.what + ": " + std::to_string(count - watch.reported) + " since the last report, " +
                     std::to_string(count) + " in all.");
    watch.reported = count;
    watch.lastReport = now;
}

}  // namespace zt::mixer

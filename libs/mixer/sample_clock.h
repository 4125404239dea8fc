#pragma once

// An output's sample position read as a clock, so that what follows it keeps
// time with the audio rather than with the system: the position of the frames
// the output has asked for, in microseconds, extrapolated between blocks by
// the steady clock.
//
// The writer anchors it at every block: at steady time t the position was p.
// Between anchors the position advances with the steady clock, for at most a
// horizon (two blocks): a device that stops asking for blocks (closed,
// stalled, being switched) has stopped playing, so its position stops too.
// A device whose clock runs slower than the steady clock would make the
// position step back at each anchor; the clock never goes backwards and holds
// instead, until the position passes the highest reading handed out.
//
// Threads. One writer at a time calls anchor(): the audio thread, or the
// control thread while no audio thread runs. Any thread may call now() at any
// time. Neither locks, allocates or waits for the other: a reader that meets
// an anchor being written reads again (a sequence lock).

#include "async/clock.h"

#include <atomic>
#include <cstdint>

namespace zt::mixer {

class SampleClock final : public async::Clock {
public:
    // `steady`: the clock that the anchors' times are read on.
    explicit SampleClock(const async::Clock &steady) : _steady(steady) {}

    // Writer: the position was `positionMicros` at steady time `timeMicros`;
    // it may be extrapolated for `horizonMicros` after that.
    void anchor(double positionMicros, double timeMicros, double horizonMicros) noexcept;

    // Any thread: the position now, in whole microseconds; zero before the
    // first anchor. Monotonic.
    Duration now() const override;

private:
    const async::Clock &_steady;
    std::atomic<std::uint64_t> _sequence{0};  // odd while an anchor is written; 0: none yet
    std::atomic<double> _position{0.0};
    std::atomic<double> _time{0.0};
    std::atomic<double> _horizon{0.0};
    mutable std::atomic<std::int64_t> _latest{0};  // the highest reading handed out

    static_assert(std::atomic<double>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free);
};

}  // namespace zt::mixer

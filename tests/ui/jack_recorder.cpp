/*
 * Captures one JACK port into buffers sized up front and hands out a copy in which each frame is
 * marked as heard or not. open() connects the port, start() lets process() write, waitForQuiet()
 * polls what has arrived, and stop() copies it and clears the marks around xruns. While recording,
 * the JACK thread is the one writer of the buffers; it publishes its progress through _end with
 * release order, so a reader that loads _end with acquire finds the frames below it finished.
 * Positions count from the frame time of the first recorded period, so a skipped period leaves
 * zeros in its place instead of shifting what follows.
 */
#include "ui/jack_recorder.h"

#include "support/recorded_clicks.h"

#include <jack/jack.h>

#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zentrik::testing {

// A range that reaches outside the recording counts as not heard, and an empty one inside it as
// heard. The caller must keep from <= to.
bool DeviceRecording::heardAll(std::int64_t from, std::int64_t to) const {
    if (from < 0 || to > static_cast<std::int64_t>(heard.size())) return false;
    return std::all_of(heard.begin() + from, heard.begin() + to,
                       [](std::uint8_t frame) { return frame != 0; });
}

std::string DeviceRecording::summary() const {
    return std::to_string(lostPeriods) + " of " + std::to_string(periods) + " periods lost, " +
           std::to_string(xruns) + " xruns (" + std::to_string(xrunFrames) +
           " frames around them not judged)";
}

// Counts the cleared marks, so lost periods and xrun windows weigh alike. Multiplying keeps the
// tenth exact in integers: of 1000 frames, 100 unjudged still pass, 101 give the message.
std::string DeviceRecording::environmentFault() const {
    const auto unjudged = std::ranges::count(heard, std::uint8_t{0});
    if (heard.empty() || unjudged * 10 <= std::ssize(heard)) return {};
    return "The test environment failed, not the program: the JACK recorder lost " +
           std::to_string(lostPeriods) + " of " + std::to_string(periods) + " periods, and " +
           std::to_string(xruns) + " xruns left " + std::to_string(xrunFrames) +
           " more frames unjudged. The machine is too loaded for the JACK dummy server, or the server could "
           "not run with real-time scheduling (see scripts/jack-dummy).";
}

// Both buffers start zeroed, so a frame never written reads as silent and unheard. _heard takes
// its size from _samples, which must therefore stay declared before it. A capacity of 60 s gives
// 2,646,000 frames.
JackRecorder::JackRecorder(std::chrono::seconds capacity)
    : _samples(static_cast<std::size_t>(capacity.count()) * recordingRate), _heard(_samples.size()) {}

// Deactivating first ends the callbacks before the buffers they write to are destroyed. This also
// cleans up after an open() that failed once the client existed.
JackRecorder::~JackRecorder() {
    if (_client) {
        jack_deactivate(_client);
        jack_client_close(_client);
    }
}

bool JackRecorder::open(const std::string &clientPrefix) {
    jack_status_t status{};
    // With JackNoStartServer a missing server is an error here; JACK does not launch one of its
    // own.
    _client = jack_client_open("zentrik-test-recorder", JackNoStartServer, &status);
    if (!_client) {
        _error = "no JACK server (status " + std::to_string(static_cast<int>(status)) + ")";
        return false;
    }
    // Nothing resamples, and frame counts are turned into time with recordingRate, so another rate
    // is refused.
    if (jack_get_sample_rate(_client) != recordingRate) {
        _error = "the JACK server does not run at 44.1 kHz";
        return false;
    }
    _periodFrames = jack_get_buffer_size(_client);
    _input = jack_port_register(_client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // JACK takes callbacks only while the client is inactive, and connects ports only once it is
    // active: hence callbacks, activation, connectTo().
    jack_set_process_callback(_client, &JackRecorder::process, this);
    jack_set_xrun_callback(_client, &JackRecorder::xrun, this);
    if (!_input || jack_activate(_client) != 0) {
        _error = "cannot activate the JACK recorder";
        return false;
    }
    return connectTo(clientPrefix);
}

// Polls every 50 ms until a port appears. The prefix is compared with the full "client:port" name.
// A refused connection fails at once instead of being retried.
bool JackRecorder::connectTo(const std::string &clientPrefix) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        const char **ports = jack_get_ports(_client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        std::vector<std::string> names;
        for (const char **port = ports; port && *port; ++port)
            if (std::strncmp(*port, clientPrefix.c_str(), clientPrefix.size()) == 0)
                names.emplace_back(*port);
        jack_free(ports);
        if (!names.empty()) {
            // Sorting by name makes the choice independent of the order in which the server lists
            // the ports. The order is textual, so "out_10" comes before "out_2".
            std::ranges::sort(names);
            _source = names.front();
            if (jack_connect(_client, _source.c_str(), jack_port_name(_input)) == 0) return true;
            _error = "cannot connect to " + _source;
            return false;
        }
        QThread::msleep(50);
    }
    _error = "no output port of " + clientPrefix;
    return false;
}

// The counters are cleared before the flag lets process() record, which drops the xruns counted
// since open().
void JackRecorder::start() {
    _xruns = 0;
    _xrunsNoted = 0;
    _recording = true;
}

// Examines the latest stretch at each poll: 500 ms is 22050 frames. Call it before stop(), since
// new frames arrive only while recording.
bool JackRecorder::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto frames = static_cast<std::int64_t>(recordingRate * quiet.count() / 1000);
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        // The frames before `end` are complete: the JACK thread only writes after it.
        const std::int64_t end = _end.load(std::memory_order_acquire);
        if (end >= frames) {
            std::int64_t heard = 0;
            bool silent = true;
            for (auto frame = end - frames; frame < end && silent; ++frame) {
                if (!_heard[static_cast<std::size_t>(frame)]) continue;
                ++heard;
                silent = std::fabs(_samples[static_cast<std::size_t>(frame)]) <= 1e-3f;
            }
            // Unheard frames were skipped above, so a stretch made of gaps would pass as silent.
            // At least half must have been heard: 11025 of 22050.
            if (silent && 2 * heard >= frames) return true;
        }
        QThread::msleep(50);
    }
    _error = "the program's output did not fall silent";
    return false;
}

// A callback already under way may still finish after the flag is cleared, so just the frames
// below the loaded end are copied.
DeviceRecording JackRecorder::stop() {
    _recording = false;
    const std::int64_t end = _end.load(std::memory_order_acquire);
    DeviceRecording recording;
    recording.left.assign(_samples.begin(), _samples.begin() + end);
    recording.heard.assign(_heard.begin(), _heard.begin() + end);
    recording.periodFrames = _periodFrames;
    // The end covers gaps too, so the difference from the recorded periods is the loss: an end of
    // 10240 with periods of 1024 makes 10 periods, and 9 recorded leave 1 lost.
    recording.periods = _periodFrames > 0 ? end / _periodFrames : 0;
    recording.lostPeriods = recording.periods - _recordedPeriods.load(std::memory_order_acquire);
    recording.xruns = _xruns.load();
    forgetAroundXruns(recording);
    return recording;
}

void JackRecorder::forgetAroundXruns(DeviceRecording &recording) const {
    // The report reaches the notification thread a little after the late
    // cycle, later still on a loaded machine: the window reaches back further
    // than forward.
    const std::int64_t before = 4 * _periodFrames;
    // With periods of 1024, a report at frame 10000 clears frames 5904 up to 11024. Clamping turns
    // a report past the end into an empty or shortened range.
    const std::int64_t after = _periodFrames;
    const std::size_t reports = _xrunsNoted.load(std::memory_order_acquire);
    const auto size = std::ssize(recording.heard);
    for (std::size_t n = 0; n < reports; ++n) {
        const std::int64_t from = std::clamp<std::int64_t>(_xrunAt[n] - before, 0, size);
        const std::int64_t to = std::clamp<std::int64_t>(_xrunAt[n] + after, 0, size);
        for (auto frame = from; frame < to; ++frame) {
            // Adds the old mark, 1 or 0, so a frame in a gap or in two overlapping windows is not
            // counted twice.
            recording.xrunFrames += recording.heard[static_cast<std::size_t>(frame)];
            recording.heard[static_cast<std::size_t>(frame)] = 0;
        }
    }
}

// Runs on JACK's real-time thread, so it must not allocate, lock or wait.
int JackRecorder::process(jack_nframes_t frames, void *self) {
    auto &recorder = *static_cast<JackRecorder *>(self);
    if (!recorder._recording) return 0;
    const jack_nframes_t now = jack_last_frame_time(recorder._client);
    if (!recorder._started.load(std::memory_order_relaxed)) {
        // The origin is written before _started is released, because xrun() reads it from another
        // thread once it sees the flag.
        recorder._origin = now;
        recorder._started.store(true, std::memory_order_release);
    }
    // Unsigned subtraction survives the wrap of the 32-bit frame clock: origin 4294967000 and now
    // 728 give 1024.
    const auto at = static_cast<std::size_t>(static_cast<jack_nframes_t>(now - recorder._origin));
    if (at >= recorder._samples.size()) return 0;
    // The period that crosses the capacity is cut to what fits; later ones are dropped by the
    // check above.
    const std::size_t count = std::min<std::size_t>(frames, recorder._samples.size() - at);
    const auto *samples = static_cast<const float *>(jack_port_get_buffer(recorder._input, frames));
    std::copy_n(samples, count, recorder._samples.begin() + static_cast<std::ptrdiff_t>(at));
    std::fill_n(recorder._heard.begin() + static_cast<std::ptrdiff_t>(at), count, std::uint8_t{1});
    recorder._recordedPeriods.fetch_add(1, std::memory_order_relaxed);
    // Must come last: readers take everything below _end as written.
    recorder._end.store(static_cast<std::int64_t>(at + count), std::memory_order_release);
    return 0;
}

int JackRecorder::xrun(void *self) {
    auto &recorder = *static_cast<JackRecorder *>(self);
    recorder._xruns.fetch_add(1, std::memory_order_relaxed);
    // JACK reports xruns on one thread: it alone writes the notes.
    const std::size_t n = recorder._xrunsNoted.load(std::memory_order_relaxed);
    // Before the origin is known there is no position to note, and the list has a fixed size. The
    // xrun is still counted above, so _xruns can exceed the notes.
    if (!recorder._started.load(std::memory_order_acquire) || n == recorder._xrunAt.size()) return 0;
    recorder._xrunAt[n] = static_cast<std::int64_t>(
        static_cast<jack_nframes_t>(jack_frame_time(recorder._client) - recorder._origin));
    // Raising the count after the entry is written keeps forgetAroundXruns() from reading an
    // unfilled one.
    recorder._xrunsNoted.store(n + 1, std::memory_order_release);
    return 0;
}

}  // namespace zentrik::testing

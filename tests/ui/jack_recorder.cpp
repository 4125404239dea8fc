#include "ui/jack_recorder.h"

#include "support/recorded_clicks.h"

#include <jack/jack.h>

#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zentrik::testing {

JackRecorder::JackRecorder(std::chrono::seconds capacity)
    : _buffer(static_cast<std::size_t>(capacity.count()) * 96000) {}

JackRecorder::~JackRecorder() {
    if (_client) {
        jack_deactivate(_client);
        jack_client_close(_client);
    }
}

bool JackRecorder::open(const std::string &clientPrefix) {
    jack_status_t status{};
    _client = jack_client_open("zentrik-test-recorder", JackNoStartServer, &status);
    if (!_client) {
        _error = "no JACK server (status " + std::to_string(static_cast<int>(status)) + ")";
        return false;
    }
    if (jack_get_sample_rate(_client) != recordingRate) {
        _error = "the JACK server does not run at 44.1 kHz";
        return false;
    }
    _input = jack_port_register(_client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(_client, &JackRecorder::process, this);
    if (!_input || jack_activate(_client) != 0) {
        _error = "cannot activate the JACK recorder";
        return false;
    }
    return connectTo(clientPrefix);
}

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

void JackRecorder::start() {
    _written = 0;
    _recording = true;
}

bool JackRecorder::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto frames = static_cast<std::size_t>(recordingRate * quiet.count() / 1000);
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        // The frames before `written` are complete: the JACK thread only appends.
        const std::size_t written = _written.load();
        if (written >= frames && std::all_of(_buffer.begin() + static_cast<std::ptrdiff_t>(written - frames),
                                             _buffer.begin() + static_cast<std::ptrdiff_t>(written),
                                             [](float sample) { return std::fabs(sample) <= 1e-3f; }))
            return true;
        QThread::msleep(50);
    }
    _error = "the program's output did not fall silent";
    return false;
}

std::vector<float> JackRecorder::stop() {
    _recording = false;
    return {_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(_written.load())};
}

int JackRecorder::process(jack_nframes_t frames, void *self) {
    auto &recorder = *static_cast<JackRecorder *>(self);
    if (!recorder._recording) return 0;
    const auto *samples = static_cast<const float *>(jack_port_get_buffer(recorder._input, frames));
    const std::size_t at = recorder._written.load();
    const std::size_t count = std::min<std::size_t>(frames, recorder._buffer.size() - at);
    std::copy_n(samples, count, recorder._buffer.begin() + static_cast<std::ptrdiff_t>(at));
    recorder._written = at + count;
    return 0;
}

}  // namespace zentrik::testing

#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;
typedef unsigned int jack_nframes_t;

namespace zentrik::testing {

// Records what a program plays to the JACK server of the test run: a client
// of its own with one input port, connected to the program's first output
// port (its left channel). The buffer is allocated before recording starts;
// the JACK thread only copies into it.
class JackRecorder {
public:
    // `capacity`: the longest recording kept.
    explicit JackRecorder(std::chrono::seconds capacity);
    ~JackRecorder();
    JackRecorder(const JackRecorder &) = delete;
    JackRecorder &operator=(const JackRecorder &) = delete;

    // Opens the recorder on the JACK server and connects it to the first
    // output port of the client whose name starts with `clientPrefix` once it
    // has one (the program's PortAudio client). False (with `error()`) when no
    // server answers, no such port comes within 20 s or the server does not
    // run at 44.1 kHz.
    bool open(const std::string &clientPrefix);
    void start();
    // Waits (up to `timeout`) until the last `quiet` of the recording is
    // silent: what the program played last has reached the device.
    bool waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    // The recording so far, at the server's rate.
    std::vector<float> stop();
    const std::string &error() const { return _error; }
    const std::string &source() const { return _source; }

private:
    bool connectTo(const std::string &clientPrefix);
    static int process(jack_nframes_t frames, void *self);

    jack_client_t *_client = nullptr;
    jack_port_t *_input = nullptr;
    std::vector<float> _buffer;
    std::atomic<std::size_t> _written{0};
    std::atomic<bool> _recording{false};
    std::string _error;
    std::string _source;
};

}  // namespace zentrik::testing

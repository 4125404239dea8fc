#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;
typedef unsigned int jack_nframes_t;

namespace zentrik::testing {

// What the recorder heard, laid on the device's frames from its first
// recorded period: a period the recorder lost is a known gap, not silence.
// So are the periods around each xrun the server reported: in such a cycle
// the server may have played none of the program's output (its client was
// not run in time), which says nothing of where the program placed a sound.
struct DeviceRecording {
    std::vector<float> left;          // silence where nothing was heard
    std::vector<std::uint8_t> heard;  // per frame: 1 where a recorded period holds it, away from an xrun
    std::int64_t periods = 0;         // device periods from the first recorded to the last
    std::int64_t lostPeriods = 0;     // of those, the ones the recorder missed
    std::uint64_t xruns = 0;          // the server's reports of late cycles meanwhile
    std::int64_t xrunFrames = 0;      // frames not judged around the xruns
    std::int64_t periodFrames = 0;    // the server's period

    // Whether every frame of [from, to) was heard.
    bool heardAll(std::int64_t from, std::int64_t to) const;
    // "N of M periods lost, K xruns", for the test's log.
    std::string summary() const;
    // When more than a tenth of the frames went unheard (lost periods and
    // xruns), a message that says so: the test machine, not the program,
    // failed the run. Else empty.
    std::string environmentFault() const;
};

// Records what a program plays to the JACK server of the test run: a client
// of its own with one input port, connected to the program's first output
// port (its left channel). Each period is stamped with the device's frame
// time, and the server's xruns are counted. The buffers are allocated before
// recording starts; the JACK thread only copies into them.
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
    // Waits (up to `timeout`) until the last `quiet` of what was heard is
    // silent: what the program played last has reached the device.
    bool waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    // The recording so far.
    DeviceRecording stop();
    const std::string &error() const { return _error; }
    const std::string &source() const { return _source; }

private:
    bool connectTo(const std::string &clientPrefix);
    static int process(jack_nframes_t frames, void *self);
    static int xrun(void *self);
    // Marks the frames around each reported xrun as not heard.
    void forgetAroundXruns(DeviceRecording &recording) const;

    jack_client_t *_client = nullptr;
    jack_port_t *_input = nullptr;
    std::vector<float> _samples;
    std::vector<std::uint8_t> _heard;
    std::atomic<bool> _recording{false};
    // JACK thread: the frame time of the first period, and whether it is known.
    jack_nframes_t _origin = 0;
    std::atomic<bool> _started{false};  // read by the notification thread too
    // Published by the JACK thread: where the latest period recorded ends,
    // from the origin, and how many periods it recorded.
    std::atomic<std::int64_t> _end{0};
    std::atomic<std::int64_t> _recordedPeriods{0};
    std::atomic<std::uint64_t> _xruns{0};
    // Notification thread: where the server's frame time stood at each xrun
    // report after the origin (up to the capacity), and how many it noted.
    std::vector<std::int64_t> _xrunAt = std::vector<std::int64_t>(256);
    std::atomic<std::size_t> _xrunsNoted{0};
    std::int64_t _periodFrames = 0;
    std::string _error;
    std::string _source;
};

}  // namespace zentrik::testing

#pragma once

// Text to speech with espeak-ng, synthesised to PCM instead of played, so that
// the caller plays it wherever its other sounds go. espeak-ng is one
// process-wide engine that is not thread-safe: every call into it runs on the
// synthesizer's worker thread, under one process-wide lock, one job at a time.

#include <QFuture>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zt::speech {

// Every failure of synthesis: no engine, unknown voice, refused text.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// A synthesis ended by cancelAll() before it finished.
class Cancelled final : public Error {
public:
    Cancelled() : Error("Speech synthesis was cancelled.") {}
};

struct Voice {
    std::string name;        // "English (America)"
    std::string language;    // the voice's first language, as "en-us"
    std::string identifier;  // its file under espeak-ng-data/voices, as "gmw/en-US"
    bool operator==(const Voice &) const = default;
};

// Which voice speaks: the identifier when given, else the best voice for the
// language when given, else espeak-ng's default voice.
struct VoiceChoice {
    std::string identifier;
    std::string language;
};

// Mono 16-bit samples.
struct Pcm {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

class Synthesizer {
public:
    // `dataFolder`: the folder that holds espeak-ng-data; none for the
    // system's. The engine starts with the first job.
    explicit Synthesizer(std::optional<std::string> dataFolder = std::nullopt);
    // Cancels every job and joins the worker.
    ~Synthesizer();
    Synthesizer(const Synthesizer &) = delete;
    Synthesizer &operator=(const Synthesizer &) = delete;

    // Any thread. Each returns at once; the job runs on the worker after the
    // jobs before it, and its future finishes there (failures: Error).
    QFuture<std::vector<Voice>> listVoices();
    QFuture<Pcm> synthesize(std::string text, VoiceChoice voice = {});

    // Any thread: every synthesis submitted before the call ends with
    // Cancelled; one under way stops at its next chunk of samples. Voice
    // listings are no speech to silence: they still run.
    void cancelAll();

private:
    struct Job {
        std::uint64_t sequence;
        std::function<void(bool cancelled)> run;
    };

    template <typename T>
    QFuture<T> submit(bool cancellable, std::function<T(const std::function<bool()> &cancelled)> work);
    void runJobs();

    std::optional<std::string> _dataFolder;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::uint64_t _nextSequence = 1;
    // Jobs with a lower sequence are cancelled.
    std::atomic<std::uint64_t> _cancelledBefore{0};
    std::thread _worker;
};

}  // namespace zt::speech

/*
 * Queues speech jobs for a worker thread and hands their results back through futures. A submitted
 * job gets a rising sequence number, and cancelling moves a limit below which synthesis jobs give
 * up, whether they still wait or already run. The worker takes jobs in order and holds the
 * engine's lock while it starts the engine, picks a voice and collects samples from the callback.
 * Two locks are at work: the synthesizer's own guards its queue, the engine's guards the state
 * that all synthesizers share.
 */
#include "speech/synthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <QPromise>

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

namespace zt::speech {
namespace {

// espeak-ng's one engine, shared by every synthesizer of the process.
struct Engine {
    // Held for the whole of a job, because the chosen voice and the capture target belong to the
    // engine, not to one synthesizer.
    std::mutex mutex;
    bool started = false;
    // The folder the engine was last started with; a job that asks for another one initialises it
    // again.
    std::optional<std::string> dataFolder;
    int sampleRate = 0;
    // The synthesis whose samples the callback collects; set under the mutex.
    struct Capture *capture = nullptr;
};

Engine &engine() {
    static Engine instance;
    return instance;
}

// Lives on the stack of the synthesis job. The reference is to that job's own check, which
// outlives the call into espeak-ng.
struct Capture {
    std::vector<std::int16_t> samples;
    const std::function<bool()> &cancelled;
};

// espeak-ng's synthesis callback, on the worker thread: 0 goes on, 1 aborts.
int collectSamples(short *wav, int count, espeak_EVENT * /*events*/) {
    Capture *capture = engine().capture;
    if (capture == nullptr) return 0;
    // Asked at each chunk of samples, which is what lets a long text stop early.
    if (capture->cancelled()) return 1;
    // espeak-ng passes a null buffer to mark the end of the synthesis.
    if (wav != nullptr && count > 0) capture->samples.insert(capture->samples.end(), wav, wav + count);
    return 0;
}

// Under the engine's mutex.
void startEngine(const std::optional<std::string> &dataFolder) {
    Engine &state = engine();
    if (state.started && state.dataFolder == dataFolder) return;
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, dataFolder ? dataFolder->c_str() : nullptr, 0);
    // The call returns the sample rate in hertz, or a negative value when it fails.
    if (rate <= 0) throw Error("espeak-ng could not start.");
    espeak_SetSynthCallback(collectSamples);
    state.started = true;
    state.dataFolder = dataFolder;
    state.sampleRate = rate;
}

std::string lowerCase(std::string text) {
    // Taken as unsigned char, since std::tolower is undefined for negative values, which bytes of
    // UTF-8 text can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Under the engine's mutex.
void selectVoice(const VoiceChoice &choice) {
    if (!choice.identifier.empty()) {
        // By name, espeak-ng also finds a voice by its file identifier (by file it wants a full path).
        if (espeak_SetVoiceByName(choice.identifier.c_str()) != EE_OK)
            throw Error("espeak-ng has no voice \"" + choice.identifier + "\".");
        return;
    }
    const std::string language = lowerCase(choice.language.empty() ? "en" : choice.language);
    espeak_VOICE spec{};
    // Points into the local string, which must live until the voice has been set.
    spec.languages = language.c_str();
    if (espeak_SetVoiceByProperties(&spec) != EE_OK)
        throw Error("espeak-ng has no voice for the language \"" + choice.language + "\".");
}

std::vector<Voice> readVoices() {
    std::vector<Voice> voices;
    // The list belongs to espeak-ng and ends with a null pointer, so the names are copied out
    // while the lock is held.
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (; list != nullptr && *list != nullptr; ++list) {
        const espeak_VOICE &voice = **list;
        // The language list is pairs of a priority byte and a name; the first is the main one.
        const bool hasLanguage = voice.languages != nullptr && voice.languages[0] != '\0';
        // For the bytes 5, "en-us", 0 the + 1 skips the priority, and the string ends at the zero
        // before any further pair.
        voices.push_back({voice.name ? voice.name : "", hasLanguage ? std::string(voice.languages + 1) : "",
                          voice.identifier ? voice.identifier : ""});
    }
    return voices;
}

}  // namespace

// The worker is the last member, so the queue, the lock and the flags exist before its thread
// reads them.
Synthesizer::Synthesizer(std::optional<std::string> dataFolder)
    : _dataFolder(std::move(dataFolder)), _worker([this] { runJobs(); }) {}

Synthesizer::~Synthesizer() {
    // Cancelling before stopping makes the worker run through the waiting syntheses quickly. It
    // leaves once the queue is empty, so each future still gets finished.
    cancelAll();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

template <typename T>
QFuture<T> Synthesizer::submit(bool cancellable,
                               std::function<T(const std::function<bool()> &cancelled)> work) {
    // Shared because std::function needs a copyable callable, and a QPromise can only be moved.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    {
        std::lock_guard lock(_mutex);
        // Numbered and queued under one lock, so queue order is sequence order and cancelAll()
        // falls cleanly between two jobs.
        const std::uint64_t sequence = _nextSequence++;
        auto run = [this, promise, sequence, cancellable, work = std::move(work)](bool cancelled) {
            try {
                if (cancellable && cancelled) throw Cancelled();
                const std::function<bool()> isCancelled = [this, sequence] {
                    return sequence < _cancelledBefore.load(std::memory_order_acquire);
                };
                promise->addResult(work(isCancelled));
            } catch (...) {
                // The exception travels in the future; if it escaped here it would end the worker
                // thread and with it the program.
                promise->setException(std::current_exception());
            }
            promise->finish();
        };
        _jobs.push_back({sequence, std::move(run)});
    }
    _wake.notify_all();
    return future;
}

QFuture<std::vector<Voice>> Synthesizer::listVoices() {
    return submit<std::vector<Voice>>(false, [this](const std::function<bool()> &) {
        std::lock_guard lock(engine().mutex);
        startEngine(_dataFolder);
        return readVoices();
    });
}

QFuture<Pcm> Synthesizer::synthesize(std::string text, VoiceChoice voice) {
    return submit<Pcm>(true, [this, text = std::move(text),
                              voice = std::move(voice)](const std::function<bool()> &cancelled) {
        Engine &state = engine();
        std::lock_guard lock(state.mutex);
        startEngine(_dataFolder);
        selectVoice(voice);
        Capture capture{{}, cancelled};
        state.capture = &capture;
        // The size counts the terminating zero. In synchronous mode the call returns after the
        // last callback, so the capture is complete by then.
        const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, nullptr);
        // Cleared before the capture goes out of scope, so the engine keeps no pointer to a dead
        // object.
        state.capture = nullptr;
        // Asked before the result is judged, so an aborted synthesis ends as Cancelled and not as
        // an engine error.
        if (cancelled()) throw Cancelled();
        if (result != EE_OK) throw Error("espeak-ng could not synthesise the text.");
        return Pcm{state.sampleRate, std::move(capture.samples)};
    });
}

void Synthesizer::cancelAll() {
    std::lock_guard lock(_mutex);
    // With jobs 1 to 3 submitted the next number is 4, so 1, 2 and 3 fall below the limit while
    // job 4 will run.
    _cancelledBefore.store(_nextSequence, std::memory_order_release);
}

void Synthesizer::runJobs() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping, and nothing left to finish
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Released while the job runs, so that other threads can submit and cancel meanwhile.
        lock.unlock();
        job.run(job.sequence < _cancelledBefore.load(std::memory_order_acquire));
        lock.lock();
    }
}

}  // namespace zt::speech

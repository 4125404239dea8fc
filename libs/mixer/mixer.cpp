/*
 * Renders voices into stereo blocks on the audio thread while the control side steers them by
 * message. A play call books a slot in _slots and pushes a Command. render() drains those
 * commands, adds the scheduled starts that are due, sums the active voices, applies the global
 * volume and then the limiter, and moves _frame on. When a booked voice ends, endVoice() raises
 * its _ended flag, and reapEndedVoices() later frees the slot and whatever memory the voice kept
 * alive. Audio-side state is touched by the control side only while no output runs: start()
 * prepares it before opening the device, and stop() clears it after closing.
 */
#include "mixer/mixer.h"

#include "mixer/audio_stream.h"
#include "mixer/denormals.h"
#include "mixer/error.h"

#include <algorithm>

namespace zt::mixer {
namespace {

// Separate arrays (restrict), so that the compiler vectorises the loop.
void addScaled(float *__restrict target, const float *__restrict source, std::int64_t count,
               float gain) noexcept {
    // The count is in samples, not frames, so a stereo caller passes twice its frame count.
    for (std::int64_t k = 0; k < count; ++k) target[k] += source[k] * gain;
}

// Whether a start made after `cancels` cancels came before the cancel that
// made the count `floor` (the counts wrap).
bool cancelledBy(std::uint32_t cancels, std::uint32_t floor) noexcept {
    // The signed difference keeps the order right across the wrap: cancels = 0xFFFFFFFF against
    // floor = 0 gives -1, so that start is dropped, while equal counts give 0 and the start is
    // kept.
    return static_cast<std::int32_t>(cancels - floor) < 0;
}

// Stereo frames whose gain falls by `step` per frame from `gain`.
void addRamped(float *__restrict target, const float *__restrict source, std::int64_t frames, float gain,
               float step) noexcept {
    for (std::int64_t i = 0; i < frames; ++i) {
        // The gain is worked out from the index rather than by repeated subtraction, so rounding
        // errors do not add up over a long block.
        const float g = gain - step * static_cast<float>(i);
        target[2 * i] += source[2 * i] * g;
        target[2 * i + 1] += source[2 * i + 1] * g;
    }
}

}  // namespace

Mixer::Mixer(const async::Clock &clock, MixerLimits limits)
    : _clock(clock),
      _slots(static_cast<std::size_t>(limits.maxVoices)),
      _commands(static_cast<std::size_t>(limits.commandCapacity)),
      _scheduled(static_cast<std::size_t>(limits.scheduledCapacity)),
      _ended(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(limits.maxVoices))),
      _voices(static_cast<std::size_t>(limits.maxVoices + limits.scheduledVoices)) {
    // Reserving for every voice up front lets activate() push from the audio thread without
    // allocating.
    _active.reserve(_voices.size());
    _freeScheduledSlots.reserve(static_cast<std::size_t>(limits.scheduledVoices));
    // Pushed from the highest slot down, so the lowest is taken first. With 256 control voices and
    // 64 scheduled ones the list runs from 319 to 256, and back() yields 256.
    for (auto slot = _voices.size(); slot-- > _slots.size();)
        _freeScheduledSlots.push_back(static_cast<std::uint32_t>(slot));
    // startScheduled() takes this capacity as its limit, so the vector never has to grow on the
    // audio thread.
    _waiting.reserve(_scheduled.capacity());
}

Mixer::~Mixer() {
    // The output calls render() on this object, so it must be closed before the members go.
    stop();
}

void Mixer::start(std::unique_ptr<Output> output, const StreamFormat &format) {
    if (isRunning()) throw Error("The audio mixer is already running.");
    if (format.channels != 2) throw Error("The audio mixer plays stereo only.");
    if (format.sampleRate <= 0 || format.blockFrames <= 0) throw Error("Invalid audio stream format.");
    _format = format;
    // From here to the scheduled floor, state that render() reads is set up before the output is
    // opened, because callbacks may arrive before start() has returned.
    _blockClock = BlockClock(format.sampleRate);
    _limiter.reset();
    _limiterOn = false;
    // Taking the current volume as already applied keeps the first block from ramping up or down
    // from the previous session's value.
    _appliedGlobalVolume = _globalVolume.load();
    _frame = 0;
    _renderedFrames.store(0, std::memory_order_release);
    // _session itself moves on only once the output has started, so a failed start leaves it as it
    // was. The audio thread gets the coming number now, to tell this session's scheduled starts
    // from older ones.
    _renderSession = _session + 1;
    // Cancels made while the mixer was stopped sent no command. Reading their count here makes
    // them take effect all the same.
    _scheduledFloor = _scheduledCancels.load(std::memory_order_acquire);
    output->open(*this, format);
    try {
        output->start();
    } catch (...) {
        output->close();
        throw;
    }
    ++_session;
    _output = std::move(output);
}

void Mixer::stop() noexcept {
    if (!_output) return;
    // Closing comes first: everything below frees or resets things that render() reads.
    _output->close();
    _output.reset();
    // No audio thread runs now: the control side may reset its state too.
    _commands.clear();
    // Generations are kept, so a handle from before the stop does not match a voice booked later
    // in the same slot.
    for (auto &slot : _slots) {
        slot.state = Slot::State::Free;
        slot.stream.reset();
    }
    for (auto &voice : _voices) voice.active = false;
    _active.clear();
    // The scheduling thread may still be adding starts: its queue is left to
    // the next start, whose audio thread drops them as an earlier session's.
    _waiting.clear();
    _freeScheduledSlots.clear();
    for (auto slot = _voices.size(); slot-- > _slots.size();)
        _freeScheduledSlots.push_back(static_cast<std::uint32_t>(slot));
    _sources.clear();
    _releasedSources.clear();
    _limiterActive = false;
}

void Mixer::switchOutput(std::unique_ptr<Output> output) {
    requireRunning();
    output->open(*this, _format);
    _output->close();
    // The new device's callbacks keep no time with the old one's: anchor the
    // block clock afresh, or a gap shorter than a dropout would be taken for
    // jitter and put the next voices late by the length of the switch.
    _blockClock.reset();
    // The new output is stored before it is started, so if start() throws, isRunning() stays true
    // and stop() can still close the device.
    _output = std::move(output);
    _output->start();
}

void Mixer::requireRunning() const {
    if (!isRunning()) throw Error("The audio mixer is not running.");
}

void Mixer::send(const Command &command) {
    if (!_commands.push(command)) throw Error("The audio command queue is full.");
}

SourceHandle Mixer::addSource(SampleBuffer buffer) {
    requireRunning();
    // Each buffer has its own heap allocation, so the raw pointers held by commands and voices
    // stay valid when _sources grows.
    _sources.push_back(std::make_unique<const SampleBuffer>(std::move(buffer)));
    return {_session, static_cast<std::uint32_t>(_sources.size() - 1)};
}

void Mixer::releaseSource(SourceHandle source) noexcept {
    // A released entry stays in the vector as null, so later sources never take over its index and
    // an old handle to it is recognised here.
    if (source.session != _session || source.index >= _sources.size() || !_sources[source.index]) return;
    // The samples move to the released list under their old index, which is what playing slots are
    // matched against. If no slot uses them, the reap that follows frees them at once.
    _releasedSources.emplace_back(source.index, std::move(_sources[source.index]));
    reapEndedVoices();
}

Mixer::Command Mixer::playCommand(SourceHandle source, float volume, VoiceHandle &voice) {
    requireRunning();
    if (source.session != _session || source.index >= _sources.size() || !_sources[source.index])
        throw Error("Unknown audio source.");
    Command command = bookVoice(volume, voice);
    command.buffer = _sources[source.index].get();
    return command;
}

Mixer::Command Mixer::bookVoice(float volume, VoiceHandle &voice) {
    requireRunning();
    // Reaping first makes slots available whose voices ended since the last call.
    reapEndedVoices();
    const auto count = _slots.size();
    // The search goes round from the slot after the last one booked and gives up once it has
    // looked at every slot.
    std::size_t index = _nextSlot;
    for (std::size_t tried = 0; _slots[index].state != Slot::State::Free; index = (index + 1) % count)
        if (++tried == count) throw Error("No free voice: every voice is in use.");
    _nextSlot = (index + 1) % count;

    Slot &slot = _slots[index];
    // Voices and slots begin with generation 0, so the wrap skips it and no booked voice ever
    // carries it.
    if (++slot.generation == 0) slot.generation = 1;
    voice = VoiceHandle::of(static_cast<std::uint32_t>(index), slot.generation);
    // Clears what the slot's previous voice left behind; otherwise the next reap would free the
    // slot under the new voice. Relaxed is enough, since the audio thread learns of the new voice
    // only through the queue.
    _ended[index].store(false, std::memory_order_relaxed);
    Command command = voiceCommand(Command::Kind::Play, voice);
    command.volume = volume;
    return command;
}

void Mixer::sendPlay(const Command &command, VoiceHandle voice, std::uint32_t source) {
    // Sent before the slot is marked: if the queue is full and send() throws, the slot is still
    // Free and nothing has to be undone.
    send(command);
    Slot &slot = _slots[voice.slot()];
    slot.state = Slot::State::Playing;
    slot.source = source;
}

VoiceHandle Mixer::play(SourceHandle source, float volume, bool paused) {
    VoiceHandle voice;
    Command command = playCommand(source, volume, voice);
    command.flag = paused;
    sendPlay(command, voice, source.index);
    return voice;
}

VoiceHandle Mixer::playStream(std::shared_ptr<AudioStream> stream, float volume, bool paused) {
    VoiceHandle voice;
    Command command = bookVoice(volume, voice);
    command.stream = stream.get();
    command.flag = paused;
    sendPlay(command, voice, kStreamed);
    // The command carries only a raw pointer. The parameter keeps the stream alive until this
    // move, and the slot does from then on until the voice has ended.
    _slots[voice.slot()].stream = std::move(stream);
    return voice;
}

VoiceHandle Mixer::playAt(SourceHandle source, float volume, std::int64_t frame) {
    VoiceHandle voice;
    Command command = playCommand(source, volume, voice);
    command.framed = true;
    command.frame = frame;
    sendPlay(command, voice, source.index);
    return voice;
}

Mixer::Slot *Mixer::liveSlot(VoiceHandle voice) {
    if (voice.value == 0 || voice.slot() >= _slots.size()) return nullptr;
    Slot &slot = _slots[voice.slot()];
    // The generation tells this voice from a later one in the same slot. A Stopping slot counts as
    // not live, so further requests for that voice are ignored.
    return slot.state == Slot::State::Playing && slot.generation == voice.generation() ? &slot : nullptr;
}

Mixer::Command Mixer::voiceCommand(Command::Kind kind, VoiceHandle voice) const {
    Command command;
    command.kind = kind;
    command.slot = voice.slot();
    command.generation = voice.generation();
    command.time = _clock.now().count();
    return command;
}

void Mixer::setPaused(VoiceHandle voice, bool paused) {
    requireRunning();
    if (liveSlot(voice) == nullptr) return;
    Command command = voiceCommand(Command::Kind::SetPaused, voice);
    command.flag = paused;
    send(command);
}

void Mixer::resumeAt(VoiceHandle voice, std::int64_t frame) {
    requireRunning();
    if (liveSlot(voice) == nullptr) return;
    Command command = voiceCommand(Command::Kind::SetPaused, voice);
    command.framed = true;
    command.frame = frame;
    send(command);
}

void Mixer::seek(VoiceHandle voice, std::chrono::microseconds position) {
    requireRunning();
    if (liveSlot(voice) == nullptr) return;
    Command command = voiceCommand(Command::Kind::Seek, voice);
    // Microseconds become frames, rounded down: 500,000 at 44,100 Hz gives 22,050.
    command.frame = std::max<std::int64_t>(0, position.count()) * _format.sampleRate / 1'000'000;
    send(command);
}

void Mixer::stopVoice(VoiceHandle voice, std::chrono::microseconds fade) {
    requireRunning();
    Slot *slot = liveSlot(voice);
    if (slot == nullptr) return;
    Command command = voiceCommand(Command::Kind::Stop, voice);
    // A fade shorter than one frame rounds to 0 and acts as an immediate stop: 20 microseconds at
    // 44,100 Hz is 0.88 of a frame.
    command.frame = std::max<std::int64_t>(0, fade.count()) * _format.sampleRate / 1'000'000;
    send(command);
    // The slot is not free yet, because the audio thread may go on reading the voice through the
    // fade. Only its _ended flag releases the slot.
    slot->state = Slot::State::Stopping;
}

std::vector<VoiceHandle> Mixer::voicesOf(SourceHandle source) {
    requireRunning();
    reapEndedVoices();
    std::vector<VoiceHandle> voices;
    if (source.session != _session) return voices;
    for (std::size_t index = 0; index < _slots.size(); ++index) {
        const Slot &slot = _slots[index];
        if (slot.state == Slot::State::Playing && slot.source == source.index)
            voices.push_back(VoiceHandle::of(static_cast<std::uint32_t>(index), slot.generation));
    }
    return voices;
}

bool Mixer::isVoiceActive(VoiceHandle voice) {
    reapEndedVoices();
    return liveSlot(voice) != nullptr;
}

void Mixer::reapEndedVoices() noexcept {
    for (std::size_t index = 0; index < _slots.size(); ++index) {
        // The acquire pairs with the release in endVoice(): once the flag is seen, the audio
        // thread has finished with the voice, so its stream can be let go here.
        if (_slots[index].state != Slot::State::Free && _ended[index].load(std::memory_order_acquire)) {
            _slots[index].state = Slot::State::Free;
            _slots[index].stream.reset();
        }
    }
    freeReleasedSources();
}

void Mixer::freeReleasedSources() noexcept {
    // A slot that is not free may still be read by the audio thread (a stop
    // command in flight counts too), so its source's samples must stay.
    std::erase_if(_releasedSources, [this](const auto &released) {
        return std::ranges::none_of(_slots, [&](const Slot &slot) {
            return slot.state != Slot::State::Free && slot.source == released.first;
        });
    });
}

ScheduledSource Mixer::scheduledSource(SourceHandle source) const {
    requireRunning();
    if (source.session != _session || source.index >= _sources.size() || !_sources[source.index])
        throw Error("Unknown audio source.");
    // The session and the pointer are copied out here so that startAt() needs neither _session nor
    // _sources, which belong to the control thread.
    return {source.session, _sources[source.index].get()};
}

bool Mixer::startAt(const ScheduledSource &source, float volume, std::int64_t frame) noexcept {
    // The start records how many cancels had been made by now. The audio thread compares that with
    // its floor, so the order of start and cancel holds although they travel through different
    // queues.
    return _scheduled.push({.buffer = source._buffer,
                            .session = source._session,
                            .cancels = _scheduledCancels.load(std::memory_order_acquire),
                            .volume = volume,
                            .frame = frame});
}

void Mixer::cancelScheduledStarts(bool silenceStarted) {
    // The count rises before the command is sent, so starts that already see the new number
    // survive the cancel even if they reach the audio thread ahead of it.
    const std::uint32_t cancels = _scheduledCancels.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (!isRunning()) return;  // the next start drops what came before
    Command command;
    command.kind = Command::Kind::CancelScheduled;
    command.flag = silenceStarted;
    command.generation = cancels;
    send(command);
}

void Mixer::setGlobalVolume(float volume) noexcept {
    _globalVolume.store(volume, std::memory_order_relaxed);
}

void Mixer::activateLimiter() {
    // Sent first, so a full queue throws before the control side's own record changes.
    // setLimiterSettings() keeps the same order.
    sendLimiter(true, _limiterSettings);
    _limiterActive = true;
}

void Mixer::setLimiterSettings(const LimiterSettings &settings) {
    sendLimiter(_limiterActive, settings);
    _limiterSettings = settings;
}

void Mixer::sendLimiter(bool on, const LimiterSettings &settings) {
    requireRunning();
    Command command;
    command.kind = Command::Kind::Limiter;
    command.flag = on;
    command.limiter = settings;
    send(command);
}

float Mixer::takePeakLoad() noexcept {
    // Reading and clearing in one step keeps a peak stored in between from being lost.
    return _peakLoad.exchange(0.0f, std::memory_order_relaxed);
}

// ---- Audio thread ----

void Mixer::render(float *out, std::int64_t frames, const BlockInfo &block) noexcept {
    const auto began = std::chrono::steady_clock::now();
    ScopedFlushDenormals flushDenormals;
    if (block.underflow) _underflows.fetch_add(1, std::memory_order_relaxed);
    // The clock is anchored before the commands are applied, because immediate starts are placed
    // through it. Commands in turn come before the scheduled starts, so that a cancel raises the
    // floor before new starts are checked.
    _blockClock.beginBlock(_frame, block.callbackTime);
    Command command;
    while (_commands.pop(command)) apply(command);
    startScheduled(frames);

    std::fill_n(out, frames * 2, 0.0f);
    mixVoices(out, frames);
    applyGlobalVolume(out, frames);
    // The limiter runs after the global volume, so it works on the levels that actually leave the
    // mixer.
    if (_limiterOn) _limiter.process(out, frames);
    _frame += frames;
    _renderedFrames.store(_frame, std::memory_order_release);

    const std::chrono::duration<float> took = std::chrono::steady_clock::now() - began;
    // Time taken over the block's duration: 2 ms for 480 frames at 48,000 Hz, which last 10 ms,
    // gives 0.2. Above 1 the block took longer to render than it lasts.
    const float load = took.count() * static_cast<float>(_format.sampleRate) / static_cast<float>(frames);
    if (load > _peakLoad.load(std::memory_order_relaxed)) _peakLoad.store(load, std::memory_order_relaxed);
}

std::int64_t Mixer::onTime(std::int64_t frame) noexcept {
    // A frame inside the current block is still on time; only one before the block's first frame
    // is moved up to it and counted.
    if (frame >= _frame) return frame;
    _lateStarts.fetch_add(1, std::memory_order_relaxed);
    return _frame;
}

std::int64_t Mixer::startFrameOf(const Command &command) noexcept {
    if (command.framed) return onTime(command.frame);
    return _blockClock.frameAt(std::chrono::microseconds(command.time)) + latencyFrames();
}

void Mixer::activate(std::uint32_t slot, const SampleBuffer *buffer, AudioStream *stream, float volume,
                     std::int64_t startFrame) noexcept {
    Voice &voice = _voices[slot];
    voice.samples = buffer != nullptr ? buffer->samples.data() : nullptr;
    voice.frames = buffer != nullptr ? buffer->frames() : 0;
    voice.position = 0;
    voice.stream = buffer != nullptr ? nullptr : stream;
    voice.missed = 0;
    voice.startFrame = startFrame;
    voice.volume = volume;
    voice.fadeFrames = 0;
    voice.fadeLeft = 0;
    voice.paused = false;
    voice.active = true;
    voice.activeIndex = static_cast<std::uint32_t>(_active.size());
    _active.push_back(slot);  // never grows past the reserved slot count
}

void Mixer::apply(const Command &command) noexcept {
    Voice &voice = _voices[command.slot];
    // A voice may end by itself while a command for it is on its way, and the slot may even hold a
    // new voice by then. Such a command must have no effect.
    const bool current = voice.active && voice.generation == command.generation;
    switch (command.kind) {
        case Command::Kind::Play:
            activate(command.slot, command.buffer, command.stream, command.volume, startFrameOf(command));
            voice.generation = command.generation;
            voice.paused = command.flag;
            break;
        case Command::Kind::SetPaused:
            if (!current) break;
            if (!command.flag && voice.paused)
                voice.startFrame = std::max(voice.startFrame, startFrameOf(command));
            voice.paused = command.flag;
            break;
        case Command::Kind::Seek:
            // A position past the end is accepted; mixSamples() then adds nothing and reports the
            // voice as drained.
            if (current && voice.stream == nullptr) voice.position = command.frame;
            break;
        case Command::Kind::Stop:
            if (!current) break;
            // Silent until now: nothing to fade.
            if (command.frame > 0 && !voice.paused && voice.startFrame <= _frame) {
                if (voice.fadeLeft == 0) voice.fadeFrames = voice.fadeLeft = command.frame;
                break;
            }
            endVoice(voice.activeIndex);
            break;
        case Command::Kind::Limiter:
            _limiter.configure(command.limiter, _format.sampleRate);
            // Only the change from off to on clears the limiter's state, so new settings while it
            // is on leave that state alone.
            if (command.flag && !_limiterOn) _limiter.reset();
            _limiterOn = command.flag;
            break;
        case Command::Kind::CancelScheduled:
            cancelScheduled(command.generation, command.flag);
            break;
    }
}

void Mixer::cancelScheduled(std::uint32_t cancels, bool silenceStarted) noexcept {
    _scheduledFloor = cancels;
    std::erase_if(_waiting,
                  [cancels](const ScheduledStart &start) { return cancelledBy(start.cancels, cancels); });
    if (!silenceStarted) return;
    // Backwards for the same reason as in mixVoices(): endVoice() fills the gap with the last
    // entry, which has already been looked at.
    for (std::size_t i = _active.size(); i-- > 0;)
        if (isScheduledSlot(_active[i])) endVoice(i);
}

void Mixer::startScheduled(std::int64_t frames) noexcept {
    ScheduledStart start;
    // Only as many as can wait: the rest stay queued for a later block.
    while (_waiting.size() < _waiting.capacity() && _scheduled.pop(start)) {
        if (start.session == _renderSession && !cancelledBy(start.cancels, _scheduledFloor))
            _waiting.push_back(start);
    }
    // The predicate also does the starting: returning true removes the entry because its voice is
    // now active. A due start that finds no free voice stays, and onTime() counts it as late when
    // it begins in a later block.
    std::erase_if(_waiting, [&](const ScheduledStart &due) {
        if (due.frame >= _frame + frames) return false;
        if (_freeScheduledSlots.empty()) return false;  // waits for a voice to end
        const std::uint32_t slot = _freeScheduledSlots.back();
        _freeScheduledSlots.pop_back();
        activate(slot, due.buffer, nullptr, due.volume, onTime(due.frame));
        return true;
    });
}

void Mixer::endVoice(std::size_t activeIndex) noexcept {
    const std::uint32_t slot = _active[activeIndex];
    _voices[slot].active = false;
    if (isScheduledSlot(slot))
        _freeScheduledSlots.push_back(slot);  // never grows past its reserved capacity
    else
        _ended[slot].store(true, std::memory_order_release);
    // The last entry takes the freed place, so removal costs the same for any number of voices.
    // Ending index 0 of [4, 7, 9] leaves [9, 7], and voice 9 must then record index 0.
    const std::uint32_t moved = _active.back();
    _active[activeIndex] = moved;
    _voices[moved].activeIndex = static_cast<std::uint32_t>(activeIndex);
    _active.pop_back();
}

void Mixer::mixVoices(float *out, std::int64_t frames) noexcept {
    // Backwards, so that ending a voice (which moves the last one into its
    // place) never skips one.
    for (std::size_t i = _active.size(); i-- > 0;) {
        Voice &voice = _voices[_active[i]];
        if (voice.paused) continue;
        // Silent frames before the voice begins. With _frame at 1024 and 512 frames to render, a
        // start at 1100 gives an offset of 76 and leaves 436 frames. A start in the past gives 0.
        const std::int64_t offset = std::max<std::int64_t>(0, voice.startFrame - _frame);
        if (offset >= frames) continue;
        std::int64_t wanted = frames - offset;
        // A fading voice gets no more than its remaining fade, so addVoice() never takes fadeLeft
        // below zero.
        if (voice.fadeLeft > 0) wanted = std::min(wanted, voice.fadeLeft);
        const bool drained = voice.stream != nullptr ? mixStream(voice, out + 2 * offset, wanted)
                                                     : mixSamples(voice, out + 2 * offset, wanted);
        // fadeFrames stays set after the fade has run out, which tells a finished fade from a
        // voice that never had one.
        if (drained || (voice.fadeFrames > 0 && voice.fadeLeft == 0)) endVoice(i);
    }
}

void Mixer::addVoice(Voice &voice, float *out, const float *samples, std::int64_t frames) noexcept {
    if (voice.fadeLeft == 0) {
        addScaled(out, samples, 2 * frames, voice.volume);
        return;
    }
    const float step = voice.volume / static_cast<float>(voice.fadeFrames);
    // The gain follows from the frames left, so a fade carries on smoothly across blocks. Volume 1
    // over 4 frames gives 1, 0.75, 0.5, 0.25; split after two, the second part begins at 0.25 * 2
    // = 0.5.
    addRamped(out, samples, frames, step * static_cast<float>(voice.fadeLeft), step);
    voice.fadeLeft -= frames;
}

bool Mixer::mixSamples(Voice &voice, float *out, std::int64_t frames) noexcept {
    // The lower bound covers a seek past the end, where the frames remaining are negative.
    const std::int64_t count = std::max<std::int64_t>(0, std::min(frames, voice.frames - voice.position));
    addVoice(voice, out, voice.samples + 2 * voice.position, count);
    voice.position += count;
    return voice.position >= voice.frames;
}

bool Mixer::mixStream(Voice &voice, float *out, std::int64_t frames) noexcept {
    AudioStream &stream = *voice.stream;
    // Read first: once the end is marked, every frame of the file is in the ring.
    const bool finished = stream.finished();
    // Frames that were due during an earlier gap are thrown away before anything plays. If 200 of
    // 512 frames were there, 312 are missed, and the next block drops 312 first to be back in
    // time.
    if (voice.missed > 0) {
        const std::int64_t skipped = std::min(voice.missed, stream.available());
        stream.consume(skipped);
        voice.missed -= skipped;
    }
    std::int64_t played = 0;
    // peek() may hand out fewer frames than asked for, so it is repeated until the block is full
    // or nothing is left. While frames remain to be skipped, nothing may play.
    while (played < frames && voice.missed == 0) {
        std::int64_t count = 0;
        const float *samples = stream.peek(frames - played, count);
        if (count == 0) break;
        addVoice(voice, out + 2 * played, samples, count);
        stream.consume(count);
        played += count;
    }
    if (played == frames) return false;
    // The stream had ended before the reads above, so running short means it is used up and not
    // that the reader is behind.
    if (finished) return true;
    _readerLate.fetch_add(1, std::memory_order_relaxed);
    voice.missed += frames - played;
    return false;
}

void Mixer::applyGlobalVolume(float *out, std::int64_t frames) noexcept {
    const float target = _globalVolume.load(std::memory_order_relaxed);
    const float from = _appliedGlobalVolume;
    _appliedGlobalVolume = target;
    if (from == target) {
        if (target == 1.0f) return;
        for (std::int64_t k = 0; k < 2 * frames; ++k) out[k] *= target;
        return;
    }
    // A jump in volume would click: ramp across the block.
    const float step = (target - from) / static_cast<float>(frames);
    for (std::int64_t i = 0; i < frames; ++i) {
        // Counting from i + 1 makes the last frame land on the target: from 1 to 0.5 over 4 frames
        // gives 0.875, 0.75, 0.625, 0.5. The next block can then go on at a constant gain.
        const float gain = from + step * static_cast<float>(i + 1);
        out[2 * i] *= gain;
        out[2 * i + 1] *= gain;
    }
}

}  // namespace zt::mixer

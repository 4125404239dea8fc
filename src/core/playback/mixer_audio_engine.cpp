/*
 * Plays clicks, cues, speech and linked files through one shared mixer client. Initialize claims
 * the audio session, starts the mixer and loads click samples and cue tones, whose source handles
 * later calls look up. Clicks go out through a fixed snapshot for the timing thread; files are
 * streamed as paused voices, which are then resumed at once or on a frame. Every streamed voice is
 * listed in _streamedVoices, while the prepared and started maps only give some of them a name by
 * handle. Members can change during any co_await, so lookups are made after it or work on copies.
 */
#include "core/playback/mixer_audio_engine.h"

#include "async/clock.h"
#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "core/playback/audio_cue_tone_library.h"
#include "core/playback/click_sound_set_assets.h"
#include "log/logger.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <algorithm>
#include <array>
#include <cctype>

namespace zentrik {
namespace {

using std::chrono::microseconds;

// Long enough that a sound cut anywhere ends without a click, short enough to
// be gone before the next downbeat.
constexpr microseconds stopFade(20'000);

// Built at first use. The language runs this initialisation once, even when the timing thread and
// the UI thread get here together.
const zt::log::Logger &logger() {
    static const zt::log::Logger instance("MixerAudioEngine");
    return instance;
}

double clampVolume(double volume) {
    return std::clamp(volume, 0.0, 1.0);
}

microseconds notNegative(microseconds offset) {
    return std::max(offset, microseconds(0));
}

std::string setNotLoaded(ClickSoundSet soundSet) {
    return "Click sound set " + enumText(soundSet) + " is not loaded.";
}

// "en_US", "EN-us" and "en-US" are one locale.
std::string normalizedLocale(std::string locale) {
    std::ranges::replace(locale, '_', '-');
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // outside ASCII can have.
    std::ranges::transform(locale, locale.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return locale;
}

// The first voice whose locale reads en-US, however written.
std::optional<TextToSpeechVoice> americanEnglishVoice(const std::vector<TextToSpeechVoice> &voices) {
    // Passed through the same normalisation as the voices, so both sides compare as "en-us".
    const std::string wanted = normalizedLocale("en-US");
    for (const auto &voice : voices)
        if (normalizedLocale(voice.locale()) == wanted) return voice;
    return std::nullopt;
}

// The clicks of one sound set, fixed when made, so that the timing thread
// reads nothing the UI thread changes.
class MixerScheduledClicks final : public ScheduledClicks {
public:
    // As default-constructed, a click has no source and starts nothing; scheduledClicks relies on
    // this when the mixer does not run.
    struct Click {
        std::optional<zt::mixer::ScheduledSource> source;
        double gain = 0.0;
    };
    using Clicks = std::array<Click, 4>;  // by ClickSoundVariant

    // Shares ownership of the client, so clicks still held by the timing thread keep it alive
    // after the engine is gone.
    MixerScheduledClicks(std::shared_ptr<MixerClient> client, Clicks clicks)
        : _client(std::move(client)), _clicks(clicks) {}

    void playClick(AccentLevel accent, std::int64_t frame) override {
        // Mute is filtered here because clickSoundVariantFor throws on it.
        if (accent != AccentLevel::mute) start(clickSoundVariantFor(accent), frame, "Failed to play click.");
    }
    void playSubdivisionClick(std::int64_t frame) override {
        start(ClickSoundVariant::subdivision, frame, "Failed to play subdivision click.");
    }
    void cancelPending() override { _client->cancelScheduledStarts(false); }

private:
    void start(ClickSoundVariant variant, std::int64_t frame, const char *failureMessage) {
        const Click &click = _clicks[static_cast<std::size_t>(variant)];
        // A silent click is not handed to the mixer at all, so it takes no place in the scheduling
        // queue.
        if (!click.source || click.gain == 0.0) return;
        if (!_client->startAt(*click.source, click.gain, frame))
            logger().warning(failureMessage, "The audio scheduling queue is full.");
    }

    std::shared_ptr<MixerClient> _client;
    const Clicks _clicks;
};

}  // namespace

// Callers must sort out mute first: it has no sample and ends in the throw.
ClickSoundVariant clickSoundVariantFor(AccentLevel accent) {
    switch (accent) {
        case AccentLevel::high:
            return ClickSoundVariant::accentHigh;
        case AccentLevel::normal:
            return ClickSoundVariant::normal;
        case AccentLevel::low:
            return ClickSoundVariant::accentLow;
        case AccentLevel::mute:
            break;
    }
    throw StateError("Muted accents should not be played.");
}

MixerAudioEngine::MixerAudioEngine(std::shared_ptr<MixerClient> client,
                                   std::shared_ptr<AudioPlaybackSession> session,
                                   std::unique_ptr<TextToSpeechClient> textToSpeech)
    : _client(std::move(client)), _textToSpeech(std::move(textToSpeech)), _session(std::move(session)) {}

MixerAudioEngine::~MixerAudioEngine() = default;

bool MixerAudioEngine::isInitialized() const {
    return _client->isInitialized();
}

QCoro::Task<void> MixerAudioEngine::initialize() {
    // With the mixer already running, only the volume and the limiter are applied again; session
    // and sounds are left alone.
    if (_client->isInitialized()) {
        _client->setGlobalVolume(_masterVolume);
        _client->setLimiter(kAudioLimiterSettings);
        co_return;
    }
    // One step after the other, nothing caught: what a failed start did stays.
    co_await _session->configureForPlayback();
    // The session is configured and active before the mixer starts. An exception in any step
    // leaves the later ones undone and reaches the caller.
    co_await _session->activate();
    co_await _client->init();
    _client->setGlobalVolume(_masterVolume);
    _client->setLimiter(kAudioLimiterSettings);
    // Has to follow init: loadClickSoundSet returns without loading while the mixer is not
    // initialized.
    for (const auto soundSet : enumValues<ClickSoundSet>()) co_await loadClickSoundSet(soundSet);
    co_await _loadCueSources();
}

QCoro::Task<void> MixerAudioEngine::_loadCueSources() {
    for (const auto type : enumValues<AudioCueType>()) {
        const auto spec = AudioCueToneLibrary::specFor(type);
        // Voice and customFile have no tone. A type already in the map is skipped, so a repeated
        // call loads nothing twice.
        if (!spec || _cueSources.contains(type)) continue;
        const auto source =
            co_await _client->loadBytes(spec->sourceName, AudioCueToneLibrary::buildWaveFile(*spec));
        _cueSources.insert_or_assign(type, source);
    }
}

// Null when the set is not loaded. The pointer leads into _clickSources, so do not keep it across
// a co_await, during which a load or a dispose may change the container.
const MixerAudioEngine::ClickSources *MixerAudioEngine::_findClickSources(ClickSoundSet soundSet) const {
    const auto found =
        std::ranges::find(_clickSources, soundSet, &std::pair<ClickSoundSet, ClickSources>::first);
    return found == _clickSources.end() ? nullptr : &found->second;
}

QCoro::Task<void> MixerAudioEngine::loadClickSoundSet(ClickSoundSet soundSet) {
    // Returns quietly when the mixer does not run or the set is already there, so callers may ask
    // for a set again.
    if (!_client->isInitialized() || _findClickSources(soundSet)) co_return;
    const auto assets = ClickSoundSetAssets::forSoundSet(soundSet);
    ClickSources sources;
    for (const auto variant : enumValues<ClickSoundVariant>()) {
        const auto source = co_await _client->loadAsset(assets.pathFor(variant));
        sources.insert_or_assign(variant, source);
    }
    // Stored only whole, and once even when two loads of the set overlapped.
    if (!_findClickSources(soundSet)) _clickSources.emplace_back(soundSet, std::move(sources));
}

void MixerAudioEngine::selectClickSoundSet(ClickSoundSet soundSet) {
    // Ignored before the mixer runs: the earlier selection stays in force, so select after
    // initialize.
    if (!_client->isInitialized()) return;
    if (!_findClickSources(soundSet)) throw StateError(setNotLoaded(soundSet));
    _currentSoundSet = soundSet;
}

void MixerAudioEngine::setMasterVolume(double volume) {
    // Remembered even when the mixer does not run; initialize applies it then.
    _masterVolume = clampVolume(volume);
    if (_client->isInitialized()) _client->setGlobalVolume(_masterVolume);
}

void MixerAudioEngine::setClickChannelVolume(ClickSoundVariant variant, double volume) {
    // Only stored here. Clicks handed out earlier keep their gains, so a change is heard once
    // scheduledClicks has been called again.
    _clickVolumes = _clickVolumes.copyWithVolume(variant, clampVolume(volume));
}

std::shared_ptr<ScheduledClicks> MixerAudioEngine::scheduledClicks() {
    MixerScheduledClicks::Clicks clicks;
    if (_client->isInitialized()) {
        const ClickSources *sources = _findClickSources(_currentSoundSet);
        if (!sources) throw StateError(setNotLoaded(_currentSoundSet));
        // Copies the handles and gains as they are now; each variant's enum value is its index in
        // the array.
        for (const auto &[variant, source] : *sources)
            clicks[static_cast<std::size_t>(variant)] = {_client->scheduledSource(source),
                                                         _clickVolumes.volumeFor(variant)};
    }
    return std::make_shared<MixerScheduledClicks>(_client, clicks);
}

QCoro::Task<zt::mixer::VoiceHandle> MixerAudioEngine::_start(zt::mixer::SourceHandle source, double volume,
                                                             std::optional<std::int64_t> atFrame) {
    if (atFrame) co_return co_await _client->playAt(source, volume, *atFrame);
    co_return co_await _client->play(source, volume, false);
}

QCoro::Task<void> MixerAudioEngine::playCue(AudioCue cue, std::optional<std::int64_t> atFrame) {
    if (!_client->isInitialized()) co_return;
    // Percent to linear gain: 40 gives 0.4, and 150 is held at 1.0.
    const double volume = clampVolume(static_cast<double>(cue.volumePercent()) / 100.0);
    switch (cue.type()) {
        case AudioCueType::voice: {
            const auto &text = cue.voiceText();
            if (!text || isBlank(*text))
                throw InvalidArgumentError(text ? ErrorValue(*text) : ErrorValue::null(), "cue.voiceText",
                                           "voice cues require non-empty text");
            // The cue's volume does not apply to speech.
            co_await speakCue(*text, cue.voiceIdentifier());
            co_return;
        }
        case AudioCueType::customFile: {
            const auto &path = cue.customFilePath();
            if (!path || path->empty())
                throw InvalidArgumentError(path ? ErrorValue(*path) : ErrorValue::null(),
                                           "cue.customFilePath", "custom file cues require a file path");
            co_await _playFile(*path, microseconds(0), volume, atFrame);
            co_return;
        }
        default:
            break;
    }
    // Only the tone types get this far. Their sources come from _loadCueSources, so a tone is
    // missing when that did not get through.
    const auto tone = _cueSources.find(cue.type());
    if (tone == _cueSources.end()) throw StateError("Cue tone " + enumText(cue.type()) + " is not loaded.");
    co_await _start(tone->second, volume, atFrame);
}

QCoro::Task<void> MixerAudioEngine::speakCue(std::string text, std::optional<std::string> voiceIdentifier) {
    // Throws where playCue returns quietly, so a direct caller learns that nothing was spoken.
    if (!_client->isInitialized()) throw StateError("Audio engine is not initialized.");
    if (isBlank(text))
        throw InvalidArgumentError(ErrorValue(text), "text", "Voice cue text must not be empty.");
    co_await _ensureTextToSpeechReady();
    const ResolvedVoiceSelection selection = co_await _resolveVoiceSelection(std::move(voiceIdentifier));
    // The language is set even when no voice was found, so the speech service still has something
    // to choose by. The voice follows and may refine it.
    co_await _textToSpeech->setLanguage(selection.language);
    if (selection.voice) co_await _textToSpeech->setVoice(*selection.voice);
    co_await _textToSpeech->speak(std::move(text));
}

QCoro::Task<void> MixerAudioEngine::_ensureTextToSpeechReady() {
    // The flag is set only after success, so a failed attempt is made again at the next call.
    if (_textToSpeechReady) co_return;
    std::exception_ptr failure;
    try {
        co_await _textToSpeech->awaitSpeakCompletion(true);
        _textToSpeechReady = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    logger().severe("Text-to-speech initialization failed.", errorText(failure));
    throw StateError("Text-to-speech is not available on this device: " + errorText(failure));
}

QCoro::Task<MixerAudioEngine::ResolvedVoiceSelection> MixerAudioEngine::_resolveVoiceSelection(
    std::optional<std::string> identifier) {
    // Keyed by the identifier as requested. No identifier and an empty one are separate keys,
    // though both resolve to the American English voice.
    if (const auto cached = _voiceSelections.find(identifier); cached != _voiceSelections.end())
        co_return ResolvedVoiceSelection(cached->second);
    const auto voices = co_await _loadAvailableVoices();
    std::optional<TextToSpeechVoice> requested;
    if (identifier && !identifier->empty()) {
        // An identifier that matches no voice is not an error; it falls through to the American
        // English voice below.
        const auto found = std::ranges::find(voices, identifier, &TextToSpeechVoice::identifier);
        if (found != voices.end()) requested = *found;
    }
    if (!requested) requested = americanEnglishVoice(voices);
    // Without that voice either, the selection is the language "en-US" alone and speakCue skips
    // setVoice.
    const ResolvedVoiceSelection selection{requested ? requested->locale() : "en-US", requested};
    // Fallbacks are cached too, so an identifier that was not found stays on its fallback until
    // dispose clears the map.
    _voiceSelections.insert_or_assign(identifier, selection);
    co_return selection;
}

// QCoro moves from an lvalue that is co_returned: members are returned as copies.
QCoro::Task<std::vector<TextToSpeechVoice>> MixerAudioEngine::_loadAvailableVoices() {
    // Asked for once and kept until dispose; an empty list counts as loaded as well.
    if (!_availableVoices) _availableVoices = co_await _textToSpeech->getVoices();
    co_return std::vector<TextToSpeechVoice>(*_availableVoices);
}

QCoro::Task<std::vector<TextToSpeechVoice>> MixerAudioEngine::getAvailableVoices() {
    if (!_client->isInitialized()) co_return std::vector<TextToSpeechVoice>{};
    co_await _ensureTextToSpeechReady();
    const auto voices = co_await _loadAvailableVoices();
    std::vector<TextToSpeechVoice> withIdentifier;
    std::ranges::copy_if(voices, std::back_inserter(withIdentifier),
                         [](const TextToSpeechVoice &voice) { return voice.identifier().has_value(); });
    co_return withIdentifier;
}

QCoro::Task<MixerAudioEngine::OpenFile> MixerAudioEngine::_openFile(std::string filePath) {
    const auto isPath = [&](const auto &entry) { return entry.first == filePath; };
    // _openFiles runs from least to most recently used: with a, b, c open, a request for a leaves
    // b, c, a.
    if (const auto open = std::ranges::find_if(_openFiles, isPath); open != _openFiles.end()) {
        // The most recently used goes last.
        std::rotate(open, open + 1, _openFiles.end());
        co_return OpenFile(_openFiles.back().second);
    }
    // Another call is opening this path: wait for its result instead of opening the file twice.
    // The shared pointer is copied because the entry may be erased during the wait.
    if (const auto pending = _pendingOpens.find(filePath); pending != _pendingOpens.end()) {
        const auto opening = pending->second;
        co_return co_await *opening;
    }
    // A promise that every later request for the path waits on.
    QPromise<OpenFile> promise;
    const auto opening = std::make_shared<QFuture<OpenFile>>(promise.future());
    promise.start();
    // Registered before the co_await below, so that a request arriving meanwhile finds it.
    _pendingOpens.insert_or_assign(filePath, opening);
    OpenFile file;
    std::exception_ptr failure;
    try {
        file = co_await _client->openFile(filePath);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only this open's entry: a dispose meanwhile may have cleared it and a new open taken its place.
    if (const auto entry = _pendingOpens.find(filePath);
        entry != _pendingOpens.end() && entry->second == opening)
        _pendingOpens.erase(entry);
    // Both the waiting requests and this caller get the exception. Nothing is cached, so the next
    // request tries the file again.
    if (failure) {
        promise.setException(failure);
        promise.finish();
        std::rethrow_exception(failure);
    }
    // Keeps one entry per path, even if another open of the same path finished first.
    std::erase_if(_openFiles, isPath);
    _openFiles.emplace_back(filePath, file);
    // One file was added, so dropping the first entry, the least recently used, is enough to
    // return to the limit.
    if (_openFiles.size() > kOpenFiles) _openFiles.erase(_openFiles.begin());
    promise.addResult(file);
    promise.finish();
    co_return file;
}

// The voice comes back paused: callers start it with setPause or resumeAt, or keep it as prepared.
QCoro::Task<zt::mixer::VoiceHandle> MixerAudioEngine::_streamFile(std::string filePath,
                                                                  microseconds startOffset, double volume) {
    const OpenFile file = co_await _openFile(std::move(filePath));
    const auto voice = co_await _client->playStream(file, notNegative(startOffset), clampVolume(volume));
    // Handles of voices that have ended are dropped at each new stream, so the list does not grow
    // with every file played.
    std::erase_if(_streamedVoices,
                  [this](const zt::mixer::VoiceHandle each) { return !_client->isValidVoiceHandle(each); });
    _streamedVoices.push_back(voice);
    co_return voice;
}

// Reaches prepared and started tracks as well, since both were created by _streamFile. The caller
// clears their maps.
void MixerAudioEngine::_stopStreamedVoices(microseconds fade) {
    for (const auto voice : _streamedVoices) _client->stopVoice(voice, fade);
    _streamedVoices.clear();
}

QCoro::Task<void> MixerAudioEngine::preloadLinkedAudio(std::string filePath) {
    // The file stays in _openFiles, so a later play of the path skips the open unless newer files
    // have pushed it out.
    if (_client->isInitialized()) co_await _openFile(std::move(filePath));
}

QCoro::Task<void> MixerAudioEngine::playLinkedAudio(std::string filePath, microseconds startOffset,
                                                    double volume) {
    co_await _playFile(std::move(filePath), startOffset, volume, std::nullopt);
}

QCoro::Task<void> MixerAudioEngine::_playFile(std::string filePath, microseconds startOffset, double volume,
                                              std::optional<std::int64_t> atFrame) {
    if (!_client->isInitialized()) co_return;
    const auto voice = co_await _streamFile(std::move(filePath), startOffset, volume);
    // The frame is applied only after the file has been opened and positioned, so callers need to
    // allow time for that.
    if (atFrame)
        _client->resumeAt(voice, *atFrame);
    else
        _client->setPause(voice, false);
}

QCoro::Task<PreparedLinkedAudioHandle> MixerAudioEngine::prepareLinkedAudioPlayback(std::string filePath,
                                                                                    microseconds startOffset,
                                                                                    double volume) {
    if (!_client->isInitialized()) throw StateError("Audio engine is not initialized.");
    // Built before filePath is moved from in the next step.
    std::string id = "linked-audio::" + filePath;
    const auto voice = co_await _streamFile(std::move(filePath), startOffset, volume);
    // Looked up after the co_await because the map may have changed during it. An earlier voice of
    // this path is stopped only now, so a failed open leaves it prepared.
    if (const auto earlier = _preparedPlaybacks.find(id); earlier != _preparedPlaybacks.end()) {
        _client->stopVoice(earlier->second, microseconds(0));
        _preparedPlaybacks.erase(earlier);
    }
    _preparedPlaybacks.insert_or_assign(id, voice);
    co_return PreparedLinkedAudioHandle(std::move(id));
}

QCoro::Task<void> MixerAudioEngine::playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                            std::optional<std::int64_t> atFrame) {
    const auto prepared = _preparedPlaybacks.find(handle.id());
    if (prepared == _preparedPlaybacks.end())
        throw StateError("Prepared linked audio handle " + handle.id() + " was not found.");
    // Copied out first, since erasing invalidates the iterator.
    const auto voice = prepared->second;
    // A handle starts once: playing it again throws until the path has been prepared anew.
    _preparedPlaybacks.erase(prepared);
    if (atFrame)
        _client->resumeAt(voice, *atFrame);
    else
        _client->setPause(voice, false);
    // Replaces the entry of an earlier start of the same path. That older voice can still be
    // stopped through _streamedVoices.
    _startedPlaybacks.insert_or_assign(handle.id(), voice);
    co_return;
}

bool MixerAudioEngine::isPreparedLinkedAudioPlaying(const PreparedLinkedAudioHandle &handle) {
    const auto started = _startedPlaybacks.find(handle.id());
    if (started == _startedPlaybacks.end()) return false;
    if (_client->isInitialized() && _client->isValidVoiceHandle(started->second)) return true;
    // Forgets a track that has ended, so later queries for the handle return at the first check.
    _startedPlaybacks.erase(started);
    return false;
}

QCoro::Task<void> MixerAudioEngine::releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) {
    const auto prepared = _preparedPlaybacks.find(handle.id());
    // An unknown handle is accepted here, unlike in playPreparedLinkedAudio. A track already
    // started has left this map, so releasing its handle does not stop it.
    if (prepared == _preparedPlaybacks.end()) co_return;
    const auto voice = prepared->second;
    _preparedPlaybacks.erase(prepared);
    if (_client->isInitialized()) _client->stopVoice(voice, microseconds(0));
}

QCoro::Task<void> MixerAudioEngine::stop() {
    if (!_client->isInitialized()) co_return;
    // Copies: the maps may change while a stop is awaited.
    const auto clickSources = _clickSources;
    const auto cueSources = _cueSources;
    _client->cancelScheduledStarts(true);  // the clicks the click engine placed ahead
    _stopStreamedVoices(microseconds(0));
    // The voices behind both maps were stopped just above; clearing makes old handles unknown.
    _preparedPlaybacks.clear();
    _startedPlaybacks.clear();
    for (const auto &[soundSet, sources] : clickSources) {
        // The lookup finds every variant because loadClickSoundSet stores a set only when all its
        // samples are loaded.
        for (const auto variant : enumValues<ClickSoundVariant>())
            co_await _client->stopSourceVoices(sources.at(variant));
    }
    for (const auto &[type, source] : cueSources) co_await _client->stopSourceVoices(source);
    co_await _textToSpeech->stop();
}

QCoro::Task<void> MixerAudioEngine::stopLinkedAudioAndCues() {
    if (!_client->isInitialized()) co_return;
    const auto cueSources = _cueSources;
    // Prepared handles end here too, so a track meant for the next playback has to be prepared
    // after this call.
    _preparedPlaybacks.clear();
    _startedPlaybacks.clear();
    _stopStreamedVoices(stopFade);
    for (const auto &[type, source] : cueSources) co_await _client->fadeOutSourceVoices(source, stopFade);
    co_await _textToSpeech->stop();
}

QCoro::Task<void> MixerAudioEngine::dispose() {
    // Speech is stopped while the mixer may still be running, before its sources and voices go.
    co_await _textToSpeech->stop();
    if (_client->isInitialized()) {
        // These handles belong to the running mixer. Left in place, they would make the next
        // initialize skip loading and use stale handles. Master volume, click gains and the
        // selected set are kept for that start.
        _clickSources.clear();
        _cueSources.clear();
        _openFiles.clear();
        _pendingOpens.clear();
        _streamedVoices.clear();
        _preparedPlaybacks.clear();
        _startedPlaybacks.clear();
        _voiceSelections.clear();
        _availableVoices.reset();
        _textToSpeechReady = false;
        _client->deinit();  // frees every loaded sound
    }
    _session->setInterruptionHandler(nullptr);
    co_await _session->activate();
}

}  // namespace zentrik

/*
 * Holds one linked audio record with its view state and ties them to waveform loading, offset
 * edits and a preview on the audio engine. A record with a new file starts preloading and waveform
 * loading as two separate coroutines, and both repair the path first. Offset edits are clamped,
 * shown in the state and then sent out as a changed record. The coroutines copy _state afresh
 * after an await, because it may have changed meanwhile, and use a QPointer to learn whether the
 * editor still exists.
 */
#include "features/linked_audio/linked_audio_editor.h"

#include "async/guarded.h"
#include "async/unawaited.h"
#include "core/domain/whole_milliseconds.h"
#include "core/errors.h"
#include "features/linked_audio/linked_audio_offset.h"
#include "log/logger.h"

#include <QPointer>

#include <chrono>

namespace zentrik {

namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("_InlineLinkedAudioEditorState");
    return instance;
}

LinkedAudioFile withOffset(const LinkedAudioFile &record, std::int64_t offsetMillis) {
    auto fields = record.fields();
    fields.offsetMillis = offsetMillis;
    return LinkedAudioFile(std::move(fields));
}

QString decimal(std::int64_t value) {
    return QString::number(value);
}

}  // namespace

LinkedAudioEditor::LinkedAudioEditor(LinkedAudioPathRepairService &pathRepair,
                                     LinkedAudioClipLoader &clipLoader, IAudioEngine &engine,
                                     SongVolumePercent songVolumePercent, QObject *parent)
    : QObject(parent),
      _pathRepair(pathRepair),
      _clipLoader(clipLoader),
      _engine(engine),
      _songVolumePercent(std::move(songVolumePercent)) {
    _previewReset.setSingleShot(true);
    // Fires when the previewed audio should have reached its end; it updates the state but sends
    // no stop to the engine.
    connect(&_previewReset, &QTimer::timeout, this, zt::async::guarded([this] {
        auto state = _state;
        state.previewing = false;
        replaceState(std::move(state));
    }));
}

LinkedAudioEditor::~LinkedAudioEditor() {
    _previewReset.stop();
    // Ends a preview that is still marked as running. The stop is left unawaited because a
    // destructor cannot suspend.
    if (_state.previewing) zt::async::unawaited(_engine.stop());
}

void LinkedAudioEditor::replaceState(LinkedAudioEditorState state) {
    _state = std::move(state);
    emit stateChanged();
}

// _record is set before the signal, so a listener that hands the same record straight back to
// showRecord finds an unchanged path and starts no reload.
void LinkedAudioEditor::report(LinkedAudioFile record) {
    _record = record;
    emit recordChanged(record);
}

// Until a waveform is loaded the length is unknown, and the offset helpers receive nullopt.
std::optional<std::int64_t> LinkedAudioEditor::waveformDuration() const {
    if (!_state.waveform) return std::nullopt;
    return _state.waveform->durationMillis();
}

void LinkedAudioEditor::showRecord(LinkedAudioFile record) {
    // Compared before _record is overwritten below; the first record counts as another file.
    const bool otherFile = !_record || _record->filePath() != record.filePath();
    _record = record;
    // Replaced only when the text differs, so a record coming back with the same offset emits no
    // stateChanged.
    if (_state.offsetText != decimal(record.offsetMillis())) {
        auto state = _state;
        state.offsetText = decimal(record.offsetMillis());
        replaceState(std::move(state));
    }
    if (!otherFile) return;
    zt::async::unawaited(preload(record));
    zt::async::unawaited(loadWaveform(record));
}

// May report a record with the new path, so _record can have changed once this has been awaited.
// The result is returned even when the editor is gone, which is why callers test a pointer of
// their own.
QCoro::Task<LinkedAudioFile> LinkedAudioEditor::repairPath(LinkedAudioFile record) {
    QPointer<LinkedAudioEditor> self(this);
    auto repair = _pathRepair.repairIfNeeded(record);
    LinkedAudioFile repaired = co_await std::move(repair);
    if (self && repaired.filePath() != record.filePath()) report(repaired);
    co_return LinkedAudioFile(repaired);
}

QCoro::Task<void> LinkedAudioEditor::preload(LinkedAudioFile record) {
    QPointer<LinkedAudioEditor> self(this);
    try {
        auto repair = repairPath(record);
        const LinkedAudioFile repaired = co_await std::move(repair);
        if (!self) co_return;
        if (!_engine.isInitialized()) {
            auto start = _engine.initialize();
            co_await std::move(start);
        }
        auto load = _engine.preloadLinkedAudio(repaired.filePath());
        co_await std::move(load);
    } catch (const std::exception &error) {
        // A failed preload is logged and leaves the state as it was.
        logger().warning("Failed to preload linked audio for song editor.", zentrik::errorText(error));
    }
}

QCoro::Task<void> LinkedAudioEditor::loadWaveform(LinkedAudioFile record) {
    QPointer<LinkedAudioEditor> self(this);
    // Declared outside the try block so that the handler can tell whether the failing file is
    // still the one shown.
    std::string path;
    try {
        auto repair = repairPath(record);
        const LinkedAudioFile repaired = co_await std::move(repair);
        if (!self) co_return;
        path = repaired.filePath();
        // The same path with a waveform in hand needs no second load. After a failed load there is
        // no waveform, so the same path is tried again.
        if (path == _waveformPath && _state.waveform) co_return;
        // Marks this load as the latest: a later load of another path overwrites it, and the
        // comparisons after the await then discard this one's result or error.
        _waveformPath = path;
        auto loading = _state;
        loading.loading = true;
        loading.error.reset();
        loading.fileMissing = false;
        // This also makes the length unknown again, so offsets entered during loading are clamped
        // without it.
        loading.waveform.reset();
        if (!_pathRepair.fileExists(path)) {
            // Gone from disk (a restore without its audio files): said as such, not as a load failure.
            loading.loading = false;
            loading.error = "File missing";
            loading.fileMissing = true;
            replaceState(std::move(loading));
            co_return;
        }
        replaceState(std::move(loading));

        auto load = _clipLoader.loadClip(repaired);
        const ExportAudioClip clip = co_await std::move(load);
        auto waveform = LinkedAudioWaveformData::fromClip(clip);
        // A result for a file that is no longer shown is dropped.
        if (!self || _waveformPath != path) co_return;
        auto loaded = _state;
        loaded.waveform = std::move(waveform);
        loaded.loading = false;
        const auto clamped =
            linked_audio_offset::clampOffset(_record->offsetMillis(), loaded.waveform->durationMillis());
        // The stored offset is fitted to the real length once that is known. If this changes it,
        // the state is replaced first and the corrected record reported afterwards.
        if (clamped != _record->offsetMillis()) {
            loaded.offsetText = decimal(clamped);
            replaceState(std::move(loaded));
            report(withOffset(*_record, clamped));
        } else {
            replaceState(std::move(loaded));
        }
    } catch (const std::exception &error) {
        logger().warning("Failed to load linked audio waveform.", zentrik::errorText(error));
        if (!self || _waveformPath != path) co_return;
        auto failed = _state;
        failed.error = "Could not load waveform.";
        failed.loading = false;
        replaceState(std::move(failed));
    }
}

void LinkedAudioEditor::setOffsetMilliseconds(qint64 millis) {
    if (!_record) return;
    const auto clamped = linked_audio_offset::clampOffset(millis, waveformDuration());
    auto state = _state;
    state.offsetText = decimal(clamped);
    replaceState(std::move(state));
    report(withOffset(*_record, clamped));
}

void LinkedAudioEditor::adjustOffset(qint64 step) {
    // Steps from the text on show, which typeOffset may have left different from the record's
    // offset.
    setOffsetMilliseconds(linked_audio_offset::steppedOffset(_state.offsetText, step, waveformDuration()));
}

void LinkedAudioEditor::typeOffset(const QString &text) {
    // When no value comes back, the text is kept as typed so that a half-entered number survives,
    // and the record keeps its last offset.
    if (const auto typed = linked_audio_offset::typedOffset(text, waveformDuration())) {
        setOffsetMilliseconds(*typed);
        return;
    }
    auto state = _state;
    state.offsetText = text;
    replaceState(std::move(state));
}

void LinkedAudioEditor::setPlayInLiveMode(bool playInLiveMode) {
    if (!_record) return;
    auto fields = _record->fields();
    fields.playInLiveMode = playInLiveMode;
    report(LinkedAudioFile(std::move(fields)));
}

QCoro::Task<void> LinkedAudioEditor::togglePreview() {
    // The timer and the flag are dealt with before the engine's stop is awaited, so a further call
    // during that wait takes the starting branch.
    if (_state.previewing) {
        _previewReset.stop();
        auto stopped = _state;
        stopped.previewing = false;
        replaceState(std::move(stopped));
        auto stop = _engine.stop();
        co_await std::move(stop);
        co_return;
    }
    if (!_record) co_return;
    QPointer<LinkedAudioEditor> self(this);
    try {
        auto repair = repairPath(*_record);
        const LinkedAudioFile repaired = co_await std::move(repair);
        if (!self) co_return;
        // The offset on show wins; the record's own is used when the text is not a whole number.
        const auto start =
            linked_audio_offset::wholeNumber(_state.offsetText).value_or(repaired.offsetMillis());
        // Divided as a double, so 75 percent becomes 0.75 and not 0.
        const double volume = static_cast<double>(_songVolumePercent()) / 100.0;
        // Whatever the engine is playing is stopped before the preview starts. The editor may be
        // destroyed during this wait, hence the second pointer test.
        auto stop = _engine.stop();
        co_await std::move(stop);
        if (!self) co_return;
        auto previewing = _state;
        // Set before playback is awaited, so that a second press while it starts already means
        // stop and the destructor knows there is something to end.
        previewing.previewing = true;
        replaceState(std::move(previewing));
        auto play =
            _engine.playLinkedAudio(repaired.filePath(), millisecondsToDurationClamped(start), volume);
        co_await std::move(play);
        if (self) schedulePreviewReset(start);
    } catch (const std::exception &error) {
        logger().warning("Failed to preview linked audio.", zentrik::errorText(error));
        if (!self) co_return;
        auto failed = _state;
        // The failure may come after the flag was set, so it is cleared before the error is
        // announced.
        failed.previewing = false;
        replaceState(std::move(failed));
        emit previewFailed(
            QString::fromStdString("Could not preview linked audio: " + zentrik::errorText(error)));
    }
}

void LinkedAudioEditor::togglePreviewFromQml() {
    zt::async::unawaited(togglePreview());
}

void LinkedAudioEditor::schedulePreviewReset(std::int64_t startMillis) {
    // A timer left from an earlier preview would otherwise end this one too soon.
    _previewReset.stop();
    // Without a waveform the length is unknown: the button stays on "Stop".
    if (!_state.waveform) return;
    // A 5,000 ms waveform started at 1,200 leaves 3,800 ms on the timer. A start at or past the
    // end leaves nothing to wait for, so the flag is cleared at once.
    const auto remaining = _state.waveform->durationMillis() - startMillis;
    if (remaining > 0) {
        _previewReset.start(std::chrono::milliseconds(remaining));
        return;
    }
    auto stopped = _state;
    stopped.previewing = false;
    replaceState(std::move(stopped));
}

}  // namespace zentrik

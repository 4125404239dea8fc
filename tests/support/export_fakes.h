#pragma once

// Fakes of the export's seams: song and setlist loaders over maps, click and
// linked-audio loaders that hand out marked clips and record their calls, and
// an ffmpeg client that plays a scripted run.
//
// They co_return copies made on the spot: QCoro 0.8 moves from an lvalue
// handed to co_return, which would empty the stored records.

#include "core/errors.h"
#include "core/export/click_sound_clip_loader.h"
#include "core/export/export_engine.h"
#include "core/export/ffmpeg_audio_export_client.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/export/resolved_export_project.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "support/fake_ffmpeg_on_path.h"
#include "support/log_capture.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <coroutine>
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

class FakeSongLoader final : public SongExportSourceLoader {
public:
    void add(const Song &song) { songs.insert_or_assign(song.id(), song); }

    QCoro::Task<Song> loadSong(std::string songId) override {
        loaded.push_back(songId);
        const auto song = songs.find(songId);
        if (song == songs.end()) throw StateError("Song not found: " + songId);
        co_return Song(song->second);
    }

    std::map<std::string, Song> songs;
    std::vector<std::string> loaded;
};

class FakeSetlistLoader final : public SetlistExportSourceLoader {
public:
    void add(const Setlist &setlist) { setlists.insert_or_assign(setlist.id(), setlist); }

    QCoro::Task<Setlist> loadSetlist(std::string setlistId) override {
        const auto setlist = setlists.find(setlistId);
        if (setlist == setlists.end()) throw StateError("Setlist not found: " + setlistId);
        co_return Setlist(setlist->second);
    }

    std::map<std::string, Setlist> setlists;
};

// The messages logged under `loggerName`, in order.
inline std::vector<std::string> messagesOf(const LogCapture &capture, const std::string &loggerName) {
    std::vector<std::string> messages;
    for (const auto &record : capture.records()) {
        if (record.loggerName == loggerName) messages.push_back(record.message);
    }
    return messages;
}

// A stereo clip of `frames` frames, every sample `value`.
inline ExportAudioClip constantClip(std::int64_t frames, float value, std::int64_t sampleRate = 44100,
                                    std::int64_t channels = 2) {
    return {std::vector<float>(static_cast<std::size_t>(frames * channels), value), sampleRate, channels};
}

// Two-frame stereo clips whose samples tell the variant apart: 0.1 for
// accentHigh, 0.2 accentLow, 0.3 normal, 0.4 subdivision.
class FakeClickLoader final : public ClickSoundClipLoader {
public:
    static float markOf(ClickSoundVariant variant) { return 0.1f * (static_cast<float>(variant) + 1.0f); }

    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet soundSet, ClickSoundVariant variant) const override {
        calls.emplace_back(soundSet, variant);
        co_return constantClip(2, markOf(variant), sampleRate);
    }

    std::int64_t sampleRate = 44100;
    mutable std::vector<std::pair<ClickSoundSet, ClickSoundVariant>> calls;
};

// The variant whose mark a click event's clip carries.
inline ClickSoundVariant variantOf(const ExportAudioEvent &event) {
    const float mark = event.clip().samples()[0];
    for (const auto variant : enumValues<ClickSoundVariant>()) {
        if (FakeClickLoader::markOf(variant) == mark) return variant;
    }
    throw std::logic_error("not a click clip");
}

class FakeLinkedLoader final : public LinkedAudioClipLoader {
public:
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override {
        loaded.push_back(file.filePath());
        co_return ExportAudioClip(clip);
    }

    ExportAudioClip clip = constantClip(44100 * 60, 0.05f);
    mutable std::vector<std::string> loaded;
};

// Resumes the awaiting coroutine (from the event loop) once the cancellation
// is cancelled.
struct UntilCancelled {
    ExportCancellation cancellation;
    // Shared, so that the awaiter can be copied.
    std::shared_ptr<ExportCancellation::Registration> registration{};

    bool await_ready() const { return cancellation.isCancelled(); }
    void await_suspend(std::coroutine_handle<> waiter) {
        registration = std::make_shared<ExportCancellation::Registration>(
            cancellation.onCancel([waiter] { QTimer::singleShot(0, [waiter] { waiter.resume(); }); }));
    }
    void await_resume() const {}
};

// Answers every backing track as it is.
class UnchangedPathRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override { co_return file; }
    bool fileExists(const std::string &) const override { return true; }
};

// Plays a scripted ffmpeg run: reports the given statistics, then (for a
// success) writes `outputBytes` to the command's last argument, and answers
// `result`. With `hangUntilCancelled` the run lasts until it is cancelled.
class FakeFfmpegClient final : public FfmpegAudioExportClient {
public:
    QCoro::Task<FfmpegTranscodeResult> execute(FfmpegCommand command, StatisticsCallback onStatistics,
                                               ExportCancellation cancellation) const override {
        commands.push_back(command.arguments());
        if (beforeRun) beforeRun(command.arguments());
        for (const auto processed : statistics) {
            if (onStatistics) onStatistics(processed);
        }
        if (hangUntilCancelled) {
            // A named awaiter: GCC 12 destroys an aggregate temporary of a
            // co_await expression twice.
            UntilCancelled untilCancelled{cancellation};
            co_await untilCancelled;
            co_return FfmpegTranscodeCancelled{};
        }
        if (std::holds_alternative<FfmpegTranscodeSuccess>(result) && outputBytes) {
            QFile output(QString::fromStdString(command.arguments().back()));
            if (output.open(QIODevice::WriteOnly)) output.write(*outputBytes);
        }
        co_return FfmpegTranscodeResult(result);
    }

    FfmpegTranscodeResult result = FfmpegTranscodeSuccess{};
    std::optional<QByteArray> outputBytes = QByteArray("ID3 fake mp3");
    std::vector<std::chrono::milliseconds> statistics;
    bool hangUntilCancelled = false;
    std::function<void(const std::vector<std::string> &arguments)> beforeRun;
    mutable std::vector<std::vector<std::string>> commands;
};

}  // namespace zentrik::testing

#include <QCoro/QCoroAsyncGenerator>
#include <QDir>
#include <QTemporaryDir>

namespace zentrik::testing {

// Little-endian bytes of an integer.
inline QByteArray littleEndian(std::uint64_t value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xff));
    return out;
}

// A PCM WAV file: RIFF header, "fmt " chunk, any chunks given, then "data".
inline QByteArray waveFile(int channels, int sampleRate, int bitsPerSample, const QByteArray &data,
                           const QByteArray &chunksBeforeData = {}) {
    QByteArray format =
        littleEndian(1, 2) + littleEndian(channels, 2) + littleEndian(sampleRate, 4) +
        littleEndian(static_cast<std::uint64_t>(sampleRate) * channels * bitsPerSample / 8, 4) +
        littleEndian(channels * bitsPerSample / 8, 2) + littleEndian(bitsPerSample, 2);
    QByteArray body = "WAVE" + QByteArray("fmt ") + littleEndian(16, 4) + format + chunksBeforeData + "data" +
                      littleEndian(static_cast<std::uint64_t>(data.size()), 4) + data;
    return "RIFF" + littleEndian(static_cast<std::uint64_t>(body.size()), 4) + body;
}

// 16-bit samples of a sine of `hertz` at a quarter of full scale, `channels`
// equal channels.
inline QByteArray sineSamples(double hertz, int sampleRate, int channels, std::int64_t frames) {
    QByteArray data;
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        const auto value =
            static_cast<std::int16_t>(8192 * std::sin(2 * 3.141592653589793 * hertz * frame / sampleRate));
        for (int channel = 0; channel < channels; ++channel)
            data += littleEndian(static_cast<std::uint16_t>(value), 2);
    }
    return data;
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("Could not write " + path.toStdString());
}

// Every value of a progress stream, then its failure if it failed.
struct DrainedStream {
    std::vector<double> values;
    std::exception_ptr error;
};

// Iterates the stream to its end; `onValue` sees each value as it arrives.
inline QCoro::Task<DrainedStream> drain(QCoro::AsyncGenerator<double> stream,
                                        std::function<void(double)> onValue = {}) {
    DrainedStream drained;
    try {
        QCORO_FOREACH(const double value, stream) {
            drained.values.push_back(value);
            if (onValue) onValue(value);
        }
    } catch (...) {
        drained.error = std::current_exception();
    }
    co_return drained;
}

// A fresh temporary directory for the test (TMPDIR points at it while the
// object lives), so that work folders left behind can be seen.
class ScratchTempDir {
public:
    ScratchTempDir() : _previous(qgetenv("TMPDIR")) {
        QDir(_root.path()).mkdir("tmp");
        qputenv("TMPDIR", path().toUtf8());
    }
    ~ScratchTempDir() {
        if (_previous.isEmpty()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", _previous);
        }
    }

    QString path() const { return _root.filePath("tmp"); }
    // A path beside the temporary directory, for files a test keeps apart.
    QString besidePath(const QString &name) const { return _root.filePath(name); }
    // Names of the entries of ours in it ("zentrik_…"), hidden ones included.
    QStringList entries() const {
        return QDir(path()).entryList({"zentrik_*", ".zentrik_*"},
                                      QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir _root;
    QByteArray _previous;
};

inline const std::string kVoiceWarning =
    "Voice cues cannot be exported – system TTS does not support audio capture.";
inline const std::string kManualWarning =
    "Manual wait steps are skipped during export – transitions will be shorter than live.";
inline const std::string kCustomFileWarning = "Custom file cues cannot be exported and will be skipped.";

inline SetlistItem setlistItem(std::string songId, std::vector<SetlistTransitionStep> steps = {},
                               bool enabled = true, bool playAttachedAudio = true) {
    return SetlistItem({.id = "item-" + songId,
                        .songId = songId,
                        .songTitle = songId,
                        .playbackEnabled = enabled,
                        .playAttachedAudio = playAttachedAudio,
                        .transitionSteps = std::move(steps)});
}

// The error's text of a stream's failure, or "" when it ended well.
inline std::string errorTextOf(const DrainedStream &drained) {
    return drained.error ? errorText(drained.error) : "";
}

// Cancels once a file (a fake ffmpeg's pid file) has been written, looking
// every 10 ms while the object lives.
class CancelWhenWritten {
public:
    CancelWhenWritten(QString path, ExportCancellation cancellation) {
        QObject::connect(&_poll, &QTimer::timeout, [path = std::move(path), cancellation] {
            if (QFileInfo(path).size() > 0) cancellation.cancel();
        });
        _poll.start(10);
    }

private:
    QTimer _poll;
};

// Whether the process whose id a pid file holds has ended.
inline bool hasEnded(const QString &pidFile) {
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const auto pid = file.readAll().trimmed().toInt();
    return pid > 0 && ::kill(pid, 0) == -1;
}

}  // namespace zentrik::testing

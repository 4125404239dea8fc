#include "export_bench_song.h"

#include "core/errors.h"
#include "core/playback/wave_file_encoder.h"

#include <QFile>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace zentrik::bench {

QCoro::Task<Setlist> OneSongLoader::loadSetlist(std::string id) {
    throw StateError("Setlist not found: " + id);
}

std::unique_ptr<ExportEngine> SongExportServices::createEngine() const {
    return CoreExportEngineFactory::create({.songLoader = loader,
                                            .setlistLoader = loader,
                                            .linkedLoader = linked,
                                            .clickLoader = clicks,
                                            .ffmpegClient = ffmpeg,
                                            .pathRepair = unchanged});
}

void writeBackingTrack(const QString &path) {
    const auto frames = static_cast<std::size_t>(kTrackSeconds * 44100);
    std::vector<float> samples(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / 44100.0;
        samples[2 * frame] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 220.0 * t));
        samples[2 * frame + 1] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 221.5 * t));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the backing track");
    file.write(WaveFileEncoder().encode(2, samples));
}

namespace {

AudioCue tone(AudioCueType type) {
    return AudioCue({.type = type, .volumePercent = 80});
}

}  // namespace

Song fiveMinuteSong(const std::optional<QString> &trackPath) {
    std::vector<SongBarBeatPattern> patterns;
    std::vector<SongEvent> events;
    const Subdivision subdivisions[] = {Subdivision::two, Subdivision::three, Subdivision::four};
    for (std::int64_t bar = 1; bar <= 166; ++bar) {
        const auto id = std::to_string(bar);
        if (bar % 3 == 0)
            patterns.emplace_back(SongBarBeatPattern::Fields{
                "p" + id, bar, {AccentLevel::high, AccentLevel::low}, subdivisions[bar / 3 % 3]});
        if (bar % 8 == 1)
            events.emplace_back(
                SongEvent::Fields{"e" + id, bar, "Part " + id,
                                  tone(bar % 16 == 1 ? AudioCueType::highPulse : AudioCueType::lowPulse), 1});
    }
    return Song(
        {.id = "song",
         .title = "Benchmark",
         .createdAt = DateTime{},
         .startBpm = 120,
         .beatsPerBar = 4,
         .beatUnit = 4,
         .countInBars = 2,
         .endBar = 166,
         .tempoChanges = {SongTempoChange({"t1", 41, 100, 3, 4}), SongTempoChange({"t2", 81, 140, 4, 4})},
         .loops = {},
         .songEvents = std::move(events),
         .beatPatterns = std::move(patterns),
         .linkedAudio = trackPath ? std::optional(LinkedAudioFile({.filePath = trackPath->toStdString(),
                                                                   .displayName = "track.wav",
                                                                   .offsetMillis = 0,
                                                                   .volumePercent = 70,
                                                                   .playInLiveMode = true}))
                                  : std::nullopt});
}

const ExportContentOptions kEverything({.includeClickTrack = true,
                                        .includeLinkedAudio = true,
                                        .includeAudioCues = true,
                                        .includeCountIn = true,
                                        .clickSoundSet = ClickSoundSet::drumKit,
                                        .metronomeVolumePercent = 80,
                                        .cueVolumePercent = 80});

}  // namespace zentrik::bench

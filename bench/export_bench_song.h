#pragma once

// The song the export benchmarks render: about 5 minutes with tempo changes,
// subdivisions and cue tones, optionally with a backing track generated here.

#include "core/domain/song.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/export/export_content_options.h"
#include "core/export/export_engine.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "platform/desktop/process_ffmpeg_audio_export_client.h"

#include <QString>

#include <memory>
#include <optional>

namespace zentrik::bench {

// The backing track's length.
inline constexpr double kTrackSeconds = 300.0;

// Backing tracks stay where they are.
class UnchangedPathRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override { co_return file; }
    bool fileExists(const std::string &) const override { return true; }
};

// Answers the one song; no setlist exists.
class OneSongLoader final : public SongExportSourceLoader, public SetlistExportSourceLoader {
public:
    explicit OneSongLoader(Song song) : _song(std::move(song)) {}
    QCoro::Task<Song> loadSong(std::string) override { co_return Song(_song); }
    QCoro::Task<Setlist> loadSetlist(std::string id) override;

private:
    Song _song;
};

// Two detuned sines in stereo at 44.1 kHz for kTrackSeconds, written as a
// 16-bit WAV file.
void writeBackingTrack(const QString &path);

// About 5 minutes: 40 bars of 4/4 at 120, 40 of 3/4 at 100, 86 of 4/4 at 140,
// with subdivisions on every third bar and a cue every eighth; the backing
// track at 70 % when a path is given.
Song fiveMinuteSong(const std::optional<QString> &trackPath);

// The real collaborators of an export of the one song: the click samples, the
// backing track decoded from its file, ffmpeg as a child process.
struct SongExportServices {
    explicit SongExportServices(Song song) : loader(std::move(song)) {}

    std::unique_ptr<ExportEngine> createEngine() const;

    mutable OneSongLoader loader;
    const AssetClickSoundClipLoader clicks;
    const DecodingLinkedAudioClipLoader linked;
    const ProcessFfmpegAudioExportClient ffmpeg;
    const UnchangedPathRepair unchanged;
};

// Click, backing track, cues and count-in.
extern const ExportContentOptions kEverything;

}  // namespace zentrik::bench

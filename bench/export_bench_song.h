#pragma once

// The song the export benchmarks render: about 5 minutes with tempo changes,
// subdivisions and cue tones, optionally with a backing track generated here.

#include "generated_audio.h"

#include "core/domain/setlist.h"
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
#include <string>
#include <vector>

namespace zentrik::bench {

// Backing tracks stay where they are.
class UnchangedPathRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override { co_return file; }
    bool fileExists(const std::string &) const override { return true; }
};

// Answers the songs by id, and the setlist when there is one.
class BenchSourceLoader final : public SongExportSourceLoader, public SetlistExportSourceLoader {
public:
    explicit BenchSourceLoader(std::vector<Song> songs, std::optional<Setlist> setlist = std::nullopt)
        : _songs(std::move(songs)), _setlist(std::move(setlist)) {}
    QCoro::Task<Song> loadSong(std::string id) override;
    QCoro::Task<Setlist> loadSetlist(std::string id) override;

private:
    std::vector<Song> _songs;
    std::optional<Setlist> _setlist;
};

// About 5 minutes: 40 bars of 4/4 at 120, 40 of 3/4 at 100, 86 of 4/4 at 140,
// with subdivisions on every third bar and a cue every eighth; the backing
// track at 70 % when a path is given. The song's id is `id`.
Song fiveMinuteSong(const std::optional<QString> &trackPath, const std::string &id = "song");

// The same tempo map as a klick tempo map file (bars, meter, tempo per line),
// count-in included.
extern const char *const kFiveMinuteKlickMap;

// A setlist "set" of the songs, in order, each after a two-bar count-in step.
Setlist setlistOf(const std::vector<Song> &songs);

// The real collaborators of an export of the one song: the click samples, the
// backing track decoded from its file, ffmpeg as a child process.
struct SongExportServices {
    explicit SongExportServices(Song song) : loader(std::vector{std::move(song)}) {}
    SongExportServices(std::vector<Song> songs, Setlist setlist)
        : loader(std::move(songs), std::move(setlist)) {}

    std::unique_ptr<ExportEngine> createEngine() const;

    mutable BenchSourceLoader loader;
    const AssetClickSoundClipLoader clicks;
    const DecodingLinkedAudioClipLoader linked;
    const ProcessFfmpegAudioExportClient ffmpeg;
    const UnchangedPathRepair unchanged;
};

// Click, backing track, cues and count-in.
extern const ExportContentOptions kEverything;

}  // namespace zentrik::bench

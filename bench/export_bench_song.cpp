/*
 * Supplies the fixed input of an export run and wires it into an export engine. The song, or a
 * setlist made from several songs, is built first and handed to the loader, which later answers
 * the engine's requests by id. Those ids tie the parts together: a setlist item names its song by
 * id, so the loader must hold a song under that same id. The song's tempo plan is written out a
 * second time as a text map, and the two must change together.
 */
#include "export_bench_song.h"

#include "core/errors.h"

#include <vector>

namespace zentrik::bench {

QCoro::Task<Song> BenchSourceLoader::loadSong(std::string id) {
    // The first match wins when ids repeat. It is answered as a copy, so the stored song stays for
    // the next export by the same engine.
    for (const auto &song : _songs)
        if (song.id() == id) co_return Song(song);
    // Thrown inside a coroutine, so the caller meets the error when it awaits the task, not at the
    // call.
    throw StateError("Song not found: " + id);
}

QCoro::Task<Setlist> BenchSourceLoader::loadSetlist(std::string id) {
    // Without a setlist every id fails here, which also keeps the dereference below valid.
    if (!_setlist || _setlist->id() != id) throw StateError("Setlist not found: " + id);
    co_return Setlist(*_setlist);
}

std::unique_ptr<ExportEngine> SongExportServices::createEngine() const {
    // One loader fills both source roles. It is mutable in the struct because its load methods are
    // not const while this method is.
    return CoreExportEngineFactory::create({.songLoader = loader,
                                            .setlistLoader = loader,
                                            .linkedLoader = linked,
                                            .clickLoader = clicks,
                                            .ffmpegClient = ffmpeg,
                                            .pathRepair = unchanged});
}

namespace {

AudioCue tone(AudioCueType type) {
    return AudioCue({.type = type, .volumePercent = 80});
}

}  // namespace

Song fiveMinuteSong(const std::optional<QString> &trackPath, const std::string &id) {
    std::vector<SongBarBeatPattern> patterns;
    std::vector<SongEvent> events;
    const Subdivision subdivisions[] = {Subdivision::two, Subdivision::three, Subdivision::four};
    for (std::int64_t bar = 1; bar <= 166; ++bar) {
        // Hides the song's id parameter inside the loop; the song built below uses the parameter
        // again.
        const auto id = std::to_string(bar);
        // The index cycles through the array: bar 3 gives three, bar 6 four, bar 9 wraps round to
        // two.
        if (bar % 3 == 0)
            patterns.emplace_back(SongBarBeatPattern::Fields{
                "p" + id, bar, {AccentLevel::high, AccentLevel::low}, subdivisions[bar / 3 % 3]});
        // Bars 1, 17, 33 get the high pulse, bars 9, 25, 41 the low one.
        if (bar % 8 == 1)
            events.emplace_back(
                SongEvent::Fields{"e" + id, bar, "Part " + id,
                                  tone(bar % 16 == 1 ? AudioCueType::highPulse : AudioCueType::lowPulse), 1});
    }
    // Bars 1-40 last 80 s, 41-80 72 s and 81-166 about 147 s; with the 4 s count-in that makes
    // roughly 303 s.
    return Song(
        {.id = id,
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

// The first line is the count-in. The others follow from the tempo changes at bars 41 and 81 and
// the end at bar 166: 40, 40 and 86 bars.
const char *const kFiveMinuteKlickMap =
    "2 4/4 120\n"
    "40 4/4 120\n"
    "40 3/4 100\n"
    "86 4/4 140\n";

Setlist setlistOf(const std::vector<Song> &songs) {
    std::vector<SetlistItem> items;
    // Item and step ids derive from the song's id, so a song listed twice would give duplicate
    // ids.
    for (const auto &song : songs)
        items.emplace_back(SetlistItem::Fields{
            .id = "item-" + song.id(),
            .songId = song.id(),
            .songTitle = song.title(),
            .playbackEnabled = true,
            .playAttachedAudio = true,
            .transitionSteps = {
                SetlistTransitionStep({"count-" + song.id(), SetlistTransitionStepType::countInBars, 2})}});
    return Setlist({.id = "set", .title = "Set", .createdAt = DateTime{}, .items = std::move(items)});
}

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this source.
const ExportContentOptions kEverything({.includeClickTrack = true,
                                        .includeLinkedAudio = true,
                                        .includeAudioCues = true,
                                        .includeCountIn = true,
                                        .clickSoundSet = ClickSoundSet::drumKit,
                                        .metronomeVolumePercent = 80,
                                        .cueVolumePercent = 80});

}  // namespace zentrik::bench

/*
 * Lays a form's values over a song and makes the records its dialogs add. Saving goes through
 * applyDetails, which builds the changed copy, and then to the repository. Rebuilding the beat map
 * is a separate call that gets nothing but the song id, so a caller must await the save first for
 * the rebuild to see the new values. The create methods share the id generator and leave the
 * repository alone.
 */
#include "features/songs/song_editor_controller.h"

#include "core/domain/whitespace.h"
#include "core/repositories/song_repository.h"

namespace zentrik {

Song SongEditorController::applyDetails(const Song &song, SongDetails details) {
    // An empty optional alone does not say "remove", so copyWith also gets this flag: details
    // without linked audio set it to true, and the stored file entry is dropped.
    const bool clearLinkedAudio = !details.linkedAudio.has_value();
    return song.copyWith({
        .title = std::string(trimWhitespace(details.title)),
        .startBpm = details.startBpm,
        .beatsPerBar = details.beatsPerBar,
        .beatUnit = details.beatUnit,
        .countInBars = details.countInBars,
        .endBar = details.endBar,
        .tempoChanges = std::move(details.tempoChanges),
        .loops = std::move(details.loops),
        .songEvents = std::move(details.songEvents),
        .beatPatterns = std::move(details.beatPatterns),
        .linkedAudio = std::move(details.linkedAudio),
        .clearLinkedAudio = clearLinkedAudio,
    });
}

// Song and details are taken by value, so they live in the coroutine's frame while the write is
// suspended. A repository error passes through to whoever awaits this.
QCoro::Task<void> SongEditorController::saveSongDetails(Song song, SongDetails details) {
    Song updated = applyDetails(song, std::move(details));
    co_await _songs.updateSong(std::move(updated));
}

QCoro::Task<void> SongEditorController::regenerateBeatmap(std::string songId) {
    co_await _songs.regenerateBeatmap(std::move(songId));
}

SongTempoChange SongEditorController::createTempoChange(std::int64_t barIndex, std::int64_t bpm,
                                                        std::int64_t beatsPerBar,
                                                        std::int64_t beatUnit) const {
    // Each call draws one id from the generator, so two changes with equal values remain separate
    // records.
    return SongTempoChange({_newId(), barIndex, bpm, beatsPerBar, beatUnit});
}

SongLoop SongEditorController::createLoop(std::int64_t startBar, std::int64_t endBar,
                                          std::int64_t repeatCount,
                                          std::vector<SongLoopAlternativeEnding> alternativeEndings) const {
    return SongLoop({_newId(), startBar, endBar, repeatCount, std::move(alternativeEndings)});
}

SongEvent SongEditorController::createSongEvent(std::int64_t barIndex, std::string_view label,
                                                std::optional<AudioCue> audioCue,
                                                std::int64_t audioCueBarsBefore) const {
    return SongEvent(
        {_newId(), barIndex, std::string(trimWhitespace(label)), std::move(audioCue), audioCueBarsBefore});
}

SongBarBeatPattern SongEditorController::createBeatPattern(std::int64_t barIndex,
                                                           std::vector<AccentLevel> accents,
                                                           Subdivision subdivision,
                                                           std::optional<std::int64_t> repeatPass) const {
    return SongBarBeatPattern({_newId(), barIndex, std::move(accents), subdivision, repeatPass});
}

}  // namespace zentrik

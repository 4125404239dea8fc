#pragma once

#include "core/domain/song.h"
#include "features/songs/record_ids.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

class SongRepository;

// The values the song editor form writes into a stored song.
struct SongDetails {
    std::string title;  // trimmed before it is stored
    std::int64_t startBpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    std::int64_t countInBars;
    std::int64_t endBar;
    std::vector<SongTempoChange> tempoChanges;
    std::vector<SongLoop> loops;
    std::vector<SongEvent> songEvents;
    std::vector<SongBarBeatPattern> beatPatterns;
    std::optional<LinkedAudioFile> linkedAudio;  // none removes the stored one
};

// The song editor's commands: writes the form's values into the stored song,
// rebuilds its beat map, and makes new records with fresh ids for the
// editor's dialogs. Holds no editing state and catches nothing.
class SongEditorController {
public:
    explicit SongEditorController(SongRepository &songs, RecordIdGenerator newId = newRandomRecordId)
        : _songs(songs), _newId(std::move(newId)) {}

    // The song's copy with the details (same id and creation time). Only a
    // stored song is written: StateError "Song not found: <id>" when it has
    // been deleted, so that an editor never brings it back.
    QCoro::Task<void> saveSongDetails(Song song, SongDetails details);
    // Rebuilds the stored beat map from the stored song.
    QCoro::Task<void> regenerateBeatmap(std::string songId);

    // New records with new ids; nothing is checked or clamped here.
    SongTempoChange createTempoChange(std::int64_t barIndex, std::int64_t bpm, std::int64_t beatsPerBar,
                                      std::int64_t beatUnit) const;
    SongLoop createLoop(std::int64_t startBar, std::int64_t endBar, std::int64_t repeatCount,
                        std::vector<SongLoopAlternativeEnding> alternativeEndings = {}) const;
    // The label is trimmed.
    SongEvent createSongEvent(std::int64_t barIndex, std::string_view label, std::optional<AudioCue> audioCue,
                              std::int64_t audioCueBarsBefore) const;
    SongBarBeatPattern createBeatPattern(std::int64_t barIndex, std::vector<AccentLevel> accents,
                                         Subdivision subdivision,
                                         std::optional<std::int64_t> repeatPass) const;

    // The song with the details applied, as saveSongDetails writes it.
    static Song applyDetails(const Song &song, SongDetails details);

private:
    SongRepository &_songs;
    RecordIdGenerator _newId;
};

}  // namespace zentrik

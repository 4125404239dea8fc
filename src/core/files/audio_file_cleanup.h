#pragma once

#include "core/domain/setlist.h"
#include "core/domain/song.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Deletes audio files that a saved change no longer uses: only those that no
// stored song (its linked audio, its event cues, the cues of its loops'
// alternative endings) and no stored setlist step names when the deletion
// runs, and only inside the linked-audio storage (the storage refuses every
// other path). Shared by every editor that replaces or removes files and by
// the deletion of songs and setlists. Holds references only. UI thread.
class AudioFileCleanup {
public:
    AudioFileCleanup(SongRepository &songs, SetlistRepository &setlists, LinkedAudioFileStorage &storage)
        : _songs(songs), _setlists(setlists), _storage(storage) {}

    // Each failure is logged at warning level under the logger with the
    // message and never raised; without the stored records nothing is known
    // to be unused, and every file stays.
    QCoro::Task<void> deleteUnused(std::vector<std::string> paths, std::string loggerName,
                                   std::string failureMessage);

private:
    QCoro::Task<std::vector<std::string>> storedPaths();

    SongRepository &_songs;
    SetlistRepository &_setlists;
    LinkedAudioFileStorage &_storage;
};

// The custom cue files of the song's events and of its loops' alternative
// endings' events, in that order.
std::vector<std::string> songCueFiles(const Song &song);
// Every audio file the song names: its linked audio, then its cue files.
std::vector<std::string> songAudioFiles(const Song &song);
// The custom cue file of the step, when it has one (a non-empty path).
std::optional<std::string> customCueFile(const SetlistTransitionStep &step);

}  // namespace zentrik

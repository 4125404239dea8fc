#pragma once

#include "core/domain/setlist.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"
#include "log/logger.h"

#include <QCoro/QCoroTask>

#include <string>
#include <vector>

namespace zentrik {

// Deletes cue files that a saved change no longer uses: only those that no
// stored setlist step and no stored song (event cues, ending cues, linked
// audio) still names, and only inside the linked-audio storage (the storage
// refuses every other path). Each failure is logged at warning level with the
// given message and never raised. UI thread.
class CueFileCleanup {
public:
    CueFileCleanup(SetlistRepository &setlists, SongRepository &songs, LinkedAudioFileStorage &storage,
                   const zt::log::Logger &logger)
        : _setlists(setlists), _songs(songs), _storage(storage), _logger(logger) {}

    QCoro::Task<void> deleteUnused(std::vector<std::string> paths, std::string failureMessage);

private:
    QCoro::Task<std::vector<std::string>> storedPaths();

    SetlistRepository &_setlists;
    SongRepository &_songs;
    LinkedAudioFileStorage &_storage;
    const zt::log::Logger &_logger;
};

// The custom cue file of the step, when it has one (a non-empty path).
std::optional<std::string> customCueFile(const SetlistTransitionStep &step);

}  // namespace zentrik

#pragma once

// Audio files that edits made obsolete, deleted only once no stored song
// names them any more. Shared by the song editor form, its loop dialog and
// the linked-audio editor (which queue paths) and the songs list (which
// deletes a deleted song's files).

#include "core/domain/song.h"

#include <string>
#include <vector>

namespace zentrik {

class LinkedAudioFileStorage;

// Paths of files to delete after the next successful save, in order of
// queuing. A save takes a snapshot when it reads the form and, once its write
// and beat-map rebuild have succeeded, forgets exactly that snapshot: paths
// queued while it ran wait for the next save.
class FileDeletionQueue {
public:
    void enqueue(std::string path) { _paths.push_back(std::move(path)); }
    const std::vector<std::string> &paths() const { return _paths; }
    bool empty() const { return _paths.empty(); }

    // Removes one queued entry for each path of the snapshot.
    void forget(const std::vector<std::string> &snapshot);

private:
    std::vector<std::string> _paths;
};

// The custom cue files of the song's events and of the events of its loops'
// alternative endings.
std::vector<std::string> songCueFilePaths(const Song &song);
// Every audio file the song names: its linked audio, then its cue files.
std::vector<std::string> songAudioFilePaths(const Song &song);

// Starts the deletion of each path through the storage (which deletes only
// files inside the application's own storage) without waiting; a failure is
// logged at warning level under the logger with the message. Paths that
// `stillNamed` names are kept.
void deleteFilesFromStorage(LinkedAudioFileStorage &storage, const std::vector<std::string> &paths,
                            const std::string &loggerName, const std::string &failureMessage,
                            const std::vector<std::string> &stillNamed = {});

}  // namespace zentrik

#pragma once

#include <string>
#include <vector>

namespace zentrik {

// Audio files that edits of one song made obsolete, in order of queuing: the
// song editor form's (filled by the form, its loop dialog and the
// linked-audio section), deleted after a save of that song succeeded and only
// when no stored record names them any more (AudioFileCleanup). A save takes
// a snapshot when it reads the form and, once its write and beat-map rebuild
// have succeeded, forgets exactly that snapshot: paths queued while it ran
// wait for the next save.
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

}  // namespace zentrik

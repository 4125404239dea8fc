/*
 * Removes one queued entry for each path in the snapshot, so a path queued again since then stays
 * queued.
 */
#include "features/songs/file_deletion_queue.h"

#include <algorithm>

namespace zentrik {

void FileDeletionQueue::forget(const std::vector<std::string> &snapshot) {
    for (const std::string &path : snapshot) {
        const auto found = std::find(_paths.begin(), _paths.end(), path);
        if (found != _paths.end()) _paths.erase(found);
    }
}

}  // namespace zentrik

/*
 * Works out which candidate files may go by gathering the paths that stored setlists and songs
 * still name, then deletes the candidates that are not among them, one after another. The change
 * that drops a file must be saved before deleteUnused runs, because a record still stored with the
 * old path keeps its file.
 */
#include "features/setlists/cue_file_cleanup.h"

#include "core/errors.h"

#include <algorithm>

namespace zentrik {

namespace {

void addCueFile(const std::optional<AudioCue> &cue, std::vector<std::string> &paths) {
    if (cue && cue->customFilePath() && !cue->customFilePath()->empty())
        paths.push_back(*cue->customFilePath());
}

// Any new place in a song that can name a file has to be added here, or deleteUnused would take
// that file for unused and delete it.
void addSongFiles(const Song &song, std::vector<std::string> &paths) {
    for (const auto &event : song.songEvents()) addCueFile(event.audioCue(), paths);
    for (const auto &loop : song.loops()) {
        for (const auto &ending : loop.alternativeEndings()) {
            for (const auto &event : ending.songEvents()) addCueFile(event.audioCue(), paths);
        }
    }
    if (song.linkedAudio()) paths.push_back(song.linkedAudio()->filePath());
}

}  // namespace

std::optional<std::string> customCueFile(const SetlistTransitionStep &step) {
    std::vector<std::string> paths;
    // Uses the same test as the cleanup, so both agree on what counts as a cue file. At most one
    // path comes back.
    addCueFile(step.audioCue(), paths);
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

QCoro::Task<std::vector<std::string>> CueFileCleanup::storedPaths() {
    std::vector<std::string> paths;
    const auto setlists = co_await _setlists.getAllSetlists();
    for (const auto &setlist : setlists) {
        for (const auto &item : setlist.items()) {
            for (const auto &step : item.transitionSteps()) addCueFile(step.audioCue(), paths);
        }
    }
    const auto songs = co_await _songs.getAllSongs();
    for (const auto &song : songs) addSongFiles(song, paths);
    co_return paths;
}

// The arguments are taken by value because the coroutine suspends, and references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<void> CueFileCleanup::deleteUnused(std::vector<std::string> paths, std::string failureMessage) {
    // Spares loading every setlist and song when there is nothing to delete.
    if (paths.empty()) co_return;
    try {
        const auto stored = co_await storedPaths();
        for (const auto &path : paths) {
            if (std::ranges::find(stored, path) != stored.end()) continue;
            // The inner try keeps one failed deletion from ending the loop, so the remaining paths
            // still get their turn.
            try {
                co_await _storage.deleteFromStorage(path);
            } catch (const std::exception &error) {
                _logger.warning(failureMessage, errorText(error));
            }
        }
    } catch (const std::exception &error) {
        // Without the stored records nothing is known to be unused: keep every file.
        _logger.warning(failureMessage, errorText(error));
    }
}

}  // namespace zentrik

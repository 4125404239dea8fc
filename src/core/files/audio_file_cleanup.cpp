/*
 * Deletes files after checking them against a fresh list of the paths that stored setlists and
 * songs name. The free functions collect paths from one song or step, and the cleanup runs them
 * over both repositories before it touches the storage. A caller must save its change first: until
 * then the old record still names the file, which therefore stays.
 */
#include "core/files/audio_file_cleanup.h"

#include "core/errors.h"

#include "log/logger.h"

#include <algorithm>

namespace zentrik {

namespace {

// A path on a cue of another type does not count as a file in use.
void addCueFile(const std::optional<AudioCue> &cue, std::vector<std::string> &paths) {
    if (cue && cue->type() == AudioCueType::customFile && cue->customFilePath() &&
        !cue->customFilePath()->empty())
        paths.push_back(*cue->customFilePath());
}

void addEventCueFiles(const std::vector<SongEvent> &events, std::vector<std::string> &paths) {
    for (const SongEvent &event : events) addCueFile(event.audioCue(), paths);
}

}  // namespace

// Duplicates are kept: a file used by two events is listed twice.
std::vector<std::string> songCueFiles(const Song &song) {
    std::vector<std::string> paths;
    addEventCueFiles(song.songEvents(), paths);
    for (const SongLoop &loop : song.loops()) {
        for (const SongLoopAlternativeEnding &ending : loop.alternativeEndings())
            addEventCueFiles(ending.songEvents(), paths);
    }
    return paths;
}

std::vector<std::string> songAudioFiles(const Song &song) {
    std::vector<std::string> paths;
    if (song.linkedAudio()) paths.push_back(song.linkedAudio()->filePath());
    const std::vector<std::string> cues = songCueFiles(song);
    paths.insert(paths.end(), cues.begin(), cues.end());
    return paths;
}

// Goes through the same helper as song cues, so that both follow one rule.
std::optional<std::string> customCueFile(const SetlistTransitionStep &step) {
    std::vector<std::string> paths;
    addCueFile(step.audioCue(), paths);
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

// A failure to load either kind of record must reach the caller, since half a list would make used
// files look unused.
QCoro::Task<std::vector<std::string>> AudioFileCleanup::storedPaths() {
    std::vector<std::string> paths;
    const auto setlists = co_await _setlists.getAllSetlists();
    for (const auto &setlist : setlists) {
        for (const auto &item : setlist.items()) {
            for (const auto &step : item.transitionSteps()) {
                if (auto file = customCueFile(step)) paths.push_back(std::move(*file));
            }
        }
    }
    const auto songs = co_await _songs.getAllSongs();
    for (const auto &song : songs) {
        const std::vector<std::string> files = songAudioFiles(song);
        paths.insert(paths.end(), files.begin(), files.end());
    }
    co_return paths;
}

QCoro::Task<void> AudioFileCleanup::deleteUnused(std::vector<std::string> paths, std::string loggerName,
                                                 std::string failureMessage) {
    if (paths.empty()) co_return;
    const zt::log::Logger logger(loggerName);
    try {
        const auto stored = co_await storedPaths();
        for (const auto &path : paths) {
            // Paths are compared as exact text, so callers must pass them as the records spell
            // them.
            if (std::ranges::find(stored, path) != stored.end()) continue;
            // Caught for each file, so that if the second of three cannot be deleted, the third is
            // still tried.
            try {
                co_await _storage.deleteFromStorage(path);
            } catch (const std::exception &error) {
                logger.warning(failureMessage, errorText(error));
            }
        }
    } catch (const std::exception &error) {
        // A failed load of the records ends here, before the first deletion.
        logger.warning(failureMessage, errorText(error));
    }
}

}  // namespace zentrik

#include "features/songs/file_deletion_queue.h"

#include "core/files/linked_audio_file_storage.h"

#include "async/unawaited.h"
#include "log/logger.h"

#include <algorithm>
#include <exception>

namespace zentrik {
namespace {

void appendCueFiles(std::vector<std::string> &paths, const std::vector<SongEvent> &events) {
    for (const SongEvent &event : events) {
        const auto &cue = event.audioCue();
        if (cue && cue->type() == AudioCueType::customFile && cue->customFilePath() &&
            !cue->customFilePath()->empty())
            paths.push_back(*cue->customFilePath());
    }
}

QCoro::Task<void> deleteLogged(LinkedAudioFileStorage &storage, std::string path, zt::log::Logger logger,
                               std::string failureMessage) {
    try {
        co_await storage.deleteFromStorage(std::move(path));
    } catch (const std::exception &error) {
        logger.warning(std::move(failureMessage), error.what());
    }
}

}  // namespace

void FileDeletionQueue::forget(const std::vector<std::string> &snapshot) {
    for (const std::string &path : snapshot) {
        const auto found = std::find(_paths.begin(), _paths.end(), path);
        if (found != _paths.end()) _paths.erase(found);
    }
}

std::vector<std::string> songCueFilePaths(const Song &song) {
    std::vector<std::string> paths;
    appendCueFiles(paths, song.songEvents());
    for (const SongLoop &loop : song.loops()) {
        for (const SongLoopAlternativeEnding &ending : loop.alternativeEndings())
            appendCueFiles(paths, ending.songEvents());
    }
    return paths;
}

std::vector<std::string> songAudioFilePaths(const Song &song) {
    std::vector<std::string> paths;
    if (song.linkedAudio()) paths.push_back(song.linkedAudio()->filePath());
    const std::vector<std::string> cues = songCueFilePaths(song);
    paths.insert(paths.end(), cues.begin(), cues.end());
    return paths;
}

void deleteFilesFromStorage(LinkedAudioFileStorage &storage, const std::vector<std::string> &paths,
                            const std::string &loggerName, const std::string &failureMessage,
                            const std::vector<std::string> &stillNamed) {
    for (const std::string &path : paths) {
        if (std::find(stillNamed.begin(), stillNamed.end(), path) != stillNamed.end()) continue;
        zt::async::unawaited(deleteLogged(storage, path, zt::log::Logger(loggerName), failureMessage));
    }
}

}  // namespace zentrik

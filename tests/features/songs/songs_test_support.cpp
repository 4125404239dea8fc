/*
 * Implements the helpers that songs tests use to prepare data, drive editors on fake time and look
 * at the results. Songs are written and read through databaseSongs, past the counting wrapper that
 * the controllers use. Time moves only through elapse(), which advances the clock first and then
 * settles the saves this started.
 */
#include "songs_test_support.h"

#include <QFileInfo>

namespace zentrik::testing {

SongsFeatureTest::~SongsFeatureTest() {
    settle();
}

std::unique_ptr<SongEditorForm> SongsFeatureTest::openEditor(const Song &song) {
    auto form = std::make_unique<SongEditorForm>(SongEditorFormServices{controller, cleanup, clock, saves});
    form->setSong(song);
    return form;
}

Song SongsFeatureTest::store(const Song &song) {
    runTask(databaseSongs.saveSong(song));
    return song;
}

std::optional<Song> SongsFeatureTest::stored(const std::string &id) {
    return runTask(databaseSongs.getSongById(id));
}

void SongsFeatureTest::elapse(std::chrono::milliseconds duration) {
    clock.advance(duration);
    settle();
}

void SongsFeatureTest::settle() {
    // The save queue is drained first; the events its work has posted are then delivered before a
    // test looks at any state.
    runTask(saves.whenIdle());
    QCoreApplication::processEvents();
}

std::string SongsFeatureTest::storedFile(const QString &name) {
    return writeFile(folders.storage() + "/" + name, "audio").toStdString();
}

bool SongsFeatureTest::exists(const std::string &path) const {
    return QFileInfo::exists(QString::fromStdString(path));
}

std::size_t SongsFeatureTest::warnings(const std::string &logger, const std::string &message) const {
    std::size_t count = 0;
    for (const auto &record : logs.records()) {
        // A record counts only if level, logger and the whole message match; a message that merely
        // contains the text does not.
        if (record.level == zt::log::levels::Warning && record.loggerName == logger &&
            record.message == message)
            ++count;
    }
    return count;
}

AudioCue customFileCue(const std::string &path) {
    return AudioCue({.type = AudioCueType::customFile,
                     .customFilePath = path,
                     .customFileDisplayName = "cue.wav",
                     .volumePercent = 100});
}

}  // namespace zentrik::testing

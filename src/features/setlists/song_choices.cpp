/*
 * Turns each song list from the repository into rows for QML, replacing the former rows and
 * raising one signal for status and songs together.
 */
#include "features/setlists/song_choices.h"

#include "features/setlists/setlist_texts.h"

#include "async/guarded.h"

namespace zentrik {

SongChoices::SongChoices(SongRepository &songs, QObject *parent) : QObject(parent) {
    _subscription = songs.watchAllSongs().listen(zt::async::guarded([this](const std::vector<Song> &list) {
        _status = WatchStatus::ready;
        // The old rows go first; appending alone would show songs again with each update.
        _songs.clear();
        for (const auto &song : list) {
            _songs.append(QVariant::fromValue(RecordRow{QString::fromStdString(song.id()),
                                                        QString::fromStdString(song.title()),
                                                        QString::fromStdString(songSubtitle(song))}));
        }
        emit changed();
    }));
}

}  // namespace zentrik

#pragma once

#include "core/domain/date_time.h"
#include "core/repositories/preset_repository.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <string>

namespace zentrik {

// The whole library as one backup document (see encodeBackupDocument), for
// the settings screen to save. Owns nothing.
class JsonBackupExporter {
public:
    // The moment of the export.
    using Clock = std::function<DateTime()>;

    JsonBackupExporter(SongRepository &songs, SetlistRepository &setlists, PresetRepository &presets,
                       Clock clock = systemClock);

    // Reads the songs, then the setlists, then the presets, each read ending
    // before the next; a failed read fails the export. Writes nothing.
    QCoro::Task<std::string> exportJson();

    // The system's time now.
    static DateTime systemClock();

private:
    SongRepository &_songs;
    SetlistRepository &_setlists;
    PresetRepository &_presets;
    Clock _clock;
};

}  // namespace zentrik

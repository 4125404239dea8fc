#pragma once

// The one operation that starts an offline export, and the loaders through
// which the export reads what it renders.

#include "core/domain/setlist.h"
#include "core/domain/song.h"
#include "core/export/export_cancellation.h"
#include "core/export/export_content_options.h"
#include "core/export/export_source.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <functional>
#include <string>
#include <vector>

namespace zentrik {

// UI thread.
class IExportEngine {
public:
    using WarningsCallback = std::function<void(const std::vector<std::string> &warnings)>;

    virtual ~IExportEngine() = default;

    // A single-consumer stream of progress values from 0 to 1; nothing happens
    // until it is iterated. The first value, 0.15, comes once the source is
    // resolved, the last once the last file is written. `onWarnings` runs at
    // most once, before the first value, with every distinct warning (not at
    // all when there is none). A failure is thrown from the iteration.
    // Cancelling `cancellation` stops the work under way (the mix, a running
    // ffmpeg), removes the files written so far and ends the stream without
    // a further value; dropping the stream between values stops it likewise.
    virtual QCoro::AsyncGenerator<double> exportToMp3(ExportContentOptions options, ExportMp3Layout layout,
                                                      WarningsCallback onWarnings, std::string outputPath,
                                                      ExportSource source,
                                                      ExportCancellation cancellation) = 0;
};

// The song with all its parts; StateError "Song not found: " + id.
class SongExportSourceLoader {
public:
    virtual ~SongExportSourceLoader() = default;
    virtual QCoro::Task<Song> loadSong(std::string songId) = 0;
};

// The setlist with its items and their steps in order; StateError
// "Setlist not found: " + id.
class SetlistExportSourceLoader {
public:
    virtual ~SetlistExportSourceLoader() = default;
    virtual QCoro::Task<Setlist> loadSetlist(std::string setlistId) = 0;
};

}  // namespace zentrik

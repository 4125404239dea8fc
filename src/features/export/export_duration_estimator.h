#pragma once

#include "core/export/export_source.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace zentrik {

// How long an export will be, read from the stored song or setlist. UI thread;
// the repositories must outlive it.
class ExportDurationEstimator {
public:
    ExportDurationEstimator(SongRepository &songs, SetlistRepository &setlists)
        : _songs(songs), _setlists(setlists) {}

    // A song: its whole beat map, with its count-in only when includeCountIn.
    // A setlist: every enabled item's song without its own count-in, each
    // preceded, when includeCountIn, by its count-in and pause steps.
    // A missing record fails with the repository's error; an invalid step
    // with the step runner's.
    QCoro::Task<std::chrono::microseconds> estimate(ExportSource source, bool includeCountIn) const;

private:
    QCoro::Task<std::chrono::microseconds> estimateSong(std::string songId, bool includeCountIn) const;
    QCoro::Task<std::chrono::microseconds> estimateSetlist(std::string setlistId, bool includeCountIn) const;

    SongRepository &_songs;
    SetlistRepository &_setlists;
};

}  // namespace zentrik

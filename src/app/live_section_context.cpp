/*
 * Picks the live view context by section: an empty song or setlist holder gives none, while the
 * metronome and settings sections share the default case and get the metronome's context.
 */
#include "app/live_section_context.h"

namespace zentrik {

std::optional<LiveViewContext> liveContextForSection(AppBranch branch, const ActiveEditorSongHolder &song,
                                                     const ActiveEditorSetlistHolder &setlist) {
    switch (branch) {
        case AppBranch::songs:
            if (!song.value()) return std::nullopt;
            return makeSongViewContext(*song.value());
        case AppBranch::setlists:
            if (!setlist.value()) return std::nullopt;
            return makeSetlistViewContext(*setlist.value());
        default:
            return metronomeViewContext();
    }
}

}  // namespace zentrik

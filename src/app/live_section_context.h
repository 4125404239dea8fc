#pragma once

#include "app/router/app_routes.h"
#include "features/live/live_view_context.h"

#include <optional>

namespace zentrik {

// What the rail's Play plays in a section: the song or setlist open in the
// section's editor, the metronome in the others; none when the editor holds
// nothing.
std::optional<LiveViewContext> liveContextForSection(AppBranch branch, const ActiveEditorSongHolder &song,
                                                     const ActiveEditorSetlistHolder &setlist);

}  // namespace zentrik

/*
 * Creates immutable context objects that are shared by pointer, and stores a replacement before
 * announcing it, so a changed() handler already reads the new value.
 */
#include "features/live/live_view_context.h"

namespace zentrik {

LiveViewContext metronomeViewContext() {
    // Built once, on the first call; a fresh object per call would make setValue() report a change
    // on each return to the metronome.
    static const LiveViewContext instance =
        std::make_shared<const LiveViewContextKind>(MetronomeViewContext{});
    return instance;
}

LiveViewContext makeSongViewContext(Song song) {
    return std::make_shared<const LiveViewContextKind>(SongViewContext{std::move(song)});
}

LiveViewContext makeSetlistViewContext(Setlist setlist) {
    return std::make_shared<const LiveViewContextKind>(SetlistViewContext{std::move(setlist)});
}

void LiveViewContextNotifier::setValue(LiveViewContext context) {
    if (context == _value) return;
    _value = std::move(context);
    emit changed();
}

}  // namespace zentrik

/*
 * Derives changed copies of setlists and their items; the originals stay untouched, and the fields
 * the change structs lack carry over.
 */
#include "core/domain/setlist.h"

#include "core/domain/copy_with.h"

namespace zentrik {

SetlistItem SetlistItem::copyWith(SetlistItemChanges changes) const {
    Fields fields = _fields;
    replaceIfGiven(fields.playbackEnabled, changes.playbackEnabled);
    replaceIfGiven(fields.playAttachedAudio, changes.playAttachedAudio);
    replaceIfGiven(fields.transitionSteps, changes.transitionSteps);
    return SetlistItem(std::move(fields));
}

Setlist Setlist::copyWith(SetlistChanges changes) const {
    Fields fields = _fields;
    replaceIfGiven(fields.title, changes.title);
    // Replaces the whole list, so a caller changing one item passes all the others too.
    replaceIfGiven(fields.items, changes.items);
    return Setlist(std::move(fields));
}

}  // namespace zentrik

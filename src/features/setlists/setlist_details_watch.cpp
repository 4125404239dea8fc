/*
 * Merges two streams, one setlist and the summaries of the stored songs, into a single state for
 * the editor. A setlist delivery is kept in _setlist and rebuilds the state; a summaries delivery
 * updates _storedSongs and rebuilds it only while a setlist is showing. Either stream may deliver
 * first, since items are not marked as deleted until the song ids are known.
 */
#include "features/setlists/setlist_details_watch.h"

#include "features/setlists/setlist_texts.h"

#include "async/guarded.h"

namespace zentrik {

namespace {

// The move flags follow from the position. Of three steps, the first can only move down, the
// middle one both ways and the last only up; a single step can do neither.
QVariantList stepTiles(const std::vector<SetlistTransitionStep> &steps) {
    QVariantList tiles;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const auto &step = steps[index];
        tiles.append(QVariant::fromValue(TransitionStepTile{
            QString::fromStdString(step.id()), QString::fromStdString(transitionStepTypeLabel(step.type())),
            QString::fromStdString(transitionStepSubtitle(step)), index > 0, index + 1 < steps.size()}));
    }
    return tiles;
}

}  // namespace

SetlistEditorState SetlistEditorState::of(const std::optional<Setlist> &setlist,
                                          const std::optional<std::set<std::string>> &storedSongs) {
    SetlistEditorState state;
    if (!setlist) {
        state._status = WatchStatus::notFound;
        state._message = QStringLiteral("Setlist not found");
        return state;
    }
    state._status = WatchStatus::ready;
    state._title = QString::fromStdString(setlist->title());
    const auto &items = setlist->items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto &item = items[index];
        // The values fill SetlistItemCard in the order its fields are declared. Several neighbours
        // are bools, so reordering the fields would swap their meaning without a compile error.
        state._items.append(QVariant::fromValue(SetlistItemCard{
            QString::fromStdString(item.id()), QString::fromStdString(item.songTitle()),
            QStringLiteral("Position %1").arg(index + 1), index > 0, index + 1 < items.size(),
            item.playbackEnabled(), item.playAttachedAudio(),
            storedSongs && !storedSongs->contains(item.songId()), stepTiles(item.transitionSteps())}));
    }
    return state;
}

SetlistEditorState SetlistEditorState::failedWith(const std::exception_ptr &error) {
    SetlistEditorState state;
    state._status = WatchStatus::failed;
    state._message = errorMessageOf(error);
    return state;
}

SetlistDetailsWatch::SetlistDetailsWatch(SetlistRepository &setlists, SongRepository &songs,
                                         std::string setlistId, QObject *parent)
    : QObject(parent), _setlistId(std::move(setlistId)) {
    _subscription = setlists.watchSetlistById(_setlistId)
                        .listen(zt::async::guarded([this](const std::optional<Setlist> &setlist) {
                                    // Kept before the state is replaced, so a stateChanged handler
                                    // that calls step() or setlist() already finds the new copy.
                                    _setlist = setlist;
                                    replace(SetlistEditorState::of(setlist, _storedSongs));
                                    if (setlist) emit setlistDelivered();
                                }),
                                zt::async::guarded([this](const std::exception_ptr &error) {
                                    // _setlist is left as it was, so step() still answers from the
                                    // last delivery after a failure.
                                    replace(SetlistEditorState::failedWith(error));
                                }));
    // Only the ids matter here, so the summaries (no tempo maps) do.
    _songsSubscription = songs.watchSongSummaries().listen(
        zt::async::guarded([this](const std::vector<SongSummary> &summaries) {
            // The set is built anew for each delivery, so the ids of songs deleted since the last
            // one drop out.
            std::set<std::string> ids;
            for (const auto &summary : summaries) ids.insert(summary.id);
            _storedSongs = std::move(ids);
            // In the loading state _setlist is still empty, and rebuilding from it would wrongly
            // report the setlist as not found. A failure message is likewise left standing.
            if (_state.status() == WatchStatus::ready)
                replace(SetlistEditorState::of(_setlist, _storedSongs));
        }));
}

// The step must belong to the given item; the same step id under another item does not match. The
// result is a copy, so a dialog can hold it while later deliveries replace _setlist.
std::optional<SetlistTransitionStep> SetlistDetailsWatch::step(const std::string &itemId,
                                                               const std::string &stepId) const {
    if (!_setlist) return std::nullopt;
    for (const auto &item : _setlist->items()) {
        if (item.id() != itemId) continue;
        for (const auto &step : item.transitionSteps()) {
            if (step.id() == stepId) return step;
        }
    }
    return std::nullopt;
}

void SetlistDetailsWatch::replace(SetlistEditorState state) {
    // Stored before the signal, because bindings read state() again as soon as it is emitted.
    _state = std::move(state);
    emit stateChanged();
}

}  // namespace zentrik

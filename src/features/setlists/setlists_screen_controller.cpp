/*
 * Turns setlist edits into a load, change and save of the stored copy, offered as awaitable tasks
 * for C++ and as start-and-return calls for QML that go through runForQml. Apart from deletion,
 * edits of an existing setlist give changeSetlist a function to apply, and item and step edits
 * wrap theirs in changeItem first. The functions work on copies, so an exception before the save
 * leaves the stored setlist as it was. Operations that can drop a cue file take its path from the
 * stored copy and pass it to deleteUnusedFiles only after the write. A separate subscription feeds
 * the list state.
 */
#include "features/setlists/setlists_screen_controller.h"

#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "features/setlists/setlist_details_watch.h"
#include "features/setlists/song_choices.h"

#include "async/guarded.h"
#include "async/unawaited.h"

#include <QJSEngine>

#include <algorithm>
#include <chrono>

namespace zentrik {

namespace {

const std::string cleanupFailure = "Failed to delete custom cue file on transition step cleanup.";

// Moves the entry at `from` to `to` (both positions in the list before the move).
template <typename T>
std::vector<T> moved(std::vector<T> list, std::int64_t from, std::int64_t to) {
    // The size is made signed so that a negative position compares as negative; against an
    // unsigned size, -1 would turn into a huge number.
    const auto size = static_cast<std::int64_t>(list.size());
    if (from < 0 || from >= size || to < 0 || to >= size) {
        throw InvalidArgumentError("Index out of range: " + std::to_string(from) + " -> " +
                                   std::to_string(to));
    }
    // `to` is where the entry ends up, because the insert happens after the erase. With [A, B, C,
    // D], 0 -> 2 erases A to give [B, C, D] and inserts at 2 to give [B, C, A, D]. For 0 -> 3 the
    // insert position equals the shortened list's size, which is its valid end.
    auto entry = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(entry));
    return list;
}

std::string trimmedText(const std::string &text) {
    return std::string(trimWhitespace(text));
}

}  // namespace

SetlistsScreenController::SetlistsScreenController(SetlistRepository &setlists, SongRepository &songs,
                                                   LinkedAudioFileStorage &storage, UuidGenerator newUuid,
                                                   QObject *parent)
    : QObject(parent),
      _setlists(setlists),
      _songs(songs),
      _newUuid(std::move(newUuid)),
      _cleanup(songs, setlists, storage) {
    // Subscribing in the body means every member exists even if a list arrives during listen().
    // The subscription is the last member declared, so it is destroyed first, while the state its
    // callbacks write is still alive.
    _listSubscription =
        _setlists.watchAllSetlists().listen(zt::async::guarded([this](const std::vector<Setlist> &list) {
                                                _listState = SetlistListState::of(list);
                                                emit listStateChanged();
                                            }),
                                            zt::async::guarded([this](const std::exception_ptr &error) {
                                                // An event replaces the whole state: an error takes
                                                // the place of the list shown before, and a list
                                                // that arrives later takes the place of the error.
                                                _listState = SetlistListState::failedWith(error);
                                                emit listStateChanged();
                                            }));
}

SetlistsScreenController::~SetlistsScreenController() = default;

// The operations name the task of a change before awaiting it: GCC 12 destroys
// the temporaries of an awaited call (the change's function) twice.
QCoro::Task<void> SetlistsScreenController::changeSetlist(std::string setlistId, Change change) {
    // The turn is asked for before anything else can suspend, so changes queue in the order of the
    // calls. `turn` lives until the coroutine ends and therefore covers load, change and save. If
    // it ended before the save, the next change could load the old copy and overwrite this one.
    auto entry = _turns.enter(setlistId);
    const auto turn = co_await entry;
    const auto stored = co_await _setlists.loadSetlist(setlistId);
    // An exception from the change leaves here before the save, and unwinding destroys `turn`.
    auto changed = change(stored);
    co_await _setlists.saveSetlist(std::move(changed));
}

QCoro::Task<void> SetlistsScreenController::changeItem(std::string setlistId, std::string itemId,
                                                       ItemChange change) {
    // The function owns copies of itemId and change because it may run only after a wait for the
    // setlist's turn. It looks the item up by id in the freshly loaded list, so an item that was
    // moved in the meantime is still found, and one that was removed ends in a StateError with
    // nothing saved.
    auto saved = changeSetlist(std::move(setlistId), [itemId, change](const Setlist &setlist) {
        auto items = setlist.items();
        const auto item =
            std::ranges::find_if(items, [&](const SetlistItem &each) { return each.id() == itemId; });
        if (item == items.end()) throw StateError("Setlist item not found: " + itemId);
        *item = change(*item);
        return setlist.copyWith({.items = std::move(items)});
    });
    co_await std::move(saved);
}

QCoro::Task<void> SetlistsScreenController::deleteUnusedFiles(std::vector<std::string> paths) {
    // Runs after the change's save, outside the setlist's turn; it logs its
    // own failures and never fails the change.
    co_await _cleanup.deleteUnused(std::move(paths), _logger.name(), cleanupFailure);
}

QCoro::Task<void> SetlistsScreenController::createSetlist(std::string title) {
    // The cast drops what the system clock measures below a microsecond: 1234567 ns past a full
    // second becomes 1234 us.
    const auto now =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // No turn is taken here: the id is newly generated, so there is no stored copy to read first.
    Setlist setlist({.id = _newUuid(), .title = trimmedText(title), .createdAt = now, .items = {}});
    co_await _setlists.saveSetlist(std::move(setlist));
}

QCoro::Task<void> SetlistsScreenController::renameSetlist(std::string setlistId, std::string title) {
    // The title is trimmed once, while the function is built, and not when its turn comes.
    auto saved = changeSetlist(std::move(setlistId), [title = trimmedText(title)](const Setlist &setlist) {
        return setlist.copyWith({.title = title});
    });
    co_await std::move(saved);
}

// Takes the setlist's turn itself instead of using changeSetlist, since it ends in a delete and
// not a save. The setlist is loaded first because its steps are the source of the cue file paths,
// which could not be read after the delete. If the load or the delete throws, no file is touched.
QCoro::Task<void> SetlistsScreenController::deleteSetlist(std::string setlistId) {
    std::vector<std::string> files;
    {
        // The inner block ends the turn before the file cleanup, so changes waiting for this
        // setlist do not wait for the disk work as well.
        auto entry = _turns.enter(setlistId);
        const auto turn = co_await entry;
        const auto stored = co_await _setlists.loadSetlist(setlistId);
        co_await _setlists.deleteSetlist(setlistId);
        for (const auto &item : stored.items()) {
            for (const auto &step : item.transitionSteps()) {
                if (auto file = customCueFile(step)) files.push_back(std::move(*file));
            }
        }
    }
    co_await deleteUnusedFiles(std::move(files));
}

QCoro::Task<void> SetlistsScreenController::addSongToSetlist(std::string setlistId, std::string songId,
                                                             std::string songTitle) {
    // The item id is generated when the change runs. Nothing compares songId with the items
    // already there, so one song can be in a setlist several times, told apart by item id.
    auto saved = changeSetlist(std::move(setlistId), [this, songId, songTitle](const Setlist &setlist) {
        auto items = setlist.items();
        items.push_back(SetlistItem({.id = _newUuid(),
                                     .songId = songId,
                                     .songTitle = songTitle,
                                     .playbackEnabled = true,
                                     .playAttachedAudio = true,
                                     .transitionSteps = {}}));
        return setlist.copyWith({.items = std::move(items)});
    });
    co_await std::move(saved);
}

QCoro::Task<void> SetlistsScreenController::moveSetlistItem(std::string setlistId, std::int64_t fromIndex,
                                                            std::int64_t toIndex) {
    // The positions are checked against the list as stored when the turn comes, which may differ
    // from the one on screen. If either is out of range, `moved` throws and nothing is saved.
    auto saved = changeSetlist(std::move(setlistId), [fromIndex, toIndex](const Setlist &setlist) {
        return setlist.copyWith({.items = moved(setlist.items(), fromIndex, toIndex)});
    });
    co_await std::move(saved);
}

QCoro::Task<void> SetlistsScreenController::updateSetlistItemPlaybackFlags(
    std::string setlistId, std::string itemId, std::optional<bool> playbackEnabled,
    std::optional<bool> playAttachedAudio) {
    auto saved = changeItem(std::move(setlistId), std::move(itemId), [=](const SetlistItem &item) {
        return item.copyWith({.playbackEnabled = playbackEnabled, .playAttachedAudio = playAttachedAudio});
    });
    co_await std::move(saved);
}

QCoro::Task<void> SetlistsScreenController::addTransitionStep(std::string setlistId, std::string itemId,
                                                              SetlistTransitionStep step,
                                                              std::vector<std::string> replacedFiles) {
    // The step is copied into the function because std::function holds only copyable callables.
    auto saved = changeItem(std::move(setlistId), std::move(itemId), [step](const SetlistItem &item) {
        auto steps = item.transitionSteps();
        steps.push_back(step);
        return item.copyWith({.transitionSteps = std::move(steps)});
    });
    co_await std::move(saved);
    // Not reached when the save fails, so the replaced files stay on disk while a stored step may
    // still name them.
    co_await deleteUnusedFiles(std::move(replacedFiles));
}

QCoro::Task<void> SetlistsScreenController::updateTransitionStep(std::string setlistId, std::string itemId,
                                                                 SetlistTransitionStep step,
                                                                 std::vector<std::string> replacedFiles) {
    // The function below adds to this vector through a reference. That works because the vector
    // lives in this coroutine's frame and `saved` is awaited before the vector is read or
    // destroyed.
    std::vector<std::string> dropped = std::move(replacedFiles);
    auto saved =
        changeItem(std::move(setlistId), std::move(itemId), [&dropped, step](const SetlistItem &item) {
            auto steps = item.transitionSteps();
            for (auto &each : steps) {
                if (each.id() != step.id()) continue;
                const auto former = customCueFile(each);
                // This has to be compared before the step is overwritten. A stored a.wav replaced
                // by b.wav drops a.wav; the same path in both drops nothing; a new step without a
                // custom file compares as an empty optional, so a.wav is dropped as well.
                if (former && former != customCueFile(step)) dropped.push_back(*former);
                each = step;
            }
            return item.copyWith({.transitionSteps = std::move(steps)});
        });
    co_await std::move(saved);
    co_await deleteUnusedFiles(std::move(dropped));
}

QCoro::Task<void> SetlistsScreenController::removeTransitionStep(std::string setlistId, std::string itemId,
                                                                 std::string stepId) {
    std::vector<std::string> dropped;
    auto saved =
        changeItem(std::move(setlistId), std::move(itemId), [&dropped, stepId](const SetlistItem &item) {
            auto steps = item.transitionSteps();
            // The predicate runs once per step, so it can also collect the path of the step it
            // removes. An id that matches no step removes nothing, and the steps are saved
            // unchanged.
            std::erase_if(steps, [&](const SetlistTransitionStep &step) {
                if (step.id() != stepId) return false;
                if (auto file = customCueFile(step)) dropped.push_back(std::move(*file));
                return true;
            });
            return item.copyWith({.transitionSteps = std::move(steps)});
        });
    co_await std::move(saved);
    co_await deleteUnusedFiles(std::move(dropped));
}

QCoro::Task<void> SetlistsScreenController::reorderTransitionStep(std::string setlistId, std::string itemId,
                                                                  std::int64_t fromIndex,
                                                                  std::int64_t toIndex) {
    auto saved =
        changeItem(std::move(setlistId), std::move(itemId), [fromIndex, toIndex](const SetlistItem &item) {
            // Same position rules as for items: the check is made against the stored steps, and a
            // bad index throws before the save.
            return item.copyWith({.transitionSteps = moved(item.transitionSteps(), fromIndex, toIndex)});
        });
    co_await std::move(saved);
}

SetlistTransitionStep SetlistsScreenController::createTransitionStep(SetlistTransitionStepType type,
                                                                     std::int64_t value,
                                                                     std::optional<AudioCue> audioCue) const {
    // The id only has to exist by the time the step is passed to addTransitionStep, which appends
    // it as given.
    return SetlistTransitionStep(
        {.id = _newUuid(), .type = type, .value = value, .audioCue = std::move(audioCue)});
}

void SetlistsScreenController::runForQml(QCoro::Task<void> task, QJSValue onDone) {
    // The task and the callback are parameters of the inner coroutine, not captures. Parameters
    // are moved into the coroutine's frame, while captures would stay in the temporary lambda
    // object, which is gone once this statement ends, possibly before the task finishes.
    zt::async::unawaited([](QCoro::Task<void> task, QJSValue onDone) -> QCoro::Task<void> {
        co_await std::move(task);
        // A failed task throws at the await above, so the callback is skipped. The check also
        // covers the default argument, an undefined value that cannot be called.
        if (onDone.isCallable()) onDone.call();
    }(std::move(task), std::move(onDone)));
}

void SetlistsScreenController::create(const QString &title, const QJSValue &onDone) {
    runForQml(createSetlist(title.toStdString()), onDone);
}

void SetlistsScreenController::rename(const QString &setlistId, const QString &title) {
    runForQml(renameSetlist(setlistId.toStdString(), title.toStdString()));
}

void SetlistsScreenController::remove(const QString &setlistId, const QJSValue &onDone) {
    runForQml(deleteSetlist(setlistId.toStdString()), onDone);
}

void SetlistsScreenController::addSong(const QString &setlistId, const QString &songId,
                                       const QString &songTitle) {
    runForQml(addSongToSetlist(setlistId.toStdString(), songId.toStdString(), songTitle.toStdString()));
}

void SetlistsScreenController::moveItem(const QString &setlistId, qint64 fromIndex, qint64 toIndex) {
    runForQml(moveSetlistItem(setlistId.toStdString(), fromIndex, toIndex));
}

void SetlistsScreenController::setPlaybackEnabled(const QString &setlistId, const QString &itemId,
                                                  bool enabled) {
    // Only the switched flag is sent and the other stays nullopt, so quick clicks on both switches
    // cannot undo each other with an outdated value.
    runForQml(
        updateSetlistItemPlaybackFlags(setlistId.toStdString(), itemId.toStdString(), enabled, std::nullopt));
}

void SetlistsScreenController::setPlayAttachedAudio(const QString &setlistId, const QString &itemId,
                                                    bool enabled) {
    runForQml(
        updateSetlistItemPlaybackFlags(setlistId.toStdString(), itemId.toStdString(), std::nullopt, enabled));
}

void SetlistsScreenController::removeStep(const QString &setlistId, const QString &itemId,
                                          const QString &stepId) {
    runForQml(removeTransitionStep(setlistId.toStdString(), itemId.toStdString(), stepId.toStdString()));
}

void SetlistsScreenController::moveStep(const QString &setlistId, const QString &itemId, qint64 fromIndex,
                                        qint64 toIndex) {
    runForQml(reorderTransitionStep(setlistId.toStdString(), itemId.toStdString(), fromIndex, toIndex));
}

SetlistDetailsWatch *SetlistsScreenController::watchSetlist(const QString &setlistId) {
    auto *watch = new SetlistDetailsWatch(_setlists, _songs, setlistId.toStdString());
    // The watch has no parent, so no C++ object deletes it; JavaScript ownership leaves that to
    // the engine's garbage collector. The screen must keep a reference for as long as it needs
    // updates. With a parent set, the engine would not collect it.
    QJSEngine::setObjectOwnership(watch, QJSEngine::JavaScriptOwnership);
    return watch;
}

SongChoices *SetlistsScreenController::watchSongs() {
    auto *choices = new SongChoices(_songs);
    // Same ownership as in watchSetlist: it lives as long as QML refers to it.
    QJSEngine::setObjectOwnership(choices, QJSEngine::JavaScriptOwnership);
    return choices;
}

}  // namespace zentrik

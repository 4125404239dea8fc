/*
 * Opens the dialogs for a song's tempo changes, beat patterns, events and loops. Each open method
 * gets a copy of the form's draft and of the record to edit from dialogStart, builds a controller
 * from them and passes it to adopt, which takes ownership and connects its accepted signal to a
 * callback that changes the form. The view that shows the dialog then ties the dialog's life to
 * its own through releaseWith.
 */
#include "app/song_editor_dialogs.h"

#include "async/guarded.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <vector>

namespace zentrik {

namespace {

// What a dialog opens on: the form's working song and, when editing, the
// record.
template <typename Record>
struct DialogStart {
    // A copy, so later edits in the form do not change what the dialog started from.
    Song draft;
    std::optional<Record> edited;
};

// The start of a dialog for the record with the id (empty: a new record) in
// the form's list; none without an open form or when no record has the id.
template <typename Record>
std::optional<DialogStart<Record>> dialogStart(SongEditorForm *form, const QString &id,
                                               const std::vector<Record> &(Song::*list)() const) {
    // A closed form is treated like a missing one, so no dialog opens on a draft that is no longer
    // being edited.
    if (!form || !form->isOpen()) return std::nullopt;
    DialogStart<Record> start{form->draftSong(), std::nullopt};
    if (id.isEmpty()) return start;
    // The member pointer chooses the list, so one search serves all four record types. It reads
    // the draft copied into start, not the form.
    const std::vector<Record> &records = (start.draft.*list)();
    const auto match =
        std::find_if(records.begin(), records.end(),
                     [key = id.toStdString()](const Record &record) { return record.id() == key; });
    // An unknown id gives no start at all, rather than one without a record, which the callers
    // would take for adding.
    if (match == records.end()) return std::nullopt;
    start.edited = *match;
    return start;
}

}  // namespace

SongEditorDialogs::SongEditorDialogs(ServicesSource services, RecordIdGenerator newId, QObject *parent)
    : QObject(parent), _services(std::move(services)), _newId(std::move(newId)) {}

template <typename Dialog, typename Apply>
Dialog *SongEditorDialogs::adopt(Dialog *dialog, SongEditorForm *form, Apply apply) {
    // The dialog arrives as a bare pointer from new, so it gets its parent before anything else is
    // done with it.
    dialog->setParent(this);
    // With the form as context, a form that has gone receives nothing.
    connect(dialog, &RecordDialogController::accepted, form,
            zt::async::guarded([form, dialog, apply = std::move(apply)] {
                // Checked when the signal arrives, since the form may have closed while the dialog
                // was up. The plain dialog pointer is valid here because the dialog is the sender.
                if (form->isOpen() && dialog->result()) apply(*form, *dialog->result());
            }));
    return dialog;
}

void SongEditorDialogs::releaseWith(QObject *dialog, QObject *view) {
    // The parent check limits this to dialogs adopted here, so a view cannot schedule the deletion
    // of some other object.
    if (!dialog || !view || dialog->parent() != this) return;
    // With deleteLater the dialog is deleted from the event loop, not in the middle of the view's
    // destruction.
    connect(view, &QObject::destroyed, dialog, &QObject::deleteLater);
}

TempoChangeDialogController *SongEditorDialogs::openTempoChange(SongEditorForm *form,
                                                                const QString &recordId) {
    // Capturing by reference works because the guarded function is called at once, within this
    // method. The callback given to adopt runs later, so it must capture by value.
    return zt::async::guarded([&]() -> TempoChangeDialogController * {
        auto start = dialogStart(form, recordId, &Song::tempoChanges);
        if (!start) return nullptr;
        // Kept as a separate bool because the callback needs it after start has gone.
        const bool editing = start->edited.has_value();
        // These are the tempo and meter at the start of the song, not those in force at the edited
        // record's bar.
        const TempoAndMeter initial{start->draft.startBpm(), start->draft.beatsPerBar(),
                                    start->draft.beatUnit()};
        auto *dialog = new TempoChangeDialogController(
            TempoChangeDialogModel(std::move(start->edited), initial, form->highestBar()), _newId);
        return adopt(dialog, form, [editing](SongEditorForm &target, const SongTempoChange &change) {
            editing ? target.replaceTempoChange(change) : target.addTempoChange(change);
        });
    })();
}

BeatPatternDialogController *SongEditorDialogs::openBeatPattern(SongEditorForm *form,
                                                                const QString &recordId) {
    return zt::async::guarded([&]() -> BeatPatternDialogController * {
        auto start = dialogStart(form, recordId, &Song::beatPatterns);
        if (!start) return nullptr;
        const bool editing = start->edited.has_value();
        // The form's meter at the bar as it is at each call; once the form has
        // gone, the meter it had when the dialog opened.
        BeatsPerBarAtBar beatsPerBarAt = [form = QPointer(form),
                                          fallback = start->draft.beatsPerBar()](std::int64_t bar) {
            return form ? form->beatsPerBarAtSongBar(bar) : fallback;
        };
        // The highest bar is fixed as the dialog opens, unlike the meter, which is looked up again
        // on each call.
        auto *dialog = new BeatPatternDialogController(
            BeatPatternDialogModel(std::move(start->edited), form->highestBar(), std::move(beatsPerBarAt)),
            _newId);
        return adopt(dialog, form, [editing](SongEditorForm &target, const SongBarBeatPattern &pattern) {
            editing ? target.replaceBeatPattern(pattern) : target.addBeatPattern(pattern);
        });
    })();
}

SongEventDialogController *SongEditorDialogs::openSongEvent(SongEditorForm *form, const QString &recordId) {
    return zt::async::guarded([&]() -> SongEventDialogController * {
        auto start = dialogStart(form, recordId, &Song::songEvents);
        if (!start) return nullptr;
        const bool editing = start->edited.has_value();
        // The services are requested only after the lookup has succeeded, so an unknown id never
        // asks for them.
        auto *dialog = new SongEventDialogController(
            SongEventDialogModel(std::move(start->edited), form->highestBar()), _services(), _newId);
        // Replacing an event queues its previous custom cue file when the new one names another.
        return adopt(dialog, form, [editing](SongEditorForm &target, const SongEvent &event) {
            editing ? target.replaceSongEvent(event) : target.addSongEvent(event);
        });
    })();
}

LoopDialogController *SongEditorDialogs::openLoop(SongEditorForm *form, const QString &recordId) {
    return zt::async::guarded([&]() -> LoopDialogController * {
        auto start = dialogStart(form, recordId, &Song::loops);
        if (!start) return nullptr;
        const bool editing = start->edited.has_value();
        // This model takes the whole draft besides the edited record. Both can be moved out, as
        // they are separate copies and start is not used again.
        auto *dialog = new LoopDialogController(
            LoopDialogModel(std::move(start->draft), std::move(start->edited), form->highestBar(), _newId),
            _services(), _newId);
        return adopt(dialog, form, [editing](SongEditorForm &target, const SavedLoop &saved) {
            // Replaced cue files are queued before the loop changes in the form, and for a new
            // loop as well as an edited one.
            for (const std::string &path : saved.replacedCueFiles) target.queueFileDeletion(path);
            editing ? target.replaceLoop(saved.loop) : target.addLoop(saved.loop);
        });
    })();
}

}  // namespace zentrik

/*
 * Opens dialogs on the records of an open song form and writes an accepted result back to that
 * form. The open methods take a snapshot of the draft, look the record up by id, build a dialog
 * around it or around none, and pass it to adopt, which owns it and connects its acceptance.
 * Whether a record was found at opening decides later between replace and add. releaseWith ties a
 * dialog's end to that of a view.
 */
#include "core/app/song_editor_dialogs.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <vector>

namespace zentrik {

namespace {

// The record with the id, none for an empty id; `found` is false when an id
// names no record.
template <typename Record>
std::optional<Record> recordWithId(const std::vector<Record> &records, const QString &id, bool &found) {
    // An empty id counts as found, so the caller opens a dialog for a new record. An id that
    // matches nothing sets this to false, and the caller then opens no dialog.
    found = true;
    if (id.isEmpty()) return std::nullopt;
    const auto match =
        std::find_if(records.begin(), records.end(),
                     [key = id.toStdString()](const Record &record) { return record.id() == key; });
    found = match != records.end();
    return found ? std::optional(*match) : std::nullopt;
}

}  // namespace

SongEditorDialogs::SongEditorDialogs(ServicesSource services, RecordIdGenerator newId, QObject *parent)
    : QObject(parent), _services(std::move(services)), _newId(std::move(newId)) {}

template <typename Dialog, typename Apply>
Dialog *SongEditorDialogs::adopt(Dialog *dialog, SongEditorForm *form, Apply apply) {
    // As a child, the dialog is deleted with this object at the latest.
    dialog->setParent(this);
    // With the form as context, a form that has gone receives nothing.
    connect(dialog, &RecordDialogController::accepted, form, [form, dialog, apply = std::move(apply)] {
        // The form may have closed while the dialog was still up. In that case, or without a
        // result, acceptance changes nothing.
        if (form->isOpen() && dialog->result()) apply(*form, *dialog->result());
    });
    return dialog;
}

void SongEditorDialogs::releaseWith(QObject *dialog, QObject *view) {
    // Only a dialog that is still a child of this object is tied to the view; null pointers and
    // foreign objects are ignored.
    if (!dialog || !view || dialog->parent() != this) return;
    // deleteLater leaves the deletion to the event loop, so the dialog is not destroyed in the
    // middle of the view's own teardown. With the dialog as receiver, the connection disappears if
    // the dialog goes first.
    connect(view, &QObject::destroyed, dialog, &QObject::deleteLater);
}

TempoChangeDialogController *SongEditorDialogs::openTempoChange(SongEditorForm *form,
                                                                const QString &recordId) {
    if (!form || !form->isOpen()) return nullptr;
    const Song draft = form->draftSong();
    bool found = false;
    auto edited = recordWithId(draft.tempoChanges(), recordId, found);
    if (!found) return nullptr;
    // Kept as a bool because edited is moved into the model below, while the choice between
    // replace and add is made only on acceptance.
    const bool editing = edited.has_value();
    auto *dialog = new TempoChangeDialogController(
        TempoChangeDialogModel(std::move(edited), {draft.startBpm(), draft.beatsPerBar(), draft.beatUnit()},
                               form->highestBar()),
        _newId);
    return adopt(dialog, form, [editing](SongEditorForm &target, const SongTempoChange &change) {
        editing ? target.replaceTempoChange(change) : target.addTempoChange(change);
    });
}

BeatPatternDialogController *SongEditorDialogs::openBeatPattern(SongEditorForm *form,
                                                                const QString &recordId) {
    if (!form || !form->isOpen()) return nullptr;
    const Song draft = form->draftSong();
    bool found = false;
    auto edited = recordWithId(draft.beatPatterns(), recordId, found);
    if (!found) return nullptr;
    const bool editing = edited.has_value();
    // The form's meter at the bar as it is at each call; once the form has
    // gone, the meter it had when the dialog opened.
    BeatsPerBarAtBar beatsPerBarAt = [form = QPointer(form),
                                      fallback = draft.beatsPerBar()](std::int64_t bar) {
        // The dialog belongs to this object and can outlive the form, hence the check at each
        // call. The fallback is one number whatever the bar.
        return form ? form->beatsPerBarAtSongBar(bar) : fallback;
    };
    auto *dialog = new BeatPatternDialogController(
        BeatPatternDialogModel(std::move(edited), form->highestBar(), std::move(beatsPerBarAt)), _newId);
    return adopt(dialog, form, [editing](SongEditorForm &target, const SongBarBeatPattern &pattern) {
        editing ? target.replaceBeatPattern(pattern) : target.addBeatPattern(pattern);
    });
}

SongEventDialogController *SongEditorDialogs::openSongEvent(SongEditorForm *form, const QString &recordId) {
    if (!form || !form->isOpen()) return nullptr;
    const Song draft = form->draftSong();
    bool found = false;
    auto edited = recordWithId(draft.songEvents(), recordId, found);
    if (!found) return nullptr;
    const bool editing = edited.has_value();
    // _services is called at each opening, so the dialog works with what the source returns at
    // that moment.
    auto *dialog = new SongEventDialogController(SongEventDialogModel(std::move(edited), form->highestBar()),
                                                 _services(), _newId);
    // Replacing an event queues its previous custom cue file when the new one names another.
    return adopt(dialog, form, [editing](SongEditorForm &target, const SongEvent &event) {
        editing ? target.replaceSongEvent(event) : target.addSongEvent(event);
    });
}

LoopDialogController *SongEditorDialogs::openLoop(SongEditorForm *form, const QString &recordId) {
    if (!form || !form->isOpen()) return nullptr;
    Song draft = form->draftSong();
    bool found = false;
    auto edited = recordWithId(draft.loops(), recordId, found);
    if (!found) return nullptr;
    const bool editing = edited.has_value();
    const std::int64_t highestBar = form->highestBar();
    auto *dialog = new LoopDialogController(
        LoopDialogModel(std::move(draft), std::move(edited), highestBar, _newId), _services(), _newId);
    return adopt(dialog, form, [editing](SongEditorForm &target, const SavedLoop &saved) {
        // The paths go into the form's deletion queue before the loop is stored; no file is
        // deleted here.
        for (const std::string &path : saved.replacedCueFiles) target.queueFileDeletion(path);
        editing ? target.replaceLoop(saved.loop) : target.addLoop(saved.loop);
    });
}

}  // namespace zentrik

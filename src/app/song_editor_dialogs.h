#pragma once

#include "features/song_dialogs/beat_pattern_dialog_controller.h"
#include "features/song_dialogs/loop_dialog_controller.h"
#include "features/song_dialogs/song_event_dialog_controller.h"
#include "features/song_dialogs/tempo_change_dialog_controller.h"
#include "features/songs/record_ids.h"
#include "features/songs/song_editor_form.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <functional>

namespace zentrik {

// Opens the song editor's record dialogs for one editor form and hands their
// results back to it: a Save adds the new record to the form's working list
// or replaces the edited one (which keeps its id), and the form's auto-save
// writes it; Cancel changes nothing. A result that arrives after the form has
// gone, or has left, is dropped. Cue files that a saved loop dialog replaced
// go into the form's deletion queue. UI thread.
class SongEditorDialogs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the song editor's dialogs.")

public:
    // Read as each dialog opens: the picker needs the main view, and the cue
    // volume is the mixer's at that moment.
    using ServicesSource = std::function<SongEventDialogController::Services()>;

    explicit SongEditorDialogs(ServicesSource services, RecordIdGenerator newId = newRandomRecordId,
                               QObject *parent = nullptr);

    // Each opens its dialog for adding (empty id) or for editing the form's
    // record with the id; null when there is no form or no such record, and
    // when opening failed (reported to the zone, never thrown into QML). The
    // dialog is owned here (see releaseWith).
    Q_INVOKABLE zentrik::TempoChangeDialogController *openTempoChange(zentrik::SongEditorForm *form,
                                                                      const QString &recordId = {});
    Q_INVOKABLE zentrik::BeatPatternDialogController *openBeatPattern(zentrik::SongEditorForm *form,
                                                                      const QString &recordId = {});
    Q_INVOKABLE zentrik::SongEventDialogController *openSongEvent(zentrik::SongEditorForm *form,
                                                                  const QString &recordId = {});
    Q_INVOKABLE zentrik::LoopDialogController *openLoop(zentrik::SongEditorForm *form,
                                                        const QString &recordId = {});

    // Deletes the dialog once `view`, the QML item that shows it, has gone
    // (not when it closes: the view's bindings read it until then).
    Q_INVOKABLE void releaseWith(QObject *dialog, QObject *view);

private:
    // Keeps the dialog and calls `apply` with the form and the dialog's
    // result once Save has passed, while the form is there.
    template <typename Dialog, typename Apply>
    Dialog *adopt(Dialog *dialog, SongEditorForm *form, Apply apply);

    ServicesSource _services;
    RecordIdGenerator _newId;
};

}  // namespace zentrik

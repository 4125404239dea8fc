#include "features/songs/song_editor_session.h"

#include "core/repositories/song_repository.h"
#include "features/live/live_view_context.h"

#include "async/guarded.h"

namespace zentrik {

SongEditorSession::~SongEditorSession() {
    _subscription.cancel();
    if (_form) _form->leave();
}

void SongEditorSession::setDependencies(SongEditorDependencies *dependencies) {
    if (dependencies == _dependencies) return;
    _dependencies = dependencies;
    emit dependenciesChanged();
    follow();
}

void SongEditorSession::setSongId(const QString &songId) {
    if (songId == _songId) return;
    _songId = songId;
    emit songIdChanged();
    follow();
}

void SongEditorSession::follow() {
    _subscription.cancel();
    _state = {};
    emit stateChanged();
    if (!_dependencies || _songId.isEmpty()) return;
    _subscription = _dependencies->songs.watchSongById(_songId.toStdString())
                        .listen(zt::async::guarded([this](const std::optional<Song> &song) { show(song); }),
                                zt::async::guarded([this](const std::exception_ptr &error) {
                                    SongEditorSessionState state;
                                    state.isLoading = false;
                                    try {
                                        std::rethrow_exception(error);
                                    } catch (const std::exception &failure) {
                                        state.errorText = QStringLiteral("Error: ") + failure.what();
                                    }
                                    _state = std::move(state);
                                    emit stateChanged();
                                }));
}

void SongEditorSession::show(const std::optional<Song> &song) {
    SongEditorSessionState state;
    state.isLoading = false;
    state.isMissing = !song.has_value();
    _state = std::move(state);
    if (!song) {
        closeForm();
        emit stateChanged();
        return;
    }
    if (!_form) {
        _form = std::make_unique<SongEditorForm>(_dependencies->formServices);
        _form->setSong(*song);
        emit formChanged();
    } else {
        _form->setSong(*song);
    }
    _dependencies->activeEditorSong.set(*song);
    emit stateChanged();
}

// The form leaves before QML lets go of it; it is deleted once QML's
// bindings have seen it go.
void SongEditorSession::closeForm() {
    if (!_form) return;
    std::unique_ptr<SongEditorForm> form = std::move(_form);
    form->leave();
    emit formChanged();
    form.release()->deleteLater();
}

}  // namespace zentrik

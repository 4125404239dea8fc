/*
 * Ties one form to the stored song behind the current id. Setting the id or the dependencies
 * closes the old form and restarts the watch in follow; each delivery then goes through show,
 * which creates, updates or closes the form. Preparing the live view flushes that form and reads
 * the song again, working from locals because the session can change while the coroutine is
 * suspended.
 */
#include "features/songs/song_editor_session.h"

#include "core/errors.h"
#include "core/repositories/song_repository.h"
#include "features/live/live_view_context.h"

#include "async/guarded.h"
#include "async/unawaited.h"

#include <QPointer>

namespace zentrik {

SongEditorSession::~SongEditorSession() {
    _subscription.cancel();
    if (_form) _form->leave();
}

void SongEditorSession::setDependencies(SongEditorDependencies *dependencies) {
    if (dependencies == _dependencies) return;
    closeForm();
    _dependencies = dependencies;
    emit dependenciesChanged();
    follow();
}

// The form, and the files it queued for deletion, belong to one song: the
// form of the song shown until now leaves (saving its pending edit) before
// the next song loads into a form of its own.
void SongEditorSession::setSongId(const QString &songId) {
    if (songId == _songId) return;
    closeForm();
    _songId = songId;
    emit songIdChanged();
    follow();
}

void SongEditorSession::follow() {
    _subscription.cancel();
    // Back to the loading state, so that the previous song's error or missing flag does not show
    // until the new watch delivers.
    _state = {};
    _song.reset();
    emit stateChanged();
    if (!_dependencies || _songId.isEmpty()) return;
    _subscription = _dependencies->songs.watchSongById(_songId.toStdString())
                        .listen(zt::async::guarded([this](const std::optional<Song> &song) { show(song); }),
                                zt::async::guarded([this](const std::exception_ptr &error) {
                                    // A stream error replaces only the state; the form and the
                                    // last delivered song stay as they are.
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
    _song = song;
    if (!song) {
        closeForm();
        emit stateChanged();
        return;
    }
    if (!_form) {
        _form = std::make_unique<SongEditorForm>(_dependencies->formServices);
        // Filled before formChanged, so that bindings reading the new form find its song in place.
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
    // Moved out first, so that form() already returns null when formChanged is emitted.
    std::unique_ptr<SongEditorForm> form = std::move(_form);
    form->leave();
    emit formChanged();
    form.release()->deleteLater();
}

void SongEditorSession::publishActiveSong() {
    if (_dependencies && _song && _form) _dependencies->activeEditorSong.set(*_song);
}

QCoro::Task<std::optional<Song>> SongEditorSession::prepareLiveView() {
    QPointer<SongEditorForm> form(_form.get());
    if (!_dependencies || !form) co_return std::nullopt;
    SongRepository &songs = _dependencies->songs;
    LiveViewContextNotifier &liveViewContext = _dependencies->liveViewContext;
    // Taken before the first suspension: after it no member of the session is read, and the
    // QPointer turns null if the form is deleted meanwhile.
    const std::string songId = _songId.toStdString();
    // Must come before the read, which would otherwise miss the pending edit.
    co_await form->flush();
    std::optional<Song> song = co_await songs.getSongById(songId);
    // A song read after the form has gone opens nothing.
    if (!song || !form || !form->isOpen()) co_return std::nullopt;
    liveViewContext.setValue(makeSongViewContext(*song));
    co_return song;
}

void SongEditorSession::openLiveView(const QJSValue &onOpened, const QJSValue &onDone) {
    // The lambda captures nothing, because its temporary closure ends with this statement while
    // the coroutine may still be suspended; its parameters live on in the coroutine's frame.
    zt::async::unawaited([](QCoro::Task<std::optional<Song>> prepared, QJSValue onOpened,
                            QJSValue onDone) -> QCoro::Task<void> {
        QString failure;
        std::optional<Song> song;
        try {
            song = co_await std::move(prepared);
        } catch (...) {
            failure = QString::fromStdString(errorText(std::current_exception()));
        }
        if (song && onOpened.isCallable()) onOpened.call({QString::fromStdString(song->id())});
        // When there was nothing to open, onOpened is skipped and onDone gets no argument, just as
        // on success.
        if (onDone.isCallable()) onDone.call(failure.isEmpty() ? QJSValueList{} : QJSValueList{failure});
    }(prepareLiveView(), onOpened, onDone));
}

}  // namespace zentrik

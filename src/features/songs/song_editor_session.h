#pragma once

#include "features/live/live_view_context.h"
#include "features/songs/song_editor_form.h"

#include "sqlite/watch.h"

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace zentrik {

class SongRepository;

// What a song editor needs from the application, handed to QML once.
class SongEditorDependencies final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
public:
    SongEditorDependencies(SongRepository &songs, SongEditorFormServices formServices,
                           ActiveEditorSongHolder &activeEditorSong, LiveViewContextNotifier &liveViewContext,
                           QObject *parent = nullptr)
        : QObject(parent),
          songs(songs),
          formServices(formServices),
          activeEditorSong(activeEditorSong),
          liveViewContext(liveViewContext) {}

    SongRepository &songs;
    SongEditorFormServices formServices;
    ActiveEditorSongHolder &activeEditorSong;
    // Set by the live access bar of the mobile editor.
    LiveViewContextNotifier &liveViewContext;
};

// What the editor screen shows besides the form.
class SongEditorSessionState {
    Q_GADGET
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(bool isMissing MEMBER isMissing CONSTANT)
    Q_PROPERTY(QString errorText MEMBER errorText CONSTANT)
public:
    bool isLoading = true;
    bool isMissing = false;  // "Song not found"
    QString errorText;       // "Error: …" when the song's stream failed
};

// One song open in the editor screen: follows the stored song, keeps the
// form on its latest version and publishes it as the active editor song
// (never clearing it). The form lives while the song exists and the session
// shows it; when the song goes, or another song id is set, the form leaves
// (saving a pending edit; a deleted song is not written back) and a new form
// is made for the next song. Declared inside the editor screen, so it goes
// with the screen.
class SongEditorSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zentrik::SongEditorDependencies *dependencies READ dependencies WRITE setDependencies NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(zentrik::SongEditorSessionState state READ state NOTIFY stateChanged)
    Q_PROPERTY(zentrik::SongEditorForm *form READ form NOTIFY formChanged)
public:
    explicit SongEditorSession(QObject *parent = nullptr) : QObject(parent) {}
    ~SongEditorSession() override;

    SongEditorDependencies *dependencies() const { return _dependencies; }
    void setDependencies(SongEditorDependencies *dependencies);
    const QString &songId() const { return _songId; }
    void setSongId(const QString &songId);
    const SongEditorSessionState &state() const { return _state; }
    SongEditorForm *form() const { return _form.get(); }

    // The live access bar's action (mobile variant): saves a pending edit
    // (when the form is valid), reads the song again and, while the form is
    // still shown, makes that song the live view's. The song, or none when
    // there was nothing to open.
    QCoro::Task<std::optional<Song>> prepareLiveView();
    // prepareLiveView() for QML: `onOpened` gets the song id once the live
    // view may open; `onDone` is called in every case, with the error's text
    // on failure.
    Q_INVOKABLE void openLiveView(const QJSValue &onOpened, const QJSValue &onDone);
    // The screen is shown again (its section was left, which cleared the
    // holder): publishes the song it shows as the active editor song again.
    Q_INVOKABLE void publishActiveSong();

signals:
    void dependenciesChanged();
    void songIdChanged();
    void stateChanged();
    void formChanged();

private:
    void follow();
    void show(const std::optional<Song> &song);
    void closeForm();

    SongEditorDependencies *_dependencies = nullptr;
    QString _songId;
    SongEditorSessionState _state;
    std::unique_ptr<SongEditorForm> _form;
    // The song as last delivered, while it exists.
    std::optional<Song> _song;
    zt::sqlite::Subscription _subscription;
};

}  // namespace zentrik

Q_DECLARE_METATYPE(zentrik::SongEditorSessionState)

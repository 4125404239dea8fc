#pragma once

#include "app/audio_mixer_controller.h"
#include "app/song_editor_dialogs.h"
#include "features/export/export_controller.h"
#include "features/linked_audio/linked_audio_section_controller.h"
#include "features/live/live_screen_controller.h"
#include "features/metronome/metronome_screen_controller.h"
#include "features/setlists/setlists_screen_controller.h"
#include "features/setlists/transition_step_dialogs.h"
#include "features/songs/song_editor_form.h"

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QQmlEngine>

#include <QCoro/QCoroTask>

// moc cannot parse the concepts the container's headers use.
#ifndef Q_MOC_RUN
#include "app/live_controller_providers.h"
#include "features/export/export_providers.h"
#include "features/metronome/metronome_providers.h"
#include "features/setlists/setlists_providers.h"
#include "features/songs/songs_providers.h"
#include "providers/container.h"
#endif

namespace zentrik {

// How QML reaches the application's objects: one singleton per QML engine,
// over the provider container, with each controller as a constant property.
// Every object it hands out stays owned by C++ (the container).
//
// A controller lands by declaring its provider next to its class and adding
// here one property and its getter:
//     Q_PROPERTY(zentrik::MetronomeController *metronome READ metronome CONSTANT)
//     MetronomeController *metronome() const { return handOut(metronomeControllerProvider); }
class App : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool desktop READ isDesktop CONSTANT)
    Q_PROPERTY(zentrik::AudioMixerController *audioMixer READ audioMixer CONSTANT)
    Q_PROPERTY(zentrik::MetronomeScreenController *metronome READ metronome CONSTANT)
    Q_PROPERTY(zentrik::LiveScreenController *live READ live CONSTANT)
    Q_PROPERTY(zentrik::SetlistsScreenController *setlists READ setlists CONSTANT)
    Q_PROPERTY(zentrik::TransitionStepDialogs *transitionStepDialogs READ transitionStepDialogs CONSTANT)
    Q_PROPERTY(zentrik::ExportController *exportController READ exportController CONSTANT)
    Q_PROPERTY(zentrik::MetronomePresetList *metronomePresets READ metronomePresets CONSTANT)
    Q_PROPERTY(zentrik::SongsScreenController *songs READ songs CONSTANT)
    Q_PROPERTY(zentrik::SongEditorDependencies *songEditor READ songEditor CONSTANT)
    Q_PROPERTY(zentrik::SongEditorDialogs *songEditorDialogs READ songEditorDialogs CONSTANT)
    // The id of the song open in the song editor, "" for none.
    Q_PROPERTY(QString activeEditorSongId READ activeEditorSongId NOTIFY activeEditorSongChanged)
    // The id of the setlist open in the setlist editor, "" for none.
    Q_PROPERTY(QString activeEditorSetlistId READ activeEditorSetlistId NOTIFY activeEditorSetlistChanged)

public:
    // The container outlives this object.
    explicit App(zt::providers::Container &container);
    ~App() override;

    // Makes this the App of the engine's QML (before anything there uses it).
    void attachTo(QQmlEngine &engine);
    // The App attached to the engine; QML's singleton factory.
    static App *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    // The container behind this App, for the QML singletons of the screens.
    zt::providers::Container &container() const { return _container; }

    bool isDesktop() const;
    AudioMixerController *audioMixer() const;
    MetronomeScreenController *metronome() const { return handOut(metronomeScreenControllerProvider); }
    LiveScreenController *live() const { return handOut(liveScreenControllerProvider); }
    SetlistsScreenController *setlists() const { return handOut(setlistsScreenControllerProvider); }
    TransitionStepDialogs *transitionStepDialogs() const { return handOut(transitionStepDialogsProvider); }
    ExportController *exportController() const { return handOut(exportControllerProvider); }
    MetronomePresetList *metronomePresets() const { return handOut(metronomePresetListProvider); }
    SongsScreenController *songs() const { return handOut(songsScreenControllerProvider); }
    SongEditorDependencies *songEditor() const { return handOut(songEditorDependenciesProvider); }
    SongEditorDialogs *songEditorDialogs() const;

    // The rail's Play, before it goes to the live path: sets the live-view
    // context for the section (the branch index): the song or setlist open in
    // its editor, else the metronome. False, and nothing set, when the
    // section's editor holds nothing.
    Q_INVOKABLE bool setLiveContextForSection(int branch);
    // The desktop rail's Play: in the songs section the open song editors
    // first save their pending edits and the song is read again, so that
    // the live view plays what the editor shows; then the context is set as
    // above, and `onReady` is called (with no arguments) when one was set.
    QCoro::Task<bool> prepareLiveForSection(int branch);
    Q_INVOKABLE void prepareLiveForSection(int branch, const QJSValue &onReady);
    // The user leaves the songs section: the open song editors save their
    // pending edits now.
    Q_INVOKABLE void saveOpenSongEditors();

    QString activeEditorSongId() const;
    // No song is open in the editor (none chosen, or the section left).
    Q_INVOKABLE void clearActiveEditorSong();

    // The backing-track section of a song editor's form, made on first use
    // and owned by the form.
    Q_INVOKABLE zentrik::LinkedAudioSectionController *linkedAudioSection(
        zentrik::SongEditorForm *form) const;

    // The mobile setlist editor's live access bar, before it goes to the live
    // path: the live-view context becomes the watch's setlist as last
    // delivered. False, and nothing set, before one was delivered.
    Q_INVOKABLE bool setLiveContextForSetlist(zentrik::SetlistDetailsWatch *watch);

    QString activeEditorSetlistId() const;
    // The setlist editor's setlist, once its watch has delivered one.
    Q_INVOKABLE void setActiveEditorSetlist(zentrik::SetlistDetailsWatch *watch);
    // No setlist is open in the editor. With an id, only when that one is open.
    Q_INVOKABLE void clearActiveEditorSetlist(const QString &setlistId = QString());

signals:
    void activeEditorSongChanged();
    void activeEditorSetlistChanged();

private:
    // The provider's object, kept in C++'s hands when QML holds it.
    template <typename T>
    T *handOut(const zt::providers::Provider<T> &provider) const {
        T &object = _container.read(provider);
        QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
        return &object;
    }

    zt::providers::Container &_container;
    // The song editor writes its holder from C++; QML hears of it here.
    std::uint64_t _activeSongListener = 0;
};

}  // namespace zentrik

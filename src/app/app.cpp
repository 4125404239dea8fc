/*
 * Answers QML's calls by looking objects up in the provider container, so App itself keeps almost
 * no state. attachTo registers an App for an engine in a table local to this file, and create,
 * which Qt calls when the engine's QML first needs the singleton, only searches that table;
 * attaching must therefore come first. The open song, the open setlist and the live-view context
 * sit in providers, where the getters, the setters and the steps towards the live view all find
 * the same values. Saves of open editors are started without making QML wait.
 */
#include "app/app.h"

#include "app/app_root_providers.h"
#include "app/live_section_context.h"
#include "app/song_form_linked_audio.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/engine_container.h"
#include "core/providers/file_export_providers.h"
#include "features/live/live_providers.h"

#include "async/guarded.h"
#include "async/unawaited.h"

#include <QPointer>

#include <map>

namespace zentrik {

namespace {

// The App of each engine. UI thread.
std::map<const QJSEngine *, QPointer<App>> &attachedApps() {
    static std::map<const QJSEngine *, QPointer<App>> apps;
    return apps;
}

bool setLiveContext(zt::providers::Container &container, AppBranch branch) {
    const auto context = liveContextForSection(branch, container.read(activeEditorSongProvider),
                                               container.read(activeEditorSetlistProvider));
    // With nothing open in the section, the context set earlier stays in place and the caller
    // learns of it from false.
    if (!context) return false;
    container.read(liveViewContextProvider).setValue(*context);
    return true;
}

}  // namespace

App::App(zt::providers::Container &container) : _container(container) {
    // The callback captures this, so the registration must not outlive the App; the destructor
    // ends it by this id, which needs the container to be still alive.
    _activeSongListener =
        _container.read(activeEditorSongProvider).listen([this] { emit activeEditorSongChanged(); });
}

App::~App() {
    _container.read(activeEditorSongProvider).unlisten(_activeSongListener);
    // This has to happen in this destructor: the QPointers to this object are cleared once
    // ~QObject runs, and no entry would then compare equal to this.
    std::erase_if(attachedApps(), [this](const auto &entry) { return entry.second == this; });
}

void App::attachTo(QQmlEngine &engine) {
    // Without this the engine would take ownership of the singleton that create returns and delete
    // an App it did not make.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    attachedApps()[&engine] = this;
    attachEngineContainer(engine, _container);
    // The key is worked out now and later serves only for the lookup, as the engine is mostly torn
    // down when destroyed arrives. With this as context the connection ends with the App, whose
    // destructor removes its own entries.
    QObject::connect(
        &engine, &QObject::destroyed, this,
        zt::async::guarded([key = static_cast<const QJSEngine *>(&engine)] { attachedApps().erase(key); }));
}

App *App::create(QQmlEngine *engine, QJSEngine *) {
    const auto found = attachedApps().find(engine);
    return found == attachedApps().end() ? nullptr : found->second.data();
}

bool App::isDesktop() const {
    // QML reads it: a failure is reported, never thrown into the engine.
    return zt::async::guarded([this] { return zentrik::isDesktop(_container.read(appVariantProvider)); })();
}

AudioMixerController *App::audioMixer() const {
    return zt::async::guarded([this] { return handOut(audioMixerControllerProvider); })();
}

bool App::setLiveContextForSection(int branch) {
    // QML's index is taken as the numeric value of AppBranch, so the enum's values must keep
    // matching the branch indexes.
    return zt::async::guarded([&] { return setLiveContext(_container, static_cast<AppBranch>(branch)); })();
}

// Only the container, which outlives every App, is used after an await.
QCoro::Task<bool> App::prepareLiveForSection(int branch) {
    zt::providers::Container &container = _container;
    if (static_cast<AppBranch>(branch) == AppBranch::songs) {
        auto &activeSong = container.read(activeEditorSongProvider);
        SongRepository &songs = container.read(songRepositoryProvider);
        // The pending edits have to reach the repository before the song is read back below,
        // otherwise the live view would get the text from before them.
        auto flushing = container.read(songEditorSaveQueueProvider).flushOpenEditors();
        co_await std::move(flushing);
        if (const auto &open = activeSong.value()) {
            // From here on `open` is not used again, because the holder can change during the
            // wait. If song A is being read and the user opens B, the ids differ and B stays as it
            // is.
            std::optional<Song> stored = co_await songs.getSongById(open->id());
            // The song may have been closed or deleted meanwhile.
            if (stored && activeSong.value() && activeSong.value()->id() == stored->id())
                activeSong.set(std::move(*stored));
        }
    }
    // This reads the holders anew, so the context follows what is open now rather than what was
    // open when the call began. A song closed during the waits gives false.
    co_return setLiveContext(container, static_cast<AppBranch>(branch));
}

void App::prepareLiveForSection(int branch, const QJSValue &onReady) {
    // The lambda captures nothing and takes parameters instead: those are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    zt::async::unawaited([](App *app, int branch, QJSValue onReady) -> QCoro::Task<void> {
        QPointer<App> self(app);
        const bool ready = co_await app->prepareLiveForSection(branch);
        // The App may have been destroyed during the wait; the callback is then dropped, just as
        // when no context was set or QML passed something that is not a function.
        if (self && ready && onReady.isCallable()) onReady.call();
    }(this, branch, onReady));
}

void App::saveOpenSongEditors() {
    // Returns as soon as the flush has been started, so the edits need not be stored yet when QML
    // goes on.
    zt::async::guarded(
        [this] { zt::async::unawaited(_container.read(songEditorSaveQueueProvider).flushOpenEditors()); })();
}

SongEditorDialogs *App::songEditorDialogs() const {
    return zt::async::guarded([this] { return handOut(songEditorDialogsProvider); })();
}

QString App::activeEditorSongId() const {
    return zt::async::guarded([this] {
        const auto &song = _container.read(activeEditorSongProvider).value();
        return song ? QString::fromStdString(song->id()) : QString();
    })();
}

void App::clearActiveEditorSong() {
    zt::async::guarded([this] { _container.read(activeEditorSongProvider).clear(); })();
}

bool App::setLiveContextForSetlist(SetlistDetailsWatch *watch) {
    return zt::async::guarded([&] {
        if (!watch || !watch->setlist()) return false;
        _container.read(liveViewContextProvider).setValue(makeSetlistViewContext(*watch->setlist()));
        return true;
    })();
}

LinkedAudioSectionController *App::linkedAudioSection(SongEditorForm *form) const {
    return zt::async::guarded([&]() -> LinkedAudioSectionController * {
        if (!form) return nullptr;
        // Handed over as a function, so the providers are read only if and when it is called. The
        // song volume is a function too: it asks the mixer each time and so follows later changes
        // of the slider.
        auto services = [this] {
            AudioMixerController &mixer = _container.read(audioMixerControllerProvider);
            return LinkedAudioSectionServices{
                .picker = _container.read(linkedAudioPickerProvider),
                .fileCheck = _container.read(audioFileCheckProvider),
                .importer = _container.read(linkedAudioImportServiceProvider),
                .pathRepair = _container.read(linkedAudioPathRepairServiceProvider),
                .clipLoader = _container.read(linkedAudioClipLoaderProvider),
                .engine = _container.read(audioEngineProvider),
                .songVolumePercent = [&mixer] { return mixer.state().songVolumePercent(); },
            };
        };
        // The form owns the section; QML must not garbage-collect it when its last script
        // reference goes.
        LinkedAudioSectionController &section = SongFormLinkedAudio::of(*form, services).section();
        QJSEngine::setObjectOwnership(&section, QJSEngine::CppOwnership);
        return &section;
    })();
}

QString App::activeEditorSetlistId() const {
    return zt::async::guarded([this] {
        const auto &setlist = _container.read(activeEditorSetlistProvider).value();
        return setlist ? QString::fromStdString(setlist->id()) : QString();
    })();
}

void App::setActiveEditorSetlist(SetlistDetailsWatch *watch) {
    zt::async::guarded([&] {
        if (!watch || !watch->setlist()) return;
        // Nothing listens to the setlist holder as the constructor does to the song's, so whoever
        // changes it here also has to emit the signal.
        _container.read(activeEditorSetlistProvider).set(*watch->setlist());
        emit activeEditorSetlistChanged();
    })();
}

void App::clearActiveEditorSetlist(const QString &setlistId) {
    zt::async::guarded([&] {
        auto &holder = _container.read(activeEditorSetlistProvider);
        if (!holder.value()) return;
        // An editor that closes late names its own setlist: if "a" is closing while "b" is already
        // open, the ids differ and "b" stays open. Without an id, whatever is open is cleared.
        if (!setlistId.isEmpty() && holder.value()->id() != setlistId.toStdString()) return;
        holder.clear();
        emit activeEditorSetlistChanged();
    })();
}

}  // namespace zentrik

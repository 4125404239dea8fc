/*
 * Runs the application's own provider wiring over fakes for storage, audio and time, and checks
 * that the parts reach each other through it. The live controller takes its tempo from the
 * metronome controller, reacts to the external stop counter and stops the engine when the
 * container is disposed. App sits on top: it turns the open section and the song or setlist held
 * by the active-editor providers into the live view context, and takes unsaved text from open song
 * editors along. The tests change one end of the wiring and read the effect at another.
 */
#include "app/app.h"
#include "app/live_controller_providers.h"
#include "app/router/app_routes.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"
#include "features/live/live_harness.h"
#include "features/live/live_providers.h"
#include "features/metronome/metronome_providers.h"
#include "features/songs/songs_providers.h"
#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/fake_metronome_scheduler.h"
#include "support/fake_settings_repositories.h"
#include "support/in_memory_preset_repository.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/root_overrides.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

namespace zentrik {
namespace {

using namespace zentrik::testing;
using zt::providers::Container;

// The container as the application wires it, over fakes for storage, audio
// and time.
struct LiveWiringFixture : ::testing::Test {
    // The fakes are declared before the container, so they outlive the controllers in it that
    // refer to them.
    FakeClock clock;
    FakeAudioEngine engine;
    InMemorySongRepository songs;
    InMemorySetlistRepository storedSetlists;
    InMemoryPresetRepository presets;
    FakeMetronomeSettingsRepository metronomeStore;
    FakeMixerSettingsRepository mixerStore;
    UnchangedPathRepair pathRepair;
    Container container{rootOverrides(
        AppVariant::desktop, {
                                 audioEngineProvider.overrideWithInstance(engine),
                                 timerFactoryProvider.overrideWithInstance(clock),
                                 songRepositoryProvider.overrideWithInstance(songs),
                                 setlistRepositoryProvider.overrideWithInstance(storedSetlists),
                                 presetRepositoryProvider.overrideWithInstance(presets),
                                 metronomeSettingsRepositoryProvider.overrideWithInstance(metronomeStore),
                                 mixerSettingsRepositoryProvider.overrideWithInstance(mixerStore),
                                 linkedAudioPathRepairServiceProvider.overrideWithInstance(pathRepair),
                                 liveMetronomeTransportProvider.overrideWith([this](zt::providers::Ref &) {
                                     // The live metronome's scheduler is built on the same fake
                                     // clock as the timers, so a test controls both by advancing
                                     // one clock.
                                     return std::make_shared<AudioEngineLiveMetronomeTransport>(
                                         engine, std::make_unique<FakeMetronomeScheduler>(clock),
                                         std::chrono::microseconds(0));
                                 }),
                             })};

    LiveScreenController &live() { return container.read(liveScreenControllerProvider); }
    // Tells whether the operation occurred at all since the last clearCalls(), regardless of how
    // often or in which order.
    bool engineDid(const std::string &operation) const {
        const auto operations = engine.operations();
        return std::ranges::find(operations, operation) != operations.end();
    }
};

using LiveWiringTest = LiveWiringFixture;

TEST_F(LiveWiringTest, TheMetronomePlaysWithTheMetronomeControllersSettings) {
    // Set on the metronome's controller alone; the live controller is never told the 150 directly.
    container.read(metronomeScreenControllerProvider).setBpm(150);
    runTask(live().togglePlaybackAsync());
    EXPECT_TRUE(live().state().isPlaying());
    EXPECT_EQ(live().state().bpm(), 150);
}

TEST_F(LiveWiringTest, AnExternalStopReturnsThePlayingControllerToIdle) {
    runTask(live().togglePlaybackAsync());
    ASSERT_TRUE(live().state().isPlaying());
    auto &counter = container.read(externalAudioStopCounterProvider);
    // The signal is the change of the number, so the test raises whatever value is there by one.
    counter.set(counter.value() + 1);
    EXPECT_FALSE(live().state().isPlaying());
}

TEST_F(LiveWiringTest, DisposingTheContainerSilencesAllAudio) {
    runTask(live().togglePlaybackAsync());
    // The record of the start is emptied to make sure that a stop found below comes from the
    // disposal.
    engine.clearCalls();
    container.dispose();
    EXPECT_TRUE(engineDid("stop"));
}

TEST_F(LiveWiringTest, PlaySetsTheContextOfTheSection) {
    App app(container);
    const auto &context = container.read(liveViewContextProvider);
    auto &setlists = container.read(activeEditorSetlistProvider);

    // Setlists without an open setlist: nothing is set.
    EXPECT_FALSE(app.setLiveContextForSection(static_cast<int>(AppBranch::setlists)));
    EXPECT_EQ(context.value(), metronomeViewContext());

    setlists.set(setlistOf({}));
    EXPECT_TRUE(app.setLiveContextForSection(static_cast<int>(AppBranch::setlists)));
    EXPECT_TRUE(std::holds_alternative<SetlistViewContext>(*context.value()));

    EXPECT_FALSE(app.setLiveContextForSection(static_cast<int>(AppBranch::songs)));
    // Settings has no item of its own to play, so Play falls back to the metronome and replaces
    // the setlist context set above.
    EXPECT_TRUE(app.setLiveContextForSection(static_cast<int>(AppBranch::settings)));
    EXPECT_EQ(context.value(), metronomeViewContext());

    container.read(activeEditorSongProvider).set(liveSong("s1", 2));
    EXPECT_TRUE(app.setLiveContextForSection(static_cast<int>(AppBranch::songs)));
    EXPECT_TRUE(std::holds_alternative<SongViewContext>(*context.value()));
}

TEST_F(LiveWiringTest, PlayInTheSongsSectionPlaysTheSongAsTheEditorShowsItAndLeavingSavesToo) {
    App app(container);
    const Song song = liveSong("s1", 2);
    runTask(songs.saveSong(song));
    SongEditorForm form(container.read(songEditorDependenciesProvider).formServices);
    form.setSong(song);
    // The holder gets the song with its old title, so the new title in the context below can only
    // have come from the form.
    container.read(activeEditorSongProvider).set(song);

    form.setTitleText("Typed just before Play");
    clock.advance(std::chrono::milliseconds(100));  // the auto-save has not fired
    EXPECT_TRUE(runTask(app.prepareLiveForSection(static_cast<int>(AppBranch::songs))));
    const auto *context = std::get_if<SongViewContext>(container.read(liveViewContextProvider).value().get());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->song.title(), "Typed just before Play");

    form.setTitleText("Typed just before leaving");
    app.saveOpenSongEditors();
    // The save runs through a queue, so the repository is read only once the queue is idle.
    runTask(container.read(songEditorSaveQueueProvider).whenIdle());
    EXPECT_EQ(runTask(songs.getSongById("s1"))->title(), "Typed just before leaving");
}

TEST_F(LiveWiringTest, TheSetlistEditorsSetlistIsHeldUntilClosedOrDeleted) {
    App app(container);
    InMemorySetlistRepository setlists;
    runTask(setlists.saveSetlist(setlistOf({})));
    // The watch gets its setlist asynchronously, so the test waits for the first value before it
    // hands the watch to App.
    SetlistDetailsWatch watch(setlists, songs, "setlist");
    while (!watch.setlist()) QCoreApplication::processEvents();

    app.setActiveEditorSetlist(&watch);
    EXPECT_EQ(app.activeEditorSetlistId(), "setlist");
    app.clearActiveEditorSetlist("another");  // deleting another setlist
    EXPECT_EQ(app.activeEditorSetlistId(), "setlist");
    app.clearActiveEditorSetlist("setlist");
    EXPECT_EQ(app.activeEditorSetlistId(), "");
    EXPECT_FALSE(container.read(activeEditorSetlistProvider).value());
}

TEST_F(LiveWiringTest, TheSongEditorsSongReachesThePlayButtonUntilCleared) {
    // On the heap so that App can be destroyed before the container at the end of the test.
    auto app = std::make_unique<App>(container);
    // This songs is the holder of the edited song and hides the fixture's repository of that name.
    auto &songs = container.read(activeEditorSongProvider);
    int changes = 0;
    QObject::connect(app.get(), &App::activeEditorSongChanged, [&] { ++changes; });

    songs.set(liveSong("s1", 2));  // the editor's session, from C++
    EXPECT_EQ(app->activeEditorSongId(), "s1");
    EXPECT_EQ(changes, 1);
    songs.clear();  // deleted from the list
    EXPECT_EQ(app->activeEditorSongId(), "");
    EXPECT_EQ(changes, 2);
    songs.set(liveSong("s2", 2));
    app->clearActiveEditorSong();  // no song chosen, or the section left
    EXPECT_FALSE(songs.value());
    // Setting s2 made it 3 and clearing made it 4.
    EXPECT_EQ(changes, 4);
    app->clearActiveEditorSong();
    EXPECT_EQ(changes, 4) << "clearing an empty holder is no change";

    app.reset();
    // The holder outlives App, so App's destruction must have ended its subscription, or this set
    // would call into a destroyed object.
    songs.set(liveSong("s3", 2));  // no App listens any more
}

}  // namespace
}  // namespace zentrik

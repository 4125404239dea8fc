// The fakes that later tests build on behave like the services they stand for.

#include "core/domain/song.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_settings_repositories.h"
#include "support/in_memory_song_repository.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

const std::string songId = "0d7a1f2e-5b8c-4c1d-9e3f-6a2b4c8d0e1f";

// The id is fixed, so saving again replaces the same record; a blank title is what makes the
// validator refuse the song.
Song song(std::string title) {
    return Song({.id = songId,
                 .title = std::move(title),
                 .createdAt = DateTime{},
                 .startBpm = 120,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 1,
                 .endBar = 4,
                 .tempoChanges = {},
                 .loops = {},
                 .songEvents = {},
                 .beatPatterns = {}});
}

// Runs the task without waiting for it: held tasks stay suspended.
template <typename T>
void start(QCoro::Task<T> &&task, bool &done, std::string &failure) {
    // QCoro tasks start at once and run on after their handle is dropped. The lambda captures
    // nothing because its coroutine may outlive it; parameters live in the coroutine frame
    // instead. done and failure are still references, so the caller's variables must outlive the
    // task.
    [](QCoro::Task<T> task, bool &done, std::string &failure) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const std::exception &error) {
            // Kept as text, since nobody awaits the outer task to receive the exception.
            failure = errorText(error);
        }
        // Reached after a caught failure as well as after success; the failure text tells them
        // apart.
        done = true;
    }(std::move(task), done, failure);
}

TEST(FakeAudioEngineTest, RecordsCallsAndKeepsPreparedVoicesUntilPlayedOrReleased) {
    FakeAudioEngine engine;
    runTask(engine.initialize());
    // Above the range on purpose: masterVolume() answers 1.0 below.
    engine.setMasterVolume(1.5);
    const auto first =
        runTask(engine.prepareLinkedAudioPlayback("/a.mp3", std::chrono::microseconds(-5), 0.5));
    const auto second =
        runTask(engine.prepareLinkedAudioPlayback("/b.mp3", std::chrono::microseconds(0), 1.0));
    runTask(engine.playPreparedLinkedAudio(first));
    runTask(engine.releasePreparedLinkedAudio(second));

    EXPECT_EQ(engine.masterVolume(), 1.0);
    EXPECT_TRUE(engine.preparedVoices().empty());
    EXPECT_EQ(engine.playedPreparedVoices(), std::vector<std::string>{"linked-audio::/a.mp3"});
    // Index 2, because initialize() and setMasterVolume() came first. The log keeps the delay as
    // it was passed, -5.
    EXPECT_EQ(engine.calls()[2], (AudioEngineCall{"prepareLinkedAudioPlayback", {"/a.mp3", "-5", "0.5"}}));
    // The first play used up the voice, so its handle is refused now.
    EXPECT_THROW(runTask(engine.playPreparedLinkedAudio(first)), StateError);
}

TEST(FakeAudioEngineTest, SpeechEndsWhenTheTestSaysAndFailuresComeOnDemand) {
    FakeAudioEngine engine;
    runTask(engine.initialize());
    bool done = false;
    std::string failure;
    // Awaiting this with runTask would not return, as the speech lasts until finishSpeech() is
    // called.
    start(engine.speakCue("Chorus", std::nullopt), done, failure);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine.speechInProgress(), 1u);
    engine.finishSpeech();
    EXPECT_TRUE(done);

    engine.gate("dispose").failWith(StateError("boom"));
    EXPECT_THROW(runTask(engine.dispose()), StateError);
    // A call is recorded even when its gate makes it fail.
    EXPECT_EQ(engine.operations().back(), "dispose");
}

TEST(InMemorySongRepositoryTest, WatchReEmitsAfterSaveAndBeatmapComesFromTheBuilder) {
    InMemorySongRepository repository;
    std::vector<std::size_t> counts;
    auto subscription =
        repository.watchAllSongs().listen([&](const auto &songs) { counts.push_back(songs.size()); });
    while (counts.empty()) QCoreApplication::processEvents();
    // Saved only after the empty list has arrived, so the first count is 0 and the second, 1,
    // comes from this write.
    runTask(repository.saveSong(song("One")));
    while (counts.size() < 2) QCoreApplication::processEvents();
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1}));

    // Saving stored no beatmap, so the load below depends on this call.
    runTask(repository.regenerateBeatmap(songId));
    EXPECT_EQ(runTask(repository.loadSongBeatmap(songId)).countInBarCount(), 1);
    // Without runTask: the validator throws from the call itself, before there is a task.
    EXPECT_THROW(repository.saveSong(song(" ")), InvalidArgumentError);
}

TEST(FakeSettingsRepositoryTest, HeldSaveStoresOnlyWhenCompleted) {
    FakeMixerSettingsRepository repository;
    // Must come before the save, which would otherwise pass the gate and finish inside start().
    repository.gate("save").hold();
    bool done = false;
    std::string failure;
    const auto changed = AudioMixerState::initial().copyWith({.cueVolumePercent = 10});
    start(repository.save(changed), done, failure);
    EXPECT_EQ(repository.saveRequests().size(), 1u);
    EXPECT_EQ(repository.stored(), AudioMixerState::initial());
    // The error is raised at the gate, ahead of the assignment that stores the state, so the
    // initial state remains.
    repository.gate("save").fail(StateError("disk full"));
    EXPECT_EQ(failure, "Bad state: disk full");
    EXPECT_EQ(repository.stored(), AudioMixerState::initial());
}

}  // namespace
}  // namespace zentrik::testing

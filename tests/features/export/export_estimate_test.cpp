// The duration estimate over songs and setlists stored in a real database.

#include "features/export/export_duration_estimator.h"

#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"
#include "core/timing/song_fixtures.h"
#include "db_test_support.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::seconds;
using testing::runTask;

// The members build on one another in declaration order: the file opens the database, the
// repositories take its DAOs, and the estimator reads through both repositories. Reordering them
// would use a member before it exists.
class ExportEstimateTest : public ::testing::Test {
protected:
    // Each test starts with this one song stored as "song". Its 32 beats of 0.5 s last 16 s and
    // the count-in adds 8 beats, or 4 s.
    ExportEstimateTest() {
        // 8 bars at 120 BPM in 4/4 with a two-bar count-in.
        runTask(songs.saveSong(testing::plainSong(8).copyWith({.startBpm = 120, .countInBars = 2})));
    }

    std::chrono::microseconds estimate(ExportSource source, bool includeCountIn) {
        return runTask(estimator.estimate(std::move(source), includeCountIn));
    }
    // The id is fixed, so a second call in the same test replaces the first setlist instead of
    // adding another.
    void saveSetlist(std::vector<SetlistItem> items) {
        runTask(setlists.saveSetlist(
            Setlist({.id = "set", .title = "Set", .createdAt = DateTime{}, .items = std::move(items)})));
    }

    testing::TemporaryDatabaseFile databaseFile;
    std::unique_ptr<AppDatabase> database = databaseFile.open();
    DatabaseSongRepository songs{database->songDao()};
    DatabaseSetlistRepository setlists{database->setlistDao()};
    ExportDurationEstimator estimator{songs, setlists};
};

TEST_F(ExportEstimateTest, ASongCountsItsCountInOnlyWhenIncluded) {
    EXPECT_EQ(estimate(SongExportSource{"song"}, true), seconds(20));
    EXPECT_EQ(estimate(SongExportSource{"song"}, false), seconds(16));
}

// With the flag on, the result is 16 s of song, 4 s for two count-in bars at the song's tempo and
// 5 s of pause. The manual step adds nothing, nor does the song's own count-in. With the flag off,
// the pause goes as well as the count-in.
TEST_F(ExportEstimateTest, ASetlistAddsCountInAndPauseStepsOfEnabledItemsOnly) {
    const std::vector steps = {SetlistTransitionStep({"count", SetlistTransitionStepType::countInBars, 2}),
                               SetlistTransitionStep({"pause", SetlistTransitionStepType::pauseTimer, 5}),
                               SetlistTransitionStep({"wait", SetlistTransitionStepType::manual, 0})};
    // The same song under its own id. Were this item counted, its 7 s pause and another 16 s of
    // song would show in the total.
    auto disabled = testing::setlistItem("song", {}, false).fields();
    disabled.id = "disabled";
    disabled.transitionSteps = {SetlistTransitionStep({"pause2", SetlistTransitionStepType::pauseTimer, 7})};
    saveSetlist({testing::setlistItem("song", steps), SetlistItem(disabled)});
    EXPECT_EQ(estimate(SetlistExportSource{"set"}, true), seconds(16 + 4 + 5));
    EXPECT_EQ(estimate(SetlistExportSource{"set"}, false), seconds(16));
}

// No song "gone" is ever stored. A disabled item is skipped before its song matters, while an
// enabled one fails the whole estimate instead of counting as zero.
TEST_F(ExportEstimateTest, ADeletedSongFailsOnlyWhenItsItemIsEnabled) {
    saveSetlist({testing::setlistItem("song"), testing::setlistItem("gone", {}, false)});
    EXPECT_EQ(estimate(SetlistExportSource{"set"}, true), seconds(16));
    saveSetlist({testing::setlistItem("song"), testing::setlistItem("gone")});
    try {
        estimate(SetlistExportSource{"set"}, true);
        FAIL() << "the estimate did not fail";
    } catch (const std::exception &error) {
        EXPECT_EQ(errorText(error), "Bad state: Song not found: gone");
    }
    // An unknown setlist id is an error too, not an empty setlist of zero length.
    EXPECT_THROW(estimate(SetlistExportSource{"missing"}, true), StateError);
}

}  // namespace
}  // namespace zentrik

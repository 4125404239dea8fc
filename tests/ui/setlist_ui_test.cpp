// A setlist played through with the keyboard in the real program: two songs
// made in the editor, a count-in before the first and a pause before the
// second; what reaches the JACK dummy device is checked against each song's
// ideal grid. And a setlist one of whose songs was deleted: marked in the
// editor, skipped by the live view, which plays the others.

#include "ui/click_onsets.h"
#include "ui/jack_recorder.h"
#include "ui/library_steps.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

std::vector<ExpectedClick> plainBars(int bars, std::int64_t bpm) {
    std::vector<ExpectedClick> grid;
    appendPlainBars(grid, std::chrono::microseconds(0), bars, bpm);
    return grid;
}

// The clicks of one stretch of sound, from its first click at or after `from`.
OnsetCheck checkStretch(const DeviceRecording &recording, std::int64_t from,
                        const std::vector<ExpectedClick> &grid, const char *name) {
    const OnsetCheck check = compareWithGrid(recording, ClickSoundSet::tock, grid, from);
    printOnsets(name, check);
    EXPECT_TRUE(check.misplaced.empty())
        << name << ": " << check.misplaced.size() << " clicks off their place";
    EXPECT_EQ(check.inPlace + check.unrecorded, grid.size()) << name;
    return check;
}

TEST(SetlistUiTest, ASetlistWithACountInAndAPausePlaysThroughOnTheGrid) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
    ScratchHome home;
    ProgramDriver program(home);
    ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();

    ASSERT_STEP(openSongs(program));
    ASSERT_STEP(createSong(program, QStringLiteral("One")));
    ASSERT_STEP(setSongLengthAndTempo(program, QStringLiteral("One"), 2, 100));
    ASSERT_STEP(createSong(program, QStringLiteral("Two")));
    ASSERT_STEP(setSongLengthAndTempo(program, QStringLiteral("Two"), 2, 150));
    ASSERT_STEP(openSetlists(program));
    ASSERT_STEP(createSetlist(program, QStringLiteral("Show")));
    ASSERT_STEP(addSongToSetlist(program, QStringLiteral("Show"), QStringLiteral("One")));
    ASSERT_STEP(addSongToSetlist(program, QStringLiteral("Show"), QStringLiteral("Two")));
    ASSERT_STEP(openSetlist(program, QStringLiteral("Show")));
    ASSERT_STEP(addCountInStep(program, 0, 2));
    ASSERT_STEP(addPauseStep(program, 1, 2));

    JackRecorder recorder(90s);
    ASSERT_TRUE(recorder.open("PortAudio")) << recorder.error();
    ASSERT_STEP(openLiveView(program, QStringLiteral("SETLIST")));

    recorder.start();
    ASSERT_STEP(program.key(QStringLiteral("Space")));
    const QString message = QStringLiteral("livePage/liveTransitionMessage");
    EXPECT_TRUE(program.waitText(message, QStringLiteral("Count-in: 2 bars")))
        << program.lastError().toStdString();
    EXPECT_TRUE(program.waitText(QStringLiteral("livePage/liveSongTitle"), QStringLiteral("One")));
    EXPECT_TRUE(program.waitUntil(
        [&] { return program.property(message, QStringLiteral("text")).toString().startsWith("Pause: "); },
        30s))
        << program.property(message, QStringLiteral("text")).toString().toStdString();
    EXPECT_TRUE(program.waitText(QStringLiteral("livePage/liveSongTitle"), QStringLiteral("Two")));
    ASSERT_TRUE(program.waitText(message, QStringLiteral("Setlist complete"), 30s))
        << program.lastError().toStdString();
    ASSERT_TRUE(recorder.waitForQuiet(300ms, 10s)) << recorder.error();
    const DeviceRecording recording = recorder.stop();
    std::printf("recorder: %s\n", recording.summary().c_str());
    ASSERT_EQ(recording.environmentFault(), "");
    const auto &left = recording.left;

    // Two stretches of clicks, the pause between them.
    const auto starts = soundStarts(left, recordingRate / 10);
    ASSERT_FALSE(starts.empty());
    std::size_t second = 1;
    while (second < starts.size() && starts[second] - starts[second - 1] < recordingRate * 3 / 2) ++second;
    ASSERT_LT(second, starts.size()) << "no pause heard";
    const double pause = static_cast<double>(starts[second] - starts[second - 1]) / recordingRate;
    // The two seconds' pause from One's last click, and at most that beat and
    // the start of Two besides (counted in device frames, which fall behind the
    // program's clock on a loaded machine).
    EXPECT_GT(pause, 1.9);
    EXPECT_LT(pause, 2.0 + 0.6 + 1.0);

    const std::int64_t margin = recordingRate / 100;
    // The count-in runs into One on one grid: 2 + 2 bars at 100 BPM.
    checkStretch(recording, starts.front() - margin, plainBars(4, 100), "One");
    checkStretch(recording, starts[second] - margin, plainBars(2, 150), "Two");
    EXPECT_EQ(starts.size() - second, 8u) << "clicks of Two";
}

TEST(SetlistUiTest, ASetlistWithADeletedSongPlaysItsOtherSongs) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
    ScratchHome home;
    ProgramDriver program(home);
    ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();

    ASSERT_STEP(openSongs(program));
    for (const char *title : {"One", "Gone", "Two"}) {
        ASSERT_STEP(createSong(program, QString::fromLatin1(title)));
        ASSERT_STEP(setSongLengthAndTempo(program, QString::fromLatin1(title), 2, 150));
    }
    ASSERT_STEP(openSetlists(program));
    ASSERT_STEP(createSetlist(program, QStringLiteral("Gig")));
    for (const char *title : {"One", "Gone", "Two"})
        ASSERT_STEP(addSongToSetlist(program, QStringLiteral("Gig"), QString::fromLatin1(title)));
    ASSERT_STEP(openSetlist(program, QStringLiteral("Gig")));
    ASSERT_STEP(openSongs(program));
    ASSERT_STEP(deleteSong(program, QStringLiteral("Gone")));

    // Back in the setlists section the open setlist marks the item, and the
    // rail's Play plays it.
    ASSERT_STEP(openSection(program, 2, QStringLiteral("setlistEditorScreen")));
    ASSERT_STEP(program.waitShown(QStringLiteral("setlistItemsList/setlistItem-*[1]/itemSongDeleted")));
    ASSERT_STEP(openLiveView(program, QStringLiteral("SETLIST")));
    ASSERT_STEP(program.key(QStringLiteral("Space")));
    EXPECT_TRUE(program.waitText(QStringLiteral("livePage/liveSongTitle"), QStringLiteral("One")))
        << program.lastError().toStdString();
    EXPECT_TRUE(program.waitText(QStringLiteral("livePage/liveSongPosition"), QStringLiteral("1 / 2")));
    EXPECT_TRUE(program.waitText(QStringLiteral("livePage/liveSongTitle"), QStringLiteral("Two")))
        << program.lastError().toStdString();
    ASSERT_TRUE(program.waitText(QStringLiteral("livePage/liveTransitionMessage"),
                                 QStringLiteral("Setlist complete"), 30s))
        << program.lastError().toStdString();
    EXPECT_FALSE(program.find(QStringLiteral("livePage/liveErrorMessage")).visible);
}

}  // namespace
}  // namespace zentrik::testing

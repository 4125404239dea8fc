// The live screen in the real program: opened from the metronome section with
// the rail's Play, started and stopped with Space, its clicks recorded where
// the JACK dummy device receives them.

#include "ui/click_onsets.h"
#include "ui/jack_recorder.h"
#include "ui/library_steps.h"

#include <QGuiApplication>

#include <cstdio>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

TEST(LiveUiTest, SpaceStartsAndStopsTheMetronomeWhoseClicksReachTheDevice) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
    ScratchHome home;
    ProgramDriver program(home);
    ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();
    JackRecorder recorder(60s);
    ASSERT_TRUE(recorder.open("PortAudio")) << recorder.error();

    ASSERT_STEP(openLiveView(program, QStringLiteral("METRONOME")));
    const QString button = QStringLiteral("livePage/livePlayStopButton");
    const auto label = [&] { return program.property(button, QStringLiteral("label")).toString(); };
    EXPECT_EQ(label(), QStringLiteral("Play"));

    recorder.start();
    ASSERT_TRUE(program.key(QStringLiteral("Space")));
    EXPECT_TRUE(program.waitUntil([&] { return label() == QStringLiteral("Stop"); }));
    // Two whole bars at the default 120 BPM in 4/4.
    const QString position = QStringLiteral("livePage/livePosition");
    EXPECT_TRUE(program.waitText(position, QStringLiteral("Bar 3 · Beat 2")))
        << program.lastError().toStdString();
    ASSERT_TRUE(program.key(QStringLiteral("Space")));
    EXPECT_TRUE(program.waitUntil([&] { return label() == QStringLiteral("Play"); }));
    EXPECT_TRUE(program.waitText(position, QStringLiteral("Stopped")));
    // The clicks stop: half a second of silence comes, which a click every half
    // second never leaves.
    ASSERT_TRUE(recorder.waitForQuiet(500ms, 10s)) << recorder.error();
    const DeviceRecording recording = recorder.stop();
    std::printf("recorder: %s\n", recording.summary().c_str());
    ASSERT_EQ(recording.environmentFault(), "");

    // A click every half second from the first, accented on each downbeat.
    const auto starts = soundStarts(recording.left, recordingRate / 10);
    ASSERT_GE(starts.size(), 9u) << "clicks heard: " << starts.size();
    std::vector<ExpectedClick> grid;
    const auto lastPlace = starts.back() - starts.front();
    for (std::int64_t n = 0; gridFrames(500ms * n) <= lastPlace + recordingRate / 4; ++n)
        grid.push_back({500ms * n, n % 4 == 0 ? ClickSoundVariant::accentHigh : ClickSoundVariant::normal});
    const OnsetCheck check = compareWithGrid(recording, ClickSoundSet::tock, grid);
    printOnsets("Metronome", check);
    EXPECT_TRUE(check.misplaced.empty()) << check.misplaced.size() << " clicks off their place";
    EXPECT_EQ(check.inPlace + check.unrecorded, grid.size());

    // Once stopped, Escape closes the live view.
    ASSERT_TRUE(program.key(QStringLiteral("Escape")));
    EXPECT_TRUE(program.waitGone(QStringLiteral("livePage"))) << program.lastError().toStdString();
    EXPECT_TRUE(program.waitShown(QStringLiteral("metronomePage")));
}

}  // namespace
}  // namespace zentrik::testing

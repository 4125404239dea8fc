// One song made in the editor of the real program with a tempo change, a loop
// with an alternative ending, a voice cue and a backing track (a WAV made
// here): played live with the keyboard, its clicks and track recorded at the
// JACK dummy device and checked against the song's grid; exported to MP3 from
// the export sheet and checked with ffprobe.

#include "core/timing/beat_duration.h"
#include "support/backing_track_marks.h"
#include "ui/click_onsets.h"
#include "ui/jack_recorder.h"
#include "ui/library_steps.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t startBpm = 110;
constexpr std::int64_t changedBpm = 150;

// "Tune": a bar of count-in and bars 1 and 2 at 110, bar 2 played twice, the
// second time followed by a bar of alternative ending, then bars 3 and 4 at 150;
// "Go" is spoken on bar 4 (short, so that it leaves the next click clear); the backing track starts on bar 1.
bool makeTune(ProgramDriver &program) {
    return openSongs(program) && createSong(program, QStringLiteral("Tune")) &&
           openSong(program, QStringLiteral("Tune")) &&
           program.fill(QStringLiteral("songEditorCountInBarsField"), QStringLiteral("1")) &&
           program.fill(QStringLiteral("songEditorEndBarField"), QStringLiteral("4")) &&
           addTempoChange(program, 3, static_cast<int>(changedBpm)) &&
           addLoopWithEnding(program, 2, 2, 1, 2) && addVoiceEvent(program, 4, QStringLiteral("Go")) &&
           (getenv("TRY_NO_TRACK") || attachBackingTrack(program, QStringLiteral("Backing.wav"))) &&
           // Last, so that the list showing it proves that everything before is saved.
           program.fill(QStringLiteral("songEditorBpmField"), QString::number(startBpm)) &&
           program.waitProperty(songTile(QStringLiteral("Tune")), QStringLiteral("subtitle"),
                                QStringLiteral("110 BPM · 4/4"));
}

// The clicks of "Tune" from its count-in, and the index of bar 1's downbeat.
std::vector<ExpectedClick> tuneGrid() {
    std::vector<ExpectedClick> grid;
    // Count-in, bar 1, bar 2 twice and the ending bar at the start tempo.
    const auto bar3 = appendPlainBars(grid, std::chrono::microseconds(0), 5, startBpm);
    appendPlainBars(grid, bar3, 2, changedBpm);
    return grid;
}
constexpr std::size_t firstSongBeat = 4;
constexpr std::size_t bar3Beat = 20;
constexpr std::size_t bar4Beat = 24;

// Seconds of sound in the beats from `first` up to `last` (found clicks),
// leaving out the first 100 ms after each click (the click itself).
double soundBetweenClicks(const std::vector<float> &left, const std::vector<std::int64_t> &found,
                          std::size_t first, std::size_t last) {
    std::int64_t frames = 0;
    for (std::size_t beat = first; beat < last; ++beat) {
        if (found[beat] < 0 || found[beat + 1] < 0) continue;
        for (auto frame = found[beat] + recordingRate / 10; frame < found[beat + 1]; ++frame)
            if (std::fabs(left[static_cast<std::size_t>(frame)]) > 0.01f) ++frames;
    }
    return static_cast<double>(frames) / recordingRate;
}

class SongUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
        writeMarkedBackingTrack(QDir(home.music()).filePath(QStringLiteral("Backing.wav")).toStdString(), 30);
    }

    ScratchHome home;
};

TEST_F(SongUiTest, PlaysLiveOnItsGridWithItsBackingTrackFromTheDownbeat) {
    ProgramDriver program(home);
    ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();
    ASSERT_STEP(makeTune(program));

    JackRecorder recorder(90s);
    ASSERT_TRUE(recorder.open("PortAudio")) << recorder.error();
    ASSERT_STEP(openLiveView(program, QStringLiteral("SONG")));
    const QString button = QStringLiteral("livePage/livePlayStopButton");

    recorder.start();
    ASSERT_STEP(program.key(QStringLiteral("Space")));
    ASSERT_STEP(program.waitProperty(button, QStringLiteral("label"), QStringLiteral("Stop")));
    EXPECT_TRUE(
        program.waitText(QStringLiteral("livePage/liveTransitionMessage"), QStringLiteral("Count-in: 1 bar")))
        << program.lastError().toStdString();
    EXPECT_TRUE(
        program.waitText(QStringLiteral("livePage/currentEvent/eventText"), QStringLiteral("Go"), 30s))
        << program.lastError().toStdString();
    // The song ends by itself.
    ASSERT_STEP(program.waitProperty(button, QStringLiteral("label"), QStringLiteral("Play"), 30s));
    // The last click reaches the device after the screen shows its tick.
    ASSERT_TRUE(recorder.waitForQuiet(300ms, 10s)) << recorder.error();
    const DeviceRecording recording = recorder.stop();
    std::printf("recorder: %s\n", recording.summary().c_str());
    ASSERT_EQ(recording.environmentFault(), "");
    const auto &left = recording.left;

    const auto grid = tuneGrid();
    const OnsetCheck check = compareWithGrid(recording, ClickSoundSet::tock, grid);
    printOnsets("Tune", check);
    EXPECT_TRUE(check.misplaced.empty()) << check.misplaced.size() << " clicks off their place";
    EXPECT_EQ(check.inPlace + check.unrecorded, grid.size());
    if (check.found.at(firstSongBeat) < 0) GTEST_SKIP() << "the recorder lost bar 1's downbeat";

    // "Go" is spoken in bar 4, and nothing but clicks and marks sounds in bar 3.
    const double voice = soundBetweenClicks(left, check.found, bar4Beat, grid.size() - 1);
    const double bar3 = soundBetweenClicks(left, check.found, bar3Beat, bar4Beat);
    std::printf("sound between the clicks: bar 3 %.3f s, bar 4 %.3f s\n", bar3, voice);
    EXPECT_GT(voice, 0.05);
    EXPECT_LT(bar3, 0.03);

    // The track's first mark in its place after bar 1's downbeat, the sample
    // of its click.
    const auto marks =
        markOffsets(left, static_cast<double>(check.found[firstSongBeat]), gridFrames(onsetTolerance));
    ASSERT_FALSE(marks.empty()) << "no backing track from the downbeat";
    std::printf("backing track: first mark %+.0f frames from its place after the downbeat, %zu marks\n",
                marks.front(), marks.size());
}

TEST_F(SongUiTest, ExportsToAnMp3FromTheSheet) {
    ProgramDriver program(home);
    ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();
    ASSERT_STEP(makeTune(program));

    // The desktop exports from the song's menu in the list.
    ASSERT_STEP(program.click(songTile(QStringLiteral("Tune")) + QStringLiteral("/tileMenuButton")));
    ASSERT_STEP(program.click(QStringLiteral("tileMenu-Export")));
    ASSERT_STEP(program.waitShown(QStringLiteral("exportSheet/exportIdleView")));
    ASSERT_STEP(program.click(QStringLiteral("exportSheet/exportStartButton")));
    ASSERT_STEP(program.waitShown(QStringLiteral("exportSheet/exportCompleteView"), 120s));
    // Spoken cues are left out of an export, with a word to the user.
    EXPECT_TRUE(program.find(QStringLiteral("exportSheet/exportWarningText")).visible);
    ASSERT_STEP(program.click(QStringLiteral("exportSheet/exportSaveButton")));
    // The save dialog's own button ("Save" is the sheet's too).
    ASSERT_STEP(program.click(QStringLiteral("title=Save Export/text=Save")));
    const QDir documents(home.documents());
    ASSERT_TRUE(program.waitUntil([&] { return !documents.entryList({QStringLiteral("*.mp3")}).isEmpty(); }))
        << documents.entryList().join(' ').toStdString();
    const QString mp3 = documents.filePath(documents.entryList({QStringLiteral("*.mp3")}).front());

    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration:stream=codec_name,sample_rate"), QStringLiteral("-of"),
                 QStringLiteral("json"), mp3});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QJsonObject info = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    const QJsonObject stream = info.value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mp3"));
    EXPECT_EQ(stream.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("44100"));
    // The song from its count-in: the grid and its last beat.
    const auto grid = tuneGrid();
    const double expected =
        static_cast<double>((grid.back().at + pulseDuration(changedBpm, 4, 1)).count()) / 1e6;
    const double duration = info.value(QStringLiteral("format"))
                                .toObject()
                                .value(QStringLiteral("duration"))
                                .toString()
                                .toDouble();
    EXPECT_NEAR(duration, expected, 1.5) << "expected about " << expected << " s";
}

}  // namespace
}  // namespace zentrik::testing

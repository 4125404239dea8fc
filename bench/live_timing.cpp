// How exactly live playback sounds: the real live controller, transport,
// click engine and precision scheduler drive the audio engine over the mixer,
// whose null output is paced like a sound card and records what it renders.
// Every click onset is found in the recording and compared with the ideal grid
// of the pulses the screen showed (anchored on the median offset: the output's
// constant latency is no error); the backing track carries noise marks about
// every second, found against their places after the first song downbeat.
//
// Scenarios: (a) a song with tempo and meter changes, a loop with an
// alternative ending and a backing track; (b) a setlist whose count-in step
// runs into its song; (c) interval training across two tempo steps. Each runs
// idle, with the UI thread busy (5 ms tasks back to back), on a device clock
// running 100 ppm fast against the steady clock, and with the real live
// screen shown over the controller in a 1440 x 900 window: its beat flashes,
// tempo pulses and glow share the UI thread with the ticks, as in the program.
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target live_timing. Run it on a display, such as Xvfb's: xvfb-run -a -s
// "-screen 0 1920x1080x24" build-release/bin/live_timing (the screen is
// drawn on whatever Qt platform is in force; the row names it). Arguments:
// --quick for short runs (the ctest smoke run); a scenario letter (a, b or c)
// to run only that one; --mode and the start of a mode's name ("live") to run
// only that mode. With LIVE_TIMING_DEBUG set, every pulse's expected
// and found place is listed.

#include "core/timing/song_fixtures.h"
#include "features/live/live_audio_rig.h"
#include "support/backing_track_marks.h"

#include "kit/app_fonts.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;

struct Mode {
    std::string name;
    bool busy;
    double skewPpm;
    bool screen = false;
};

// The live screen of the program over the rig's controller, shown while it plays.
class ShownLiveScreen {
public:
    ShownLiveScreen(LiveScreenController &controller, const LiveViewContext &context) {
        const char *kind = std::holds_alternative<SongViewContext>(*context.get())      ? "song"
                           : std::holds_alternative<SetlistViewContext>(*context.get()) ? "setlist"
                                                                                        : "metronome";
        _view.setInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(&controller)},
             {QStringLiteral("contextKind"), QString::fromLatin1(kind)}});
        _view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.resize(1440, 900);
        _view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/LiveScreen/LiveScreen.qml")));
        if (_view.status() != QQuickView::Ready) {
            for (const auto &error : _view.errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            std::exit(1);
        }
        _view.show();
    }

private:
    QQuickView _view;
};

struct Scenario {
    const char *name;
    // Sets up the rig and returns what to play, the pulse the backing track
    // starts on, and, for an open-ended playback, when to stop it.
    std::function<std::tuple<LiveViewContext, std::optional<std::size_t>,
                             std::optional<std::chrono::milliseconds>>(LiveAudioRig &)>
        prepare;
    int seconds;
};

Song songWithTrack(Song song, const std::string &track) {
    return song.copyWith({.linkedAudio = LinkedAudioFile({.filePath = track,
                                                          .displayName = "track",
                                                          .offsetMillis = 0,
                                                          .volumePercent = 100,
                                                          .playInLiveMode = true})});
}

void printRow(const char *scenario, const Mode &mode, const LiveTimingResult &result) {
    std::printf("%-34s %-22s %4zu %7zu %7zu   %6.0f / %6.0f / %6.0f", scenario, mode.name.c_str(),
                result.expected, result.missing, result.doubled, result.onsetErrorMicroseconds.p50,
                result.onsetErrorMicroseconds.p99, result.onsetErrorMicroseconds.max);
    if (result.trackOffsetAtStart)
        std::printf("   %+6.1f   %+8.1f / %+8.1f", *result.trackOffsetAtStart,
                    *result.trackOffsetAtStart * 1e6 / recordingRate,
                    *result.trackOffsetAtEnd * 1e6 / recordingRate);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace
}  // namespace zentrik

int main(int argc, char **argv) {
    using namespace zentrik;
    using namespace zentrik::testing;
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerAppFonts();
    bool quick = false;
    std::string only;
    std::string onlyMode;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            onlyMode = argv[++i];
        else
            only = std::string("(") + argv[i] + ")";
    }

    QTemporaryDir folder;
    const auto track = folder.filePath("track.wav").toStdString();
    writeMarkedBackingTrack(track, quick ? 20 : 90);
    const std::int64_t tailBars = quick ? 2 : 40;

    const std::vector<Scenario> scenarios{
        {"(a) song: tempo, meter, loop, track",
         [&](LiveAudioRig &rig) {
             // 4/4 at 120, then 3/4 at 150 with bar 3..4 played twice (the
             // second pass ending on its own bar), eighths in bar 5, the rest at 150.
             const Song song = songWithTrack(
                 plainSong(5 + tailBars)
                     .copyWith({.startBpm = 120,
                                .tempoChanges = std::vector{tempoChange("t", 3, 150, 3, 4)},
                                .loops = std::vector{loop("l", 3, 4, 1, {ending("e", 2, 1)})},
                                .beatPatterns =
                                    std::vector{pattern("p", 5, {AccentLevel::high}, Subdivision::two)}}),
                 track);
             rig.addSong(song);
             return std::tuple{makeSongViewContext(song), std::optional<std::size_t>(0),
                               std::optional<std::chrono::milliseconds>()};
         },
         quick ? 20 : 90},
        {"(b) setlist: count-in step into song",
         [&](LiveAudioRig &rig) {
             const Song song = songWithTrack(plainSong(2 + tailBars).copyWith({.startBpm = 132}), track);
             rig.addSong(song);
             const Setlist setlist(
                 {.id = "l",
                  .title = "Gig",
                  .createdAt = DateTime{},
                  .items = {SetlistItem(
                      {.id = "i",
                       .songId = song.id(),
                       .songTitle = "Song",
                       .playbackEnabled = true,
                       .playAttachedAudio = true,
                       .transitionSteps = {SetlistTransitionStep(
                           {.id = "c", .type = SetlistTransitionStepType::countInBars, .value = 2})}})}});
             return std::tuple{makeSetlistViewContext(setlist), std::optional<std::size_t>(8),
                               std::optional<std::chrono::milliseconds>()};
         },
         quick ? 20 : 90},
        {"(c) interval training, two steps",
         [&](LiveAudioRig &rig) {
             rig.metronome.state =
                 rig.metronome.state.copyWith({.bpm = 100,
                                               .subdivision = Subdivision::two,
                                               .intervalSettings = IntervalSettings(
                                                   {.interval = 3s, .bpmStepEnabled = true, .bpmStep = 20})});
             return std::tuple{metronomeViewContext(), std::optional<std::size_t>(),
                               std::optional<std::chrono::milliseconds>(9500ms)};
         },
         20},
    };
    const Mode modes[] = {
        {"idle", false, 0.0},
        {"UI busy (5 ms tasks)", true, 0.0},
        {"device +100 ppm", false, 100.0},
        {"live screen (" + QGuiApplication::platformName().toStdString() + ")", false, 0.0, true}};

    std::printf(
        "live_timing: onset error in microseconds (|error| p50 / p99 / max); backing track: offset of its\n"
        "first mark from its downbeat in samples, and the click-to-track offset in microseconds at the\n"
        "first and the last mark.\n");
    std::printf(
        "targets: no missing or doubled click; p99 <= 100 us idle, <= 200 us busy; track within 1 ms\n"
        "(44 samples) of its downbeat; no growth of the click-to-track offset on the skewed device.\n\n");
    std::printf("%-34s %-22s %4s %7s %7s   %-24s   %-6s   %s\n", "scenario", "mode", "clicks", "missing",
                "doubled", "onset error", "track", "click-to-track start / end");
    for (const auto &scenario : scenarios) {
        if (!only.empty() && !std::string(scenario.name).starts_with(only)) continue;
        for (const auto &mode : modes) {
            if (!onlyMode.empty() && !mode.name.starts_with(onlyMode)) continue;
            // The smoke run checks that it works, the screen included.
            if (quick && (mode.busy || mode.skewPpm != 0.0)) continue;
            LiveAudioRig rig(scenario.seconds + 5, mode.skewPpm);
            auto [context, songStart, stopAfter] = scenario.prepare(rig);
            std::optional<ShownLiveScreen> screen;
            if (mode.screen) screen.emplace(rig.controller(), context);
            rig.play(context, std::chrono::seconds(scenario.seconds), stopAfter, mode.busy);
            screen.reset();
            printRow(scenario.name, mode, rig.analyse(songStart));
        }
    }
    return 0;
}

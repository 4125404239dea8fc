// How exactly live playback sounds: the real live controller, transport,
// click engine and precision scheduler drive the audio engine over the mixer,
// whose null output is paced like a sound card and records what it renders.
// Every click is found in the recording and compared with the grid of the
// pulses the screen showed, in the frames the device played, from the first
// click; the backing track carries noise marks about every second, its first
// found against the first song downbeat's grid frame.
//
// Scenarios: (a) a song with tempo and meter changes, a loop with an
// alternative ending and a backing track; (b) a setlist whose count-in step
// runs into its song; (c) interval training across two tempo steps. Modes:
// an exact device with the UI thread idle, busy (5 ms tasks back to back),
// blocked for 80 ms once a second, and drawing the real live screen over the
// controller in a 1440 x 900 window (its beat flashes, tempo pulses and glow
// share the UI thread with the ticks, as in the program); then devices that
// run 0.5 % and 10 % slow, 0.5 % fast, and that lose 2 % and 10 % of their
// cycles in bursts of 1 to 4 blocks, each with the UI thread busy. Each run
// prints one line:
//   live_timing <scenario> <mode>: clicks <found>/<expected>, late <n>,
//   device-frame error p50/p99/max <a>/<b>/<c> samples, backing track <d> samples
// where a click counts as found within half a pulse of its grid frame, late
// counts the sounds whose start reached the mixer after their frame, and "-"
// stands for a figure the run has none of.
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target live_timing. Run it on a display, such as Xvfb's: xvfb-run -a -s
// "-screen 0 1920x1080x24" build-release/bin/live_timing (the screen is
// drawn on whatever Qt platform is in force; the row names it). Arguments:
// --quick for short runs of the exact device (the ctest smoke run); a
// scenario letter (a, b or c) to run only that one; --mode and the start of a
// mode's name ("loses") to run only those modes. With LIVE_TIMING_DEBUG set,
// every pulse's expected and found place is listed.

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
    UiLoad load = UiLoad::idle;
    zt::mixer::NullOutputTiming device = {};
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
    const char *letter;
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

std::string orDash(const std::optional<double> &value) {
    return value ? std::to_string(std::llround(*value)) : "-";
}

void printLine(const char *scenario, const Mode &mode, const LiveTimingResult &result) {
    const bool any = result.found > 0;
    std::printf(
        "live_timing %s %s: clicks %zu/%zu, late %s, device-frame error p50/p99/max %s/%s/%s samples, "
        "backing track %s samples\n",
        scenario, mode.name.c_str(), result.found, result.expected, std::to_string(result.lateStarts).c_str(),
        orDash(any ? std::optional(result.errorFrames.p50) : std::nullopt).c_str(),
        orDash(any ? std::optional(result.errorFrames.p99) : std::nullopt).c_str(),
        orDash(any ? std::optional(result.errorFrames.max) : std::nullopt).c_str(),
        orDash(result.trackOffset).c_str());
    if (result.doubled > 0) std::printf("  (%zu clicks sounded twice)\n", result.doubled);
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
            only = argv[i];
    }

    QTemporaryDir folder;
    const auto track = folder.filePath("track.wav").toStdString();
    writeMarkedBackingTrack(track, quick ? 20 : 45);
    const std::int64_t tailBars = quick ? 2 : 14;

    const std::vector<Scenario> scenarios{
        {"a",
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
         quick ? 16 : 40},
        {"b",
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
         quick ? 14 : 40},
        {"c",
         [&](LiveAudioRig &rig) {
             // The signal sounds when the 1 s timer notices an interval's end,
             // off the grid: silent here, so that it masks no click.
             rig.mixer.cue = 0.0;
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
    const std::vector<Mode> modes{
        {"exact"},
        {"ui-busy", UiLoad::busy},
        {"ui-blocked-80ms", UiLoad::blocked},
        {"screen-" + QGuiApplication::platformName().toStdString(), UiLoad::idle, {}, true},
        {"slow-0.5%", UiLoad::busy, {.skewPpm = -5000.0}},
        {"slow-10%", UiLoad::busy, {.skewPpm = -100000.0}},
        {"fast-0.5%", UiLoad::busy, {.skewPpm = 5000.0}},
        {"loses-2%", UiLoad::busy, {.lostCycleShare = 0.02}},
        {"loses-10%", UiLoad::busy, {.lostCycleShare = 0.10}},
    };

    std::printf(
        "targets: clicks found = expected, late 0, device-frame error p99 <= 1 and max <= 2 samples,\n"
        "backing track within 1 sample of its downbeat, in every mode.\n");
    for (const auto &scenario : scenarios) {
        if (!only.empty() && only != scenario.letter) continue;
        for (const auto &mode : modes) {
            if (!onlyMode.empty() && !mode.name.starts_with(onlyMode)) continue;
            // The smoke run checks that it works on the exact device.
            if (quick && mode.name != "exact") continue;
            LiveAudioRig rig(scenario.seconds + 5, mode.device);
            auto [context, songStart, stopAfter] = scenario.prepare(rig);
            std::optional<ShownLiveScreen> screen;
            if (mode.screen) screen.emplace(rig.controller(), context);
            rig.play(context, std::chrono::seconds(scenario.seconds), stopAfter, mode.load);
            screen.reset();
            printLine(scenario.letter, mode, rig.analyse(songStart));
        }
    }
    return 0;
}

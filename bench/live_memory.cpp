// How much memory live playback holds: the real live controller and audio
// engine on the mixer's paced null output play a setlist of 20 songs, each
// with a 5-minute backing track of its own (WAV and FLAC files, generated
// here), through the preload window that showing the setlist starts and three
// song handovers, then Stop. It prints the resident memory of the idle
// program (engine started, nothing shown), the peak, and the figure after
// Stop, and how often the streaming reader came late, on one line:
//   live_memory: idle <a> MB, peak <b> MB, after stop <c> MB, reader late <n>
// Targets: peak at most 150 MB over idle; after Stop back within 20 MB of
// idle; reader late 0.
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target live_memory. Needs ffmpeg (for the FLAC files). With --quick,
// tracks of 20 s instead of 5 minutes.

#include "generated_audio.h"
#include "process_memory.h"

#include "core/timing/song_fixtures.h"
#include "features/live/live_audio_rig.h"
#include "support/recorded_clicks.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zentrik;
using namespace std::chrono_literals;

constexpr int kSongs = 20;
constexpr std::int64_t kHandovers = 3;

// Two bars of 4/4 at 240 BPM (about 3 s with the silent bar of a handover),
// the backing track at full volume.
Song song(int n, const QString &track) {
    auto fields = testing::plainSong(2, 240).fields();
    fields.id = "song-" + std::to_string(n);
    fields.title = "Song " + std::to_string(n);
    fields.linkedAudio = LinkedAudioFile({.filePath = track.toStdString(),
                                          .displayName = "track",
                                          .offsetMillis = 0,
                                          .volumePercent = 100,
                                          .playInLiveMode = true});
    return Song(std::move(fields));
}

// Runs the event loop until the resident memory has stayed within 1 MB for a
// second (the preloading has settled), at most `limit`.
void runUntilMemorySettles(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    double last = bench::residentMegabytes();
    int steady = 0;
    while (std::chrono::steady_clock::now() < end && steady < 10) {
        testing::runEventLoopFor(100ms);
        const double now = bench::residentMegabytes();
        steady = std::fabs(now - last) < 1.0 ? steady + 1 : 0;
        last = now;
    }
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool quick = QCoreApplication::arguments().contains("--quick");
    const QTemporaryDir folder;
    const QString wave = folder.filePath("track.wav");
    const QString flac = folder.filePath("track.flac");
    bench::writeBackingTrack(wave, quick ? 20.0 : bench::kTrackSeconds);
    bench::convertWithFfmpeg(wave, flac);

    std::vector<Song> songs;
    std::vector<SetlistItem> items;
    for (int n = 1; n <= kSongs; ++n) {
        // A file of its own per song (a hard link: no disk space), every
        // other one FLAC.
        const QString &original = n % 2 == 0 ? flac : wave;
        const QString own =
            folder.filePath(QStringLiteral("track-%1.%2").arg(n).arg(n % 2 == 0 ? "flac" : "wav"));
        std::filesystem::create_hard_link(original.toStdString(), own.toStdString());
        songs.push_back(song(n, own));
        items.emplace_back(SetlistItem::Fields{.id = "item-" + std::to_string(n),
                                               .songId = songs.back().id(),
                                               .songTitle = songs.back().title(),
                                               .playbackEnabled = true,
                                               .playAttachedAudio = true,
                                               .transitionSteps = {}});
    }
    const Setlist setlist({.id = "set", .title = "Gig", .createdAt = DateTime{}, .items = std::move(items)});

    double idle = 0;
    double peak = 0;
    double afterStop = 0;
    std::uint64_t readerLate = 0;
    {
        testing::LiveAudioRig rig(1);
        for (const auto &each : songs) rig.addSong(each);
        rig.startEngine();
        testing::runEventLoopFor(500ms);
        idle = bench::residentMegabytes();
        bench::resetPeak();

        rig.show(makeSetlistViewContext(setlist), 100ms);
        runUntilMemorySettles(60s);
        rig.controller().togglePlayback();
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < limit &&
               rig.controller().state().currentSongIndex().value_or(0) < kHandovers)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        testing::runEventLoopFor(1s);  // into the fourth song
        const auto reached = rig.controller().state().currentSongIndex().value_or(0);
        rig.controller().togglePlayback();
        runUntilMemorySettles(10s);
        afterStop = bench::residentMegabytes();
        peak = bench::peakMegabytes();
        readerLate = rig.readerLateCount();
        if (reached < kHandovers)
            std::printf("only %lld handovers were reached\n", static_cast<long long>(reached));
    }
    std::printf("targets: peak at most idle + 150 MB, after stop within 20 MB of idle, reader late 0%s\n",
                quick ? " (quick run: 20 s tracks)" : "");
    std::printf("live_memory: idle %.1f MB, peak %.1f MB, after stop %.1f MB, reader late %llu\n", idle, peak,
                afterStop, static_cast<unsigned long long>(readerLate));
    return 0;
}

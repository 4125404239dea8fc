#include "core/timing/song_playback_beatmap.h"

#include "core/domain/song_playback_length.h"
#include "core/errors.h"
#include "core/timing/bar_lookup.h"
#include "core/timing/song_tempo_timeline.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace zentrik {
namespace {

using EntryFields = SongBeatmapEntry::Fields;
using EventFields = SongBeatmapEvent::Fields;

struct TempoConfig {
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
};

TempoConfig tempoOf(const TempoMapState &state) {
    return {state.bpm, state.beatsPerBar, state.beatUnit};
}

TempoConfig tempoOf(const SongTempoChange &change) {
    return {change.bpm(), change.beatsPerBar(), change.beatUnit()};
}

struct BeatPattern {
    std::vector<AccentLevel> accents;
    Subdivision subdivision;
};

BeatPattern patternOf(const SongBarBeatPattern &pattern) {
    return {pattern.accents(), pattern.subdivision()};
}

// Without a pattern a bar accents its first beat only.
BeatPattern defaultPattern(std::int64_t beatsPerBar) {
    std::vector<AccentLevel> accents(static_cast<std::size_t>(std::max<std::int64_t>(beatsPerBar, 1)),
                                     AccentLevel::normal);
    accents.front() = AccentLevel::high;
    return {std::move(accents), Subdivision::one};
}

// Calls visit(bar) from `first` to `last` inclusive, never stepping past the
// largest bar number.
template <typename Visit>
void forEachBar(std::int64_t first, std::int64_t last, Visit visit) {
    if (first > last) return;
    for (auto bar = first;; ++bar) {
        visit(bar);
        if (bar == last) return;
    }
}

std::string tempoLabel(const SongTempoChange &change) {
    return "Tempo -> " + std::to_string(change.bpm()) + " BPM (" + std::to_string(change.beatsPerBar()) +
           "/" + std::to_string(change.beatUnit()) + ")";
}

SongBeatmapEvent tempoChangeEvent(const SongTempoChange &change, const std::string &barLabel) {
    return SongBeatmapEvent(EventFields{.id = change.id(),
                                        .kind = SongBeatmapEventKind::tempoChange,
                                        .label = tempoLabel(change),
                                        .barLabel = barLabel,
                                        .bpm = change.bpm(),
                                        .beatsPerBar = change.beatsPerBar(),
                                        .beatUnit = change.beatUnit(),
                                        .sourceBarIndex = change.barIndex()});
}

// repeatCount + 1, held at the largest count rather than overflowing.
std::int64_t passCount(const SongLoop &loop) {
    const auto repeats = loop.repeatCount();
    return repeats == std::numeric_limits<std::int64_t>::max() ? repeats : repeats + 1;
}

SongBeatmapEvent loopEvent(const SongLoop &loop, SongBeatmapEventKind kind, std::int64_t pass,
                           const std::string &barLabel) {
    const bool start = kind == SongBeatmapEventKind::loopStart;
    const auto passes = passCount(loop);
    return SongBeatmapEvent(EventFields{.id = loop.id(),
                                        .kind = kind,
                                        .label = (start ? "Loop start (" : "Loop end (") +
                                                 std::to_string(pass) + "/" + std::to_string(passes) + ")",
                                        .barLabel = barLabel,
                                        .loopStartBar = loop.startBar(),
                                        .loopEndBar = loop.endBar(),
                                        .loopIteration = pass,
                                        .loopTotalIterations = passes,
                                        .sourceBarIndex = start ? loop.startBar() : loop.endBar()});
}

SongBeatmapEvent markerEvent(const SongEvent &event, const std::string &barLabel) {
    return SongBeatmapEvent(EventFields{.id = event.id(),
                                        .kind = SongBeatmapEventKind::songMarker,
                                        .label = event.label(),
                                        .barLabel = barLabel,
                                        .sourceBarIndex = event.barIndex()});
}

// The lists of one alternative ending by ending bar.
struct EndingLookup {
    explicit EndingLookup(const SongLoopAlternativeEnding &ending)
        : ending(ending),
          changes(ending.tempoChanges(), [](const auto &change) { return change.barIndex(); }),
          patterns(ending.beatPatterns(), [](const auto &pattern) { return pattern.barIndex(); }),
          events(ending.songEvents(), [](const auto &event) { return event.barIndex(); }) {}

    const SongLoopAlternativeEnding &ending;
    BarLookup changes;
    BarLookup patterns;
    BarLookup events;
};

// One build: walks the song in playback order appending entries, then places
// the cue triggers.
class BeatmapAssembler {
public:
    explicit BeatmapAssembler(const Song &song)
        : _song(song),
          _tempo(song),
          _changesByBar(song.tempoChanges(), [](const auto &change) { return change.barIndex(); }),
          _patternsByBar(song.beatPatterns(), [](const auto &pattern) { return pattern.barIndex(); }),
          _loopsByStart(song.loops(), [](const auto &loop) { return loop.startBar(); }),
          _loopsByEnd(song.loops(), [](const auto &loop) { return loop.endBar(); }),
          _eventsByBar(song.songEvents(), [](const auto &event) { return event.barIndex(); }),
          _loopsInOrder(loopsInPlaybackOrder(song)) {}

    SongBeatmap build(std::int64_t playbackBars) {
        _entries.reserve(static_cast<std::size_t>(playbackBars));
        addCountIn();
        playNotation();
        attachAudioCueTriggers();
        std::vector<SongBeatmapEntry> entries;
        entries.reserve(_entries.size());
        for (auto &fields : _entries) entries.emplace_back(std::move(fields));
        return SongBeatmap(std::move(entries));
    }

private:
    // Appends a played bar; the caller fills in where it comes from.
    EntryFields &appendEntry(std::string label, SongBeatmapBarKind kind, std::int64_t pass,
                             const TempoConfig &tempo, BeatPattern pattern,
                             std::vector<SongBeatmapEvent> events) {
        return _entries.emplace_back(
            EntryFields{.playbackBarIndex = static_cast<std::int64_t>(_entries.size()) + 1,
                        .barLabel = std::move(label),
                        .barKind = kind,
                        .repeatPass = pass,
                        .bpm = tempo.bpm,
                        .beatsPerBar = tempo.beatsPerBar,
                        .beatUnit = tempo.beatUnit,
                        .subdivision = pattern.subdivision,
                        .accentPattern = std::move(pattern.accents),
                        .events = std::move(events),
                        .audioCueTriggers = {}});
    }

    // Played at the tempo and pattern of bar 1; nothing carries out of it.
    void addCountIn() {
        const auto tempo = tempoOf(_tempo.at(1));
        for (auto barsBefore = _song.countInBars(); barsBefore >= 1; --barsBefore) {
            appendEntry("-" + std::to_string(barsBefore), SongBeatmapBarKind::countIn, 1, tempo,
                        patternAt(1, 1, tempo.beatsPerBar), {});
        }
    }

    void playNotation() {
        // The cursor is the bar after lastPlayed; a loop moves it past its end,
        // even backwards when loops overlap.
        std::int64_t lastPlayed = 0;
        std::int64_t loopNumber = 0;
        for (const auto &loop : _loopsInOrder) {
            while (lastPlayed < loop.startBar() && lastPlayed + 1 < loop.startBar()) {
                addNotationBar(++lastPlayed, 1);
            }
            playLoop(loop, ++loopNumber);
            lastPlayed = loop.endBar();
        }
        while (lastPlayed < _song.endBar()) addNotationBar(++lastPlayed, 1);
    }

    void playLoop(const SongLoop &loop, std::int64_t loopNumber) {
        if (loop.repeatCount() < 0) return;
        const auto passes = passCount(loop);
        // Only the first ending listed for a pass plays.
        std::map<std::int64_t, const SongLoopAlternativeEnding *> endingByPass;
        for (const auto &ending : loop.alternativeEndings()) {
            endingByPass.emplace(ending.repeatPass(), &ending);
        }
        const auto playPass = [&](std::int64_t pass) {
            const auto ending = endingByPass.find(pass);
            playLoopPass(loop, loopNumber, pass, ending == endingByPass.end() ? nullptr : ending->second);
        };
        if (loop.startBar() <= loop.endBar()) {
            // The unroll limit bounds the passes of a loop that has bars.
            for (std::int64_t pass = 1; pass <= passes; ++pass) playPass(pass);
            return;
        }
        // A loop without bars plays only its endings, and its last pass sets the
        // tempo carried on; skipping the silent passes keeps a huge repeat count cheap.
        for (const auto &[pass, ending] : endingByPass) {
            if (pass >= 1 && pass < passes) playPass(pass);
        }
        playPass(passes);
    }

    void playLoopPass(const SongLoop &loop, std::int64_t loopNumber, std::int64_t pass,
                      const SongLoopAlternativeEnding *ending) {
        // Every pass starts from the song's own tempo at the loop start, so a
        // tempo carried out of an ending ends there.
        _carried = tempoOf(_tempo.at(loop.startBar()));
        forEachBar(loop.startBar(), loop.endBar(), [&](std::int64_t bar) { addNotationBar(bar, pass); });
        if (ending == nullptr) return;
        const EndingLookup lookup(*ending);
        forEachBar(1, ending->lengthBars(),
                   [&](std::int64_t endingBar) { addEndingBar(lookup, loop, loopNumber, endingBar, pass); });
    }

    void addNotationBar(std::int64_t bar, std::int64_t pass) {
        const auto root = tempoOf(_tempo.at(bar));
        // A bar without a change of its own keeps the tempo carried into it, so
        // a tempo set in an ending holds on after it; its default accents still
        // count the song's own meter.
        const auto tempo = _carried && _changesByBar.at(bar).empty() ? *_carried : root;
        auto label = pass == 1 ? std::to_string(bar) : std::to_string(bar) + "." + std::to_string(pass);
        auto events = rootEvents(bar, pass, label);
        _notationEntries.emplace_back(bar, _entries.size());
        appendEntry(std::move(label), SongBeatmapBarKind::notation, pass, tempo,
                    patternAt(bar, pass, root.beatsPerBar), std::move(events))
            .notationBarIndex = bar;
        _carried = tempo;
    }

    void addEndingBar(const EndingLookup &lookup, const SongLoop &loop, std::int64_t loopNumber,
                      std::int64_t endingBar, std::int64_t pass) {
        const auto &ending = lookup.ending;
        const auto changes = lookup.changes.at(endingBar);
        const auto patterns = lookup.patterns.at(endingBar);
        // The first change and pattern on the bar count; a default pattern counts
        // the beats carried in, whatever meter the bar's own change sets.
        const auto tempo = changes.empty() ? *_carried : tempoOf(ending.tempoChanges()[changes.front()]);
        auto pattern = patterns.empty() ? defaultPattern(_carried->beatsPerBar)
                                        : patternOf(ending.beatPatterns()[patterns.front()]);
        auto label =
            std::to_string(loopNumber) + "." + std::to_string(endingBar) + "." + std::to_string(pass);
        std::vector<SongBeatmapEvent> events;
        for (const auto position : changes) {
            events.push_back(tempoChangeEvent(ending.tempoChanges()[position], label));
        }
        for (const auto position : lookup.events.at(endingBar)) {
            events.push_back(markerEvent(ending.songEvents()[position], label));
        }
        _endingEntries[{loop.id(), ending.id(), endingBar}].push_back(_entries.size());
        auto &entry = appendEntry(std::move(label), SongBeatmapBarKind::alternativeEnding, pass, tempo,
                                  std::move(pattern), std::move(events));
        entry.notationBarIndex = loop.endBar();
        entry.loopId = loop.id();
        entry.alternativeEndingId = ending.id();
        entry.alternativeEndingBarIndex = endingBar;
        _carried = tempo;
    }

    // The pattern of this pass on the bar, else the one for every pass (the
    // last in the list of each kind), else the default for `beatsPerBar`.
    BeatPattern patternAt(std::int64_t bar, std::int64_t pass, std::int64_t beatsPerBar) const {
        const SongBarBeatPattern *forPass = nullptr;
        const SongBarBeatPattern *forEveryPass = nullptr;
        for (const auto position : _patternsByBar.at(bar)) {
            const auto &pattern = _song.beatPatterns()[position];
            if (!pattern.repeatPass()) {
                forEveryPass = &pattern;
            } else if (*pattern.repeatPass() == pass) {
                forPass = &pattern;
            }
        }
        if (forPass) return patternOf(*forPass);
        if (forEveryPass) return patternOf(*forEveryPass);
        return defaultPattern(beatsPerBar);
    }

    std::vector<SongBeatmapEvent> rootEvents(std::int64_t bar, std::int64_t pass,
                                             const std::string &label) const {
        std::vector<SongBeatmapEvent> events;
        for (const auto position : _changesByBar.at(bar)) {
            events.push_back(tempoChangeEvent(_song.tempoChanges()[position], label));
        }
        for (const auto position : _loopsByStart.at(bar)) {
            events.push_back(
                loopEvent(_song.loops()[position], SongBeatmapEventKind::loopStart, pass, label));
        }
        for (const auto position : _loopsByEnd.at(bar)) {
            events.push_back(loopEvent(_song.loops()[position], SongBeatmapEventKind::loopEnd, pass, label));
        }
        for (const auto position : _eventsByBar.at(bar)) {
            events.push_back(markerEvent(_song.songEvents()[position], label));
        }
        return events;
    }

    // A cue sounds its audioCueBarsBefore played bars ahead of every played bar
    // of its event: song events on each pass of their notation bar, ending
    // events on their ending bar. Cues that would fall outside the map are
    // dropped. Per bar, song-event cues come first, then ending-event cues.
    void attachAudioCueTriggers() {
        std::vector<std::vector<SongBeatmapAudioCueTrigger>> triggers(_entries.size());
        const auto entryCount = static_cast<std::int64_t>(_entries.size());
        const auto place = [&](const SongEvent &event, std::size_t entryPosition) {
            const auto index = static_cast<std::int64_t>(entryPosition) + 1;
            // The target, index - barsBefore, must lie in 1..entryCount; compared
            // this way round nothing overflows.
            const auto barsBefore = event.audioCueBarsBefore();
            if (barsBefore >= index || barsBefore < index - entryCount) return;
            triggers[static_cast<std::size_t>(index - barsBefore - 1)].emplace_back(
                SongBeatmapAudioCueTrigger::Fields{.sourceEventId = event.id(),
                                                   .sourceBarLabel = _entries[entryPosition].barLabel,
                                                   .label = event.label(),
                                                   .audioCue = *event.audioCue()});
        };

        // Entries are appended in playback order; a stable sort keeps that order per bar.
        std::stable_sort(_notationEntries.begin(), _notationEntries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &event : _song.songEvents()) {
            if (!event.audioCue()) continue;
            const auto [first, last] = std::equal_range(
                _notationEntries.begin(), _notationEntries.end(), std::pair(event.barIndex(), std::size_t{0}),
                [](const auto &a, const auto &b) { return a.first < b.first; });
            for (auto it = first; it != last; ++it) place(event, it->second);
        }
        for (const auto &loop : _song.loops()) {
            for (const auto &ending : loop.alternativeEndings()) {
                for (const auto &event : ending.songEvents()) {
                    if (!event.audioCue()) continue;
                    const auto played = _endingEntries.find({loop.id(), ending.id(), event.barIndex()});
                    if (played == _endingEntries.end()) continue;
                    for (const auto position : played->second) place(event, position);
                }
            }
        }
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            _entries[i].audioCueTriggers = std::move(triggers[i]);
        }
    }

    const Song &_song;
    const SongTempoTimeline _tempo;
    const BarLookup _changesByBar;
    const BarLookup _patternsByBar;
    const BarLookup _loopsByStart;
    const BarLookup _loopsByEnd;
    const BarLookup _eventsByBar;
    // Loop numbers in ending labels follow this order too.
    const std::vector<SongLoop> _loopsInOrder;

    std::vector<EntryFields> _entries;
    // The tempo carried from one played bar to the next; none until the first notation bar.
    std::optional<TempoConfig> _carried;
    // (notation bar, entry position) of every notation entry, for placing cues.
    std::vector<std::pair<std::int64_t, std::size_t>> _notationEntries;
    // Entry positions of every played ending bar by loop id, ending id and ending
    // bar; the ids are views into _loopsInOrder.
    std::map<std::tuple<std::string_view, std::string_view, std::int64_t>, std::vector<std::size_t>>
        _endingEntries;
};

}  // namespace

SongBeatmap SongPlaybackBeatmapBuilder::build(const Song &song) const {
    // Counted before anything is built, so a typo in a repeat count cannot
    // exhaust memory.
    const auto playbackBars = countPlaybackBars(song);
    if (playbackBars > maxPlaybackBars) {
        throw InvalidArgumentError(
            playbackBars, "Song.loops",
            "must unroll to at most " + std::to_string(maxPlaybackBars) + " playback bars");
    }
    return BeatmapAssembler(song).build(playbackBars);
}

}  // namespace zentrik

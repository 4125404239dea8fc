/*
 * Lays songs, transitions and their audio out in time and returns one project per output file. A
 * song export builds one project from the song's beat map; a setlist export walks the enabled
 * items in order, turns their transition steps into time and places each song after them. The
 * project's duration is the running end of the timeline, so an item must be placed before the next
 * one's start is worked out. Augmenters take the project and hand back the one that replaces it.
 * The coroutines use members after suspending, so the resolver must live until the returned task
 * has finished.
 */
#include "core/export/export_project_source_resolver.h"

#include "core/errors.h"
#include "core/export/export_project_edits.h"
#include "core/timing/beat_duration.h"
#include "log/logger.h"

#include <type_traits>
#include <variant>

namespace zentrik {
namespace {

using Duration = std::chrono::microseconds;

// Repeats are found by comparing the text, so the warnings are shared constants: a reworded copy
// would be listed as a second warning.
const std::string kVoiceWarning =
    "Voice cues cannot be exported – system TTS does not support audio capture.";
const std::string kManualWarning =
    "Manual wait steps are skipped during export – transitions will be shorter than live.";

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("ExportProjectSourceResolver");
    return instance;
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

bool isVoiceCue(const std::optional<AudioCue> &cue) {
    return cue && cue->type() == AudioCueType::voice;
}

ResolvedExportProject emptyProject(const ExportSource &source, std::vector<std::string> warnings = {}) {
    return {source, Duration::zero(), {}, std::move(warnings)};
}

void requirePositiveBpm(std::int64_t bpm, const char *name) {
    if (bpm <= 0) throw InvalidArgumentError(bpm, name, "BPM must be greater than zero.");
}

}  // namespace

QCoro::Task<ExportAudioClip> UnsupportedClickSoundClipLoader::loadClip(ClickSoundSet,
                                                                       ClickSoundVariant) const {
    throw UnsupportedError("A click sound clip loader must be provided when export includes click track.");
    // Never reached, but a co_return makes the function a coroutine, so the exception goes to
    // whoever awaits the task instead of leaving the call itself.
    co_return ExportAudioClip({}, 44100, 2);
}

ExportProjectSourceResolver::ExportProjectSourceResolver(SongExportSourceLoader &songLoader,
                                                         SetlistExportSourceLoader &setlistLoader,
                                                         LinkedAudioExportAugmenter linkedAudio,
                                                         ClickTrackExportAugmenter clickTrack,
                                                         AudioCueExportAugmenter audioCues,
                                                         const LinkedAudioPathRepairService *pathRepair)
    : _songLoader(songLoader),
      _setlistLoader(setlistLoader),
      _linkedAudio(linkedAudio),
      _clickTrack(clickTrack),
      _audioCues(audioCues),
      _pathRepair(pathRepair) {}

QCoro::Task<std::vector<ResolvedExportProject>> ExportProjectSourceResolver::resolveProjects(
    ExportSource source, ExportContentOptions options, ExportMp3Layout layout) const {
    // The layout plays no part for a song, which gives one project. This pointer and the reference
    // below point into `source`, a by-value parameter that the coroutine keeps while it is
    // suspended.
    if (const auto *song = std::get_if<SongExportSource>(&source))
        co_return co_await _resolveSongProjects(*song, options);
    const auto &setlist = std::get<SetlistExportSource>(source);
    if (layout == ExportMp3Layout::cutOnManual)
        co_return co_await _resolveSetlistProjectsCutOnManual(setlist, options);
    ResolvedExportProject project = co_await _resolveSetlistSingleProject(setlist, options);
    std::vector<ResolvedExportProject> projects;
    projects.push_back(std::move(project));
    co_return projects;
}

QCoro::Task<std::vector<ResolvedExportProject>> ExportProjectSourceResolver::_resolveSongProjects(
    SongExportSource source, ExportContentOptions options) const {
    const Song song = co_await _loadCheckedSong(source.songId);
    // Setting the count-in to zero before the beat map is built removes it from what is derived
    // from the map: duration, clicks, cues and the offset of linked audio.
    const Song exported = options.includeCountIn() ? song : song.copyWith({.countInBars = 0});
    const SongBeatmap beatmap = _beatmapBuilder.build(exported);
    const Duration duration = _timeline.calculateBeatmapDuration(beatmap);
    ResolvedExportProject project(source, duration, {}, _warningsForSong(song));

    if (options.includeLinkedAudio()) {
        // The file starts with the song's first bar, after the count-in.
        auto file = co_await _liveLinkedAudio(song.linkedAudio());
        project = co_await _linkedAudio.augment(std::move(file), std::nullopt, std::move(project),
                                                _countInDurationFromBeatmap(beatmap));
    }
    if (options.includeClickTrack()) {
        const double gain = static_cast<double>(options.metronomeVolumePercent()) / 100.0;
        project = co_await _clickTrack.augment(beatmap, options.clickSoundSet(), std::move(project), gain);
    }
    if (options.includeAudioCues()) {
        const double factor = static_cast<double>(options.cueVolumePercent()) / 100.0;
        project = co_await _audioCues.augment(beatmap, std::move(project), factor);
    }

    _logBeatmapSummary(beatmap);
    logger().info("Resolved song export: duration=" + std::to_string(project.duration().count() / 1000) +
                  "ms, audioEvents=" + std::to_string(project.audioEvents().size()) +
                  ", clickTrack=" + boolText(options.includeClickTrack()) + ", linkedAudio=" +
                  boolText(options.includeLinkedAudio()) + ", cues=" + boolText(options.includeAudioCues()) +
                  ", countIn=" + boolText(options.includeCountIn()));
    std::vector<ResolvedExportProject> projects;
    projects.push_back(std::move(project));
    co_return projects;
}

QCoro::Task<ResolvedExportProject> ExportProjectSourceResolver::_resolveSetlistSingleProject(
    SetlistExportSource source, ExportContentOptions options) const {
    const Setlist setlist = co_await _setlistLoader.loadSetlist(source.setlistId);
    // These warnings cover the transition steps; those of the songs join as each item is placed.
    ResolvedExportProject project = emptyProject(source, _warningsForSetlist(setlist));
    for (const auto &item : setlist.items()) {
        if (!item.playbackEnabled()) continue;
        Song song = co_await _loadCheckedSong(item.songId());
        // With the project at 10 s, a 2 s pause and one 2 s count-in bar put the song at 14 s and
        // its count-in clicks at 12 s. With the count-in left out, the song still starts at 14 s
        // and those 2 s carry no clicks.
        const auto &steps = item.transitionSteps();
        // The count-in clicks, when included, fill the last part of the
        // transition time, whatever the order of the steps.
        const _ItemPlacement placement{
            .songStart = project.duration() + _calculateTransitionDuration(steps, song),
            .countInBars =
                options.includeCountIn() ? _countInFromTransitionSteps(steps.begin(), steps.end()) : 0,
            .playAttachedAudio = item.playAttachedAudio()};
        // `project` is moved from here, so the placement must already have read its duration.
        project = co_await _placeSetlistItem(std::move(project), std::move(song), placement, options);
    }
    co_return project;
}

QCoro::Task<std::vector<ResolvedExportProject>>
ExportProjectSourceResolver::_resolveSetlistProjectsCutOnManual(SetlistExportSource source,
                                                                ExportContentOptions options) const {
    const Setlist setlist = co_await _setlistLoader.loadSetlist(source.setlistId);
    std::vector<ResolvedExportProject> files;
    ResolvedExportProject current = emptyProject(source);
    for (const auto &item : setlist.items()) {
        if (!item.playbackEnabled()) continue;
        Song song = co_await _loadCheckedSong(item.songId());
        // Runs ahead of the file's own duration, which is set only when a manual step closes the
        // file or a song is placed.
        Duration position = current.duration();
        const auto &steps = item.transitionSteps();
        // Count-in steps before a manual step add their time to the file that
        // the manual step closes, silently: only those after the item's last
        // manual step count in its song, right before it in the new file.
        auto countInSteps = steps.begin();
        for (auto step = steps.begin(); step != steps.end(); ++step) {
            // Checked before the action is handled, so a voice cue on a manual step is reported in
            // the file that the step closes.
            if (isVoiceCue(step->audioCue()))
                current = current.copyWith({.warnings = mergedWarnings(current.warnings(), {kVoiceWarning})});
            const SetlistTransitionAction action = _stepRunner.buildAction(*step);
            if (const auto *countIn = std::get_if<CountInBarsAction>(&action)) {
                position += countIn->bars * _barDurationForSongStart(song);
            } else if (const auto *pause = std::get_if<PauseTimerAction>(&action)) {
                position += pause->duration;
            } else if (std::holds_alternative<ManualWaitAction>(action)) {
                // A manual step with nothing before it closes no file: one at the very start, or
                // the second of two in a row, finds position zero and no events. A file holding
                // just a pause is kept, with the pause as its length.
                if (position > Duration::zero() || !current.audioEvents().empty())
                    files.push_back(current.copyWith({.duration = position}));
                current = emptyProject(source);
                position = Duration::zero();
                // After a manual step that comes last this equals the end, and the range yields
                // zero count-in bars.
                countInSteps = step + 1;
            }
        }
        const _ItemPlacement placement{
            .songStart = position,
            .countInBars =
                options.includeCountIn() ? _countInFromTransitionSteps(countInSteps, steps.end()) : 0,
            .playAttachedAudio = item.playAttachedAudio()};
        current = co_await _placeSetlistItem(std::move(current), std::move(song), placement, options);
    }
    // The last file has no manual step to close it. With no enabled item nothing is added, and the
    // returned list is empty.
    if (current.duration() >= Duration(1) || !current.audioEvents().empty())
        files.push_back(std::move(current));
    co_return files;
}

// `songStart` is where the first bar after the count-in falls. The beat map also holds the
// count-in, so clicks and cues get the earlier start of the map, while linked audio gets the
// song's start.
QCoro::Task<ResolvedExportProject> ExportProjectSourceResolver::_placeSetlistItem(
    ResolvedExportProject project, Song song, _ItemPlacement placement, ExportContentOptions options) const {
    // The song's own count-in plays no part in a setlist.
    const SongBeatmap beatmap = _beatmapBuilder.build(song.copyWith({.countInBars = placement.countInBars}));
    const Duration countIn = _countInDurationFromBeatmap(beatmap);
    const auto barCount = static_cast<std::int64_t>(beatmap.entries().size());
    // Bar `barCount + 1` lies just past the last entry, so its start is the end of the map. With 2
    // count-in and 8 song bars of 2 s each, bar 11 is at 20 s, and taking off 4 s leaves a song
    // length of 16 s.
    const Duration songLength =
        _timeline.calculateBeatmapElapsedAtPlaybackBar(beatmap, barCount + 1) - countIn;
    const Duration beatmapStart = placement.songStart - countIn;

    if (options.includeLinkedAudio()) {
        std::optional<LinkedAudioFile> file;
        if (placement.playAttachedAudio) file = co_await _liveLinkedAudio(song.linkedAudio());
        project = co_await _linkedAudio.augment(std::move(file), songLength, std::move(project),
                                                placement.songStart);
    }
    if (options.includeClickTrack()) {
        const double gain = static_cast<double>(options.metronomeVolumePercent()) / 100.0;
        project = co_await _clickTrack.augment(beatmap, options.clickSoundSet(), std::move(project), gain,
                                               beatmapStart);
    }
    if (options.includeAudioCues()) {
        const double factor = static_cast<double>(options.cueVolumePercent()) / 100.0;
        project = co_await _audioCues.augment(beatmap, std::move(project), factor, beatmapStart);
    }
    // The count-in is not added again, because `songStart` already lies after it. The next item's
    // transition is measured from this end.
    co_return project.copyWith({.duration = placement.songStart + songLength,
                                .warnings = mergedWarnings(project.warnings(), _warningsForSong(song))});
}

// Each song loaded here has its start tempo checked before it is used to build a beat map or
// measure a transition.
QCoro::Task<Song> ExportProjectSourceResolver::_loadCheckedSong(std::string songId) const {
    Song song = co_await _songLoader.loadSong(std::move(songId));
    _validateSongBpm(song);
    co_return song;
}

QCoro::Task<std::optional<LinkedAudioFile>> ExportProjectSourceResolver::_liveLinkedAudio(
    std::optional<LinkedAudioFile> file) const {
    // A file that is not played in live mode is dropped before the path repair, which therefore
    // runs only for files that will be rendered.
    if (!file || !file->playInLiveMode()) co_return std::nullopt;
    if (!_pathRepair) co_return file;
    LinkedAudioFile repaired = co_await _pathRepair->repairIfNeeded(*file);
    if (repaired.filePath() != file->filePath())
        logger().info("Repaired linked audio path: " + file->filePath() + " → " + repaired.filePath());
    co_return repaired;
}

std::vector<std::string> ExportProjectSourceResolver::_warningsForSong(const Song &song) const {
    for (const auto &event : song.songEvents()) {
        if (isVoiceCue(event.audioCue())) return {kVoiceWarning};
    }
    return {};
}

std::vector<std::string> ExportProjectSourceResolver::_warningsForSetlist(const Setlist &setlist) const {
    std::vector<std::string> warnings;
    for (const auto &item : setlist.items()) {
        // Disabled items are not exported, so their steps must not raise warnings.
        if (!item.playbackEnabled()) continue;
        for (const auto &step : item.transitionSteps()) {
            if (isVoiceCue(step.audioCue())) warnings.push_back(kVoiceWarning);
            if (step.type() == SetlistTransitionStepType::manual) warnings.push_back(kManualWarning);
        }
    }
    return distinctWarnings(warnings);
}

// A transition counts in at the tempo and metre of the coming song's bar 1. The tempo is checked
// again because it comes from the tempo map, while `_validateSongBpm` looks at the song's
// `startBpm`.
Duration ExportProjectSourceResolver::_barDurationForSongStart(const Song &song) const {
    const TempoMapState start = _tempoMap.resolveAtBar(song, 1);
    requirePositiveBpm(start.bpm, "bpm");
    return barDuration(start.bpm, start.beatsPerBar, start.beatUnit);
}

// Sums pauses and count-in bars; a manual wait adds nothing. A 3 s pause, a manual step and two
// count-in bars of 2 s give 7 s in any order.
Duration ExportProjectSourceResolver::_calculateTransitionDuration(
    const std::vector<SetlistTransitionStep> &steps, const Song &song) const {
    Duration total = Duration::zero();
    for (const auto &step : steps) {
        const SetlistTransitionAction action = _stepRunner.buildAction(step);
        if (const auto *countIn = std::get_if<CountInBarsAction>(&action)) {
            total += countIn->bars * _barDurationForSongStart(song);
        } else if (const auto *pause = std::get_if<PauseTimerAction>(&action)) {
            total += pause->duration;
        }
    }
    return total;
}

// Takes a range instead of the whole list so that a cut setlist can count just the steps after an
// item's last manual one; an empty range gives 0.
std::int64_t ExportProjectSourceResolver::_countInFromTransitionSteps(
    std::vector<SetlistTransitionStep>::const_iterator first,
    std::vector<SetlistTransitionStep>::const_iterator last) const {
    std::int64_t bars = 0;
    for (auto step = first; step != last; ++step) {
        const SetlistTransitionAction action = _stepRunner.buildAction(*step);
        if (const auto *countIn = std::get_if<CountInBarsAction>(&action)) bars += countIn->bars;
    }
    return bars;
}

Duration ExportProjectSourceResolver::_countInDurationFromBeatmap(const SongBeatmap &beatmap) {
    Duration total = Duration::zero();
    for (const auto &entry : beatmap.entries()) {
        // Relies on count-in bars leading the map: the sum ends at the first other bar, and a map
        // without a count-in gives zero.
        if (entry.barKind() != SongBeatmapBarKind::countIn) break;
        total += barDuration(entry.bpm(), entry.beatsPerBar(), entry.beatUnit());
    }
    return total;
}

void ExportProjectSourceResolver::_validateSongBpm(const Song &song) {
    requirePositiveBpm(song.startBpm(), "startBpm");
}

void ExportProjectSourceResolver::_logBeatmapSummary(const SongBeatmap &beatmap) {
    std::vector<std::string> changes;
    // Points to the last entry listed, so a run of equal bars is logged once: four bars at 120 in
    // 4/4, then four at 140 in 4/4, give two items. An empty map gives empty brackets.
    const SongBeatmapEntry *listed = nullptr;
    for (const auto &entry : beatmap.entries()) {
        if (listed && entry.bpm() == listed->bpm() && entry.beatsPerBar() == listed->beatsPerBar() &&
            entry.beatUnit() == listed->beatUnit())
            continue;
        listed = &entry;
        changes.push_back("bar " + entry.barLabel() + ": " + std::to_string(entry.bpm()) + "bpm " +
                          std::to_string(entry.beatsPerBar()) + "/" + std::to_string(entry.beatUnit()));
    }
    std::string joined;
    for (const auto &change : changes) joined += (joined.empty() ? "" : ", ") + change;
    logger().info("Beatmap: " + std::to_string(beatmap.entries().size()) + " bars, tempo map: [" + joined +
                  "]");
}

}  // namespace zentrik

/*
 * Builds display strings from song records without keeping any state. The tempo-map view does the
 * most work: the evaluator splits the song into segments, and each is paired with a change at its
 * first bar. The tile helpers join fields into text, using the label functions for cues and
 * accents, and append optional parts only when the record has them.
 */
#include "features/songs/song_editor_texts.h"

#include "core/domain/whitespace.h"
#include "core/errors.h"
#include "core/timing/tempo_map_evaluator.h"

namespace zentrik {

std::string tempoMeterText(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit) {
    return std::to_string(bpm) + " BPM · " + std::to_string(beatsPerBar) + "/" + std::to_string(beatUnit);
}

TempoMapView tempoMapView(const Song &song, const std::vector<SongTempoChange> &sortedChanges) {
    std::vector<TempoMapSegment> segments;
    // Only InvalidArgumentError becomes text in the view; any other exception passes to the
    // caller.
    try {
        segments = TempoMapEvaluator().buildSegments(song);
    } catch (const InvalidArgumentError &error) {
        return {.tiles = {}, .unavailableText = std::string("Tempo map unavailable: ") + error.what()};
    }
    TempoMapView view;
    for (const TempoMapSegment &segment : segments) {
        // With segments 1-8 and 9-16 and a single change at bar 9, the first tile gets no change
        // and the second gets that one. Of several changes at bar 9 the first in the list is
        // taken, so their order matters.
        const auto change = std::find_if(sortedChanges.begin(), sortedChanges.end(),
                                         [&](const auto &c) { return c.barIndex() == segment.startBar; });
        view.tiles.push_back(TempoMapTile{
            .startBar = segment.startBar,
            .title = "Bars " + std::to_string(segment.startBar) + "-" + std::to_string(segment.endBar),
            .subtitle = tempoMeterText(segment.state.bpm, segment.state.beatsPerBar, segment.state.beatUnit),
            .change = change == sortedChanges.end() ? std::nullopt : std::optional(*change),
        });
    }
    return view;
}

std::string loopTileTitle(const SongLoop &loop) {
    return "Bars " + std::to_string(loop.startBar()) + "-" + std::to_string(loop.endBar());
}

std::string loopTileSubtitle(const SongLoop &loop) {
    std::string text = std::to_string(loop.repeatCount()) + " repeats";
    if (!loop.alternativeEndings().empty())
        text += " · " + std::to_string(loop.alternativeEndings().size()) + " alternative endings";
    return text;
}

std::string songEventTileTitle(const SongEvent &event) {
    return event.label() + " · Bar " + std::to_string(event.barIndex());
}

std::string songEventSubtitle(const SongEvent &event) {
    // Checked first because the cue is dereferenced below; the bars-before count appears only
    // together with a cue.
    if (!event.audioCue()) return "No audio cue";
    return std::string(audioCueTypeLabel(event.audioCue()->type())) + " · " +
           std::to_string(event.audioCueBarsBefore()) + " bars before";
}

std::string beatPatternTileTitle(const SongBarBeatPattern &pattern) {
    return "Bar " + std::to_string(pattern.barIndex());
}

std::string beatPatternSubtitle(const SongBarBeatPattern &pattern) {
    std::string text = displayLabel(pattern.subdivision()) + " subdivision · ";
    for (std::size_t i = 0; i < pattern.accents().size(); ++i) {
        // The space goes before every accent but the first: high, normal, normal gives "H N N"
        // with nothing trailing.
        if (i > 0) text += ' ';
        text += accentShortLabel(pattern.accents()[i]);
    }
    if (pattern.repeatPass()) text += " · Pass " + std::to_string(*pattern.repeatPass());
    return text;
}

// Returns a view of a string literal, valid for the whole run of the program; a value matching
// none of the cases gives an empty view.
std::string_view audioCueTypeLabel(AudioCueType type) {
    switch (type) {
        case AudioCueType::intervalSignal:
            return "Interval signal";
        case AudioCueType::maxSignal:
            return "Max signal";
        case AudioCueType::lowPulse:
            return "Low pulse";
        case AudioCueType::midPulse:
            return "Mid pulse";
        case AudioCueType::highPulse:
            return "High pulse";
        case AudioCueType::voice:
            return "Voice";
        case AudioCueType::customFile:
            return "Custom file";
    }
    return {};
}

std::string_view accentShortLabel(AccentLevel level) {
    switch (level) {
        case AccentLevel::high:
            return "H";
        case AccentLevel::normal:
            return "N";
        case AccentLevel::low:
            return "L";
        case AccentLevel::mute:
            return "M";
    }
    return {};
}

std::optional<SongLoopAlternativeEnding> existingEndingForPass(
    const std::vector<SongLoopAlternativeEnding> &endings, std::int64_t pass) {
    for (const auto &ending : endings) {
        // Returned as a copy, so the result does not depend on the list's lifetime. With two
        // endings for pass 2, the earlier one wins.
        if (ending.repeatPass() == pass) return ending;
    }
    return std::nullopt;
}

std::optional<std::string> songNameFromInput(std::string_view text) {
    const std::string_view trimmed = trimWhitespace(text);
    if (trimmed.empty()) return std::nullopt;
    // The trimmed view refers to the caller's text, so the result is a copy: " Intro " becomes
    // "Intro", while blanks alone have already returned none.
    return std::string(trimmed);
}

std::string deleteSongQuestion(std::string_view title) {
    return "Delete \"" + std::string(title) + "\"? This cannot be undone.";
}

}  // namespace zentrik

/*
 * Turns a beat map into timed click events and appends them to a resolved export project. The
 * samples are loaded first, one per variant; then one running position walks the entries and their
 * beats, adding an event for a sounding beat and for the pulses inside it. The events carry copies
 * of those few clips, which share their sample arrays, so a long beat map adds events rather than
 * audio data.
 */
#include "core/export/click_track_export_augmenter.h"

#include "core/export/export_clip_utils.h"
#include "core/export/export_project_edits.h"
#include "core/timing/beat_duration.h"
#include "log/logger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zentrik {
namespace {

using std::chrono::microseconds;

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("ClickTrackExportAugmenter");
    return instance;
}

ClickSoundVariant variantForAccent(AccentLevel level) {
    switch (level) {
        case AccentLevel::high:
            return ClickSoundVariant::accentHigh;
        case AccentLevel::low:
            return ClickSoundVariant::accentLow;
        case AccentLevel::normal:
        // augment() skips muted beats before calling this, so mute shares the normal branch only
        // to give every input a result.
        case AccentLevel::mute:
            break;
    }
    return ClickSoundVariant::normal;
}

// The beat divided into `pulses`, rounded half away from zero.
microseconds pulseLength(microseconds beat, std::int64_t pulses) {
    // Dividing as doubles keeps the fraction for the rounding: a beat of 500,000 us in three
    // pulses gives 166,667 us, where integer division would give 166,666.
    return microseconds(std::llround(static_cast<double>(beat.count()) / static_cast<double>(pulses)));
}

std::string offsetsText(std::vector<ExportAudioEvent>::const_iterator first,
                        std::vector<ExportAudioEvent>::const_iterator last) {
    std::string text;
    for (auto event = first; event != last; ++event) {
        if (!text.empty()) text += ", ";
        text += std::to_string(event->timelineOffset().count() / 1000) + "ms";
    }
    return "[" + text + "]";
}

void logClickEvents(const std::vector<ExportAudioEvent> &events) {
    if (events.size() <= 1) return;
    // Capped at the list's size, so that the range below stays inside a list of two to four
    // events.
    const auto firstCount = static_cast<std::ptrdiff_t>(std::min<std::size_t>(events.size(), 5));
    std::string message = "Generated " + std::to_string(events.size()) + " click events. First offsets: " +
                          offsetsText(events.begin(), events.begin() + firstCount);
    // Above ten events the first five and last three cannot overlap.
    if (events.size() > 10) message += ", last offsets: " + offsetsText(events.end() - 3, events.end());
    logger().info(message);
}

}  // namespace

QCoro::Task<ResolvedExportProject> ClickTrackExportAugmenter::augment(SongBeatmap beatmap,
                                                                      ClickSoundSet soundSet,
                                                                      ResolvedExportProject project,
                                                                      double gain,
                                                                      microseconds timelineOffset) const {
    const std::vector<ExportAudioClip> clips = co_await _loadClips(soundSet);
    const auto clipFor = [&clips](ClickSoundVariant variant) {
        // The variant's numeric value is the index, which holds because _loadClips fills the list
        // in enum order.
        return clips[static_cast<std::size_t>(variant)];
    };

    std::vector<ExportAudioEvent> events;
    microseconds position = timelineOffset;
    for (const auto &entry : beatmap.entries()) {
        const microseconds beat = beatDuration(entry.bpm(), entry.beatUnit());
        const std::int64_t pulses = pulseCount(entry.subdivision());
        const microseconds pulse = pulseLength(beat, pulses);
        const auto &pattern = entry.accentPattern();
        for (std::int64_t j = 0; j < entry.beatsPerBar(); ++j) {
            // With an empty pattern, a bar of four beats becomes high, normal, normal, normal.
            const AccentLevel level = j < static_cast<std::int64_t>(pattern.size()) ? pattern[j]
                                      : j == 0                                      ? AccentLevel::high
                                                                                    : AccentLevel::normal;
            if (level != AccentLevel::mute) {
                events.emplace_back(position, clipFor(variantForAccent(level)), gain);
                // Starts at 1 because the beat's own event already stands at pulse 0.
                for (std::int64_t k = 1; k < pulses; ++k)
                    events.emplace_back(position + k * pulse, clipFor(ClickSoundVariant::subdivision), gain);
            }
            // Outside the mute check, so a muted beat still takes up its time. Adding the beat and
            // not its pulses keeps their rounding from piling up: three pulses of 166,667 us would
            // make 500,001 us.
            position += beat;
        }
    }
    logClickEvents(events);
    co_return withAppendedEvents(project, std::move(events));
}

QCoro::Task<std::vector<ExportAudioClip>> ClickTrackExportAugmenter::_loadClips(
    ClickSoundSet soundSet) const {
    std::vector<ExportAudioClip> clips;
    for (const auto variant : enumValues<ClickSoundVariant>()) {
        const ExportAudioClip clip = co_await _loader->loadClip(soundSet, variant);
        clips.push_back(resampleClip(clip));
    }
    co_return clips;
}

}  // namespace zentrik

/*
 * Walks the interval ends in order, adding a row for each until the maximum duration or the
 * preview limit is reached.
 */
#include "features/metronome/metronome_interval_preview.h"

#include "core/domain/minutes_seconds.h"
#include "features/metronome/metronome_settings_rules.h"

namespace zentrik {
namespace {

std::string tempoText(std::int64_t bpm, const IntervalSettings &settings, std::int64_t intervalNumber) {
    if (!settings.bpmStepEnabled()) return "Keep " + std::to_string(bpm) + " BPM";
    // Computed from the starting tempo, not from the previous row: 120 BPM with step 5 gives 130
    // for interval 2. Only the result is clamped.
    const std::int64_t changed = metronome_rules::clampBpm(bpm + settings.bpmStep() * intervalNumber);
    return "Change to " + std::to_string(changed) + " BPM";
}

}  // namespace

std::vector<MetronomeIntervalPreviewItem> MetronomeIntervalPreviewBuilder::build(
    std::int64_t bpm, const IntervalSettings &settings) const {
    std::vector<MetronomeIntervalPreviewItem> items;
    const auto maxDuration = settings.maxDuration();
    bool stopped = false;
    for (std::int64_t i = 1; i <= previewedIntervals; ++i) {
        const auto end = settings.interval() * i;
        // An interval cut short gets no row: one-minute intervals with a 2:30 maximum give two
        // rows, then the stop row.
        if (maxDuration && *maxDuration < end) {
            stopped = true;
            break;
        }
        items.push_back({"Interval " + std::to_string(i),
                         "After " + formatMinutesSeconds(end) + " \u2022 " + tempoText(bpm, settings, i)});
        // Needed for the fifth interval, after which no further pass would notice the limit.
        if (maxDuration && *maxDuration == end) {
            stopped = true;
            break;
        }
    }
    // stopped is set only when maxDuration has a value, so the dereference holds.
    if (stopped) items.push_back({"Stop playback", "After " + formatMinutesSeconds(*maxDuration)});
    return items;
}

}  // namespace zentrik

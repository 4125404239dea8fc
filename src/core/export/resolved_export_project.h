#pragma once

#include "core/export/export_audio_clip.h"
#include "core/export/export_source.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// One clip placed on an output file's timeline.
class ExportAudioEvent {
public:
    ExportAudioEvent(std::chrono::microseconds timelineOffset, ExportAudioClip clip, double gain)
        : _timelineOffset(timelineOffset), _clip(std::move(clip)), _gain(gain) {}

    // Where the clip's first frame starts, from the start of the file.
    std::chrono::microseconds timelineOffset() const { return _timelineOffset; }
    // The mixer takes only 44,100 Hz stereo clips.
    const ExportAudioClip &clip() const { return _clip; }
    // Linear factor on every sample of the clip.
    double gain() const { return _gain; }

private:
    std::chrono::microseconds _timelineOffset;
    ExportAudioClip _clip;
    double _gain;
};

// The one format the export mixes and writes.
struct ExportAudioFormat {
    std::int64_t sampleRate = 44100;
    std::int64_t channelCount = 2;
};

// What ResolvedExportProject::copyWith replaces; an omitted field keeps the old value.
struct ResolvedExportProjectChanges {
    std::optional<std::vector<ExportAudioEvent>> audioEvents{};
    std::optional<std::chrono::microseconds> duration{};
    std::optional<std::vector<std::string>> warnings{};
};

// The content of one output file.
class ResolvedExportProject {
public:
    ResolvedExportProject(ExportSource source, std::chrono::microseconds duration,
                          std::vector<ExportAudioEvent> audioEvents, std::vector<std::string> warnings)
        : _source(std::move(source)),
          _duration(duration),
          _audioEvents(std::move(audioEvents)),
          _warnings(std::move(warnings)) {}

    const ExportSource &source() const { return _source; }
    // The file's length; the mixer makes a buffer of it.
    std::chrono::microseconds duration() const { return _duration; }
    ExportAudioFormat format() const { return {}; }
    // In mixing order.
    const std::vector<ExportAudioEvent> &audioEvents() const { return _audioEvents; }
    // Distinct user-facing warnings in order of first appearance.
    const std::vector<std::string> &warnings() const { return _warnings; }

    // The source is always kept.
    ResolvedExportProject copyWith(ResolvedExportProjectChanges changes = {}) const;

private:
    ExportSource _source;
    std::chrono::microseconds _duration;
    std::vector<ExportAudioEvent> _audioEvents;
    std::vector<std::string> _warnings;
};

}  // namespace zentrik

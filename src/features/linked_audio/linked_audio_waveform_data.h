#pragma once

#include "core/export/export_audio_clip.h"

#include <QtQml/qqmlregistration.h>
#include <QMetaType>

#include <cstdint>
#include <memory>
#include <vector>

namespace zentrik {

// A backing track's waveform as the editor's strip shows it: at most
// maxPeaks peaks from 0.0 to 1.0 in time order, and the duration in whole
// milliseconds. Immutable; copies share the peaks.
class LinkedAudioWaveformData {
    Q_GADGET
    QML_VALUE_TYPE(linkedAudioWaveformData)
    Q_PROPERTY(qint64 durationMillis READ durationMillis CONSTANT)
    Q_PROPERTY(int peakCount READ peakCount CONSTANT)

public:
    static constexpr std::int64_t maxPeaks = 4800;

    LinkedAudioWaveformData() = default;
    LinkedAudioWaveformData(std::vector<float> peaks, std::int64_t durationMillis);

    // Frames are split into buckets of ceil(frames / maxPeaks) (1 for short
    // clips); a bucket's peak is its largest absolute sample over all
    // channels, NaN ignored, clamped to 1. A clip without samples gives no
    // peaks and 0 ms. InvalidArgumentError for a clip without channels or
    // sample rate, which cannot be measured.
    static LinkedAudioWaveformData fromClip(const ExportAudioClip &clip);

    const std::vector<float> &peaks() const { return *_peaks; }
    std::int64_t durationMillis() const { return _durationMillis; }
    int peakCount() const { return static_cast<int>(_peaks->size()); }
    bool isEmpty() const { return _peaks->empty(); }

    bool operator==(const LinkedAudioWaveformData &other) const {
        return _peaks == other._peaks && _durationMillis == other._durationMillis;
    }

private:
    std::shared_ptr<const std::vector<float>> _peaks = std::make_shared<const std::vector<float>>();
    std::int64_t _durationMillis = 0;
};

}  // namespace zentrik

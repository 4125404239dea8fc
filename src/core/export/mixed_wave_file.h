#pragma once

#include "core/export/export_cancellation.h"
#include "core/export/offline_pcm_audio_renderer.h"
#include "core/export/work_progress.h"
#include "core/playback/wave_file_encoder.h"

#include <QString>

#include <cstdint>

namespace zentrik {

// Mixes `buffer` straight into a 16-bit WAV file at `path` (WaveFileEncoder's
// layout), block by block: the audio is never whole in memory. Answers the
// bytes written; `progress` counts the frames. Blocks: a worker thread.
// StateError "Could not write <path>: <reason>" when the file cannot be
// written (a full disk says so), "Could not read linked audio: <reason>" when
// a backing track cannot be read; ExportCancelledError once cancelled.
std::int64_t writeMixedWaveFile(const WaveFileEncoder &encoder, const RenderedAudioBuffer &buffer,
                                const QString &path, const ExportCancellation &cancellation,
                                WorkProgress &progress);

}  // namespace zentrik

#pragma once

#include "core/export/audio_duration_reader.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/playback/mixer_client.h"

namespace zentrik {

// The waveform view's loader of backing tracks: 48,000 averaged amplitude
// points over the whole file, read through the mixer client in one streaming
// pass on a worker thread (fixed memory, whatever the file's length), as a
// mono clip
// whose rate is points per second of the file's duration (so frames x 1000 /
// rate gives the file's length in ms; 44,100 when the duration is unknown).
// A missing file gives an empty clip. Not for the export: its clips are no
// audio to mix (DecodingLinkedAudioClipLoader serves the export). UI thread.
class WaveformOutlineLoader final : public LinkedAudioClipLoader {
public:
    explicit WaveformOutlineLoader(MixerClient &client, AudioDurationReader durations = {})
        : _client(client), _durations(durations) {}

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override;

private:
    MixerClient &_client;
    AudioDurationReader _durations;
};

}  // namespace zentrik

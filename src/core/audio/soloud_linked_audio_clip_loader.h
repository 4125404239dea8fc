#pragma once

#include "core/audio/audio_duration_reader.h"
#include "core/audio/linked_audio_clip_loader.h"
#include "core/audio/soloud_client.h"

namespace zentrik {

// The waveform view's loader of backing tracks: 48,000 averaged amplitude
// points over the whole file, read through the audio library, as a mono clip
// whose rate is points per second of the file's duration (so frames x 1000 /
// rate gives the file's length in ms; 44,100 when the duration is unknown).
// A missing file gives an empty clip. Not for the export: its clips are no
// audio to mix (DecodingLinkedAudioClipLoader serves the export). UI thread.
class SoLoudLinkedAudioClipLoader final : public LinkedAudioClipLoader {
public:
    explicit SoLoudLinkedAudioClipLoader(SoLoudClient &client, AudioDurationReader durations = {})
        : _client(client), _durations(durations) {}

    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) const override;

private:
    SoLoudClient &_client;
    AudioDurationReader _durations;
};

}  // namespace zentrik

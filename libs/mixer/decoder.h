#pragma once

// Decoding whole audio files into float samples. WAV, FLAC, Ogg and MP3 go
// through libsndfile; AAC and the MP4 family (m4a, mp4), told apart by their
// first bytes, through the `ffmpeg` program to a temporary WAV file that is
// removed afterwards. Sources for the mixer are then made stereo and
// resampled (libsamplerate) to the mixer's rate.
//
// Every function blocks and may run on any thread (not the audio thread);
// failures are Error.

#include "mixer/sample_buffer.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt::mixer {

// Audio in the format it was stored in: interleaved, `channels` per frame.
struct DecodedAudio {
    std::vector<float> samples;
    int channels = 0;
    int sampleRate = 0;

    std::int64_t frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

// How a decode through the `ffmpeg` program may end early.
struct DecodeOptions {
    // How long ffmpeg may run before it is stopped and the decode fails;
    // none: ffmpegTimeLimit(the input's size).
    std::optional<std::chrono::milliseconds> ffmpegTimeLimit;
    // Polled while ffmpeg runs (from the decoding thread); true stops it and
    // fails the decode.
    std::function<bool()> cancelled;
};

// Generous for any real file (ffmpeg decodes far faster than real time):
// 20 s plus 1 s per 256 KiB of input.
std::chrono::milliseconds ffmpegTimeLimit(std::int64_t inputBytes);

// A file on disk, or a Qt resource (a path beginning ":/").
DecodedAudio decodeFile(const std::string &path, const DecodeOptions &options = {});
// A whole encoded file held in memory.
DecodedAudio decodeBytes(const QByteArray &encoded, const DecodeOptions &options = {});

// Stereo at `sampleRate`: mono is doubled, channels past the second dropped.
SampleBuffer toSampleBuffer(const DecodedAudio &audio, int sampleRate);

}  // namespace zt::mixer

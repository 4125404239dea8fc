#pragma once

// Streaming decoding: an audio file read a block at a time in fixed memory,
// whatever its length, for whoever must not hold a whole decoded file (the
// export's mix, the waveform's outline, a backing track streamed to a voice).
//
// An AudioFileSource is a file opened for reading: its header checked as
// decodeFile() checks it, and for the formats libsndfile cannot read (the MP4
// family, raw AAC) converted by ffmpeg to a temporary float WAV file, which
// lives as long as the source. It is immutable once open, so any thread may
// ask it for readers, also at the same time. An AudioFileReader reads one pass
// over the source's frames: stereo float at a chosen rate (mono doubled,
// channels past the second dropped, resampled with libsamplerate like
// decodeFile's sources), or as stored. A reader belongs to one thread at a
// time; it blocks on the disk and allocates only when made, so it serves a
// reader thread or a worker, never the audio thread. Memory per reader:
// about 100 KB of blocks plus the decoder's and resampler's state.
// Failures are Error.

#include "mixer/decoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zt::mixer {

class AudioFileReader;

class AudioFileSource {
public:
    // Blocks (an ffmpeg conversion takes as long as it takes). Error for a
    // missing file, a Qt resource, or a file that cannot be decoded.
    static std::shared_ptr<const AudioFileSource> open(const std::string &path,
                                                       const DecodeOptions &options = {});
    ~AudioFileSource();
    AudioFileSource(const AudioFileSource &) = delete;
    AudioFileSource &operator=(const AudioFileSource &) = delete;

    // The file as given to open().
    const std::string &path() const { return _path; }
    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    // As stored, from the header: exact for plain samples and FLAC, a hint
    // for some compressed formats (a reader delivers what the file holds).
    std::int64_t frames() const { return _frames; }
    // About the frames a stereo reader at `sampleRate` delivers.
    std::int64_t framesAt(int sampleRate) const;

    // Stereo at `sampleRate`, from the first frame.
    std::unique_ptr<AudioFileReader> reader(int sampleRate) const;
    // The channels and rate as stored, from the first frame.
    std::unique_ptr<AudioFileReader> readerAsStored() const;

private:
    struct Converted;
    AudioFileSource(std::string path, std::unique_ptr<Converted> converted);

    std::string _path;
    // The file libsndfile reads: the path, or ffmpeg's conversion of it.
    std::unique_ptr<Converted> _converted;
    std::string _readable;
    int _channels = 0;
    int _sampleRate = 0;
    std::int64_t _frames = 0;
};

class AudioFileReader {
public:
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader &) = delete;
    AudioFileReader &operator=(const AudioFileReader &) = delete;

    int channels() const;
    int sampleRate() const;

    // Up to `frames` frames into `out` (frames x channels() floats); fewer
    // only at the end of the file, then 0.
    std::int64_t read(float *out, std::int64_t frames);
    // Goes on from frame `frame` of this reader's rate (0 when negative; past
    // the end, read() gives 0). A resampling reader starts its filter afresh
    // there, so its first frames may differ slightly from those a reading from
    // the start would give; without resampling, they are the same.
    void seek(std::int64_t frame);

private:
    friend class AudioFileSource;
    struct State;
    explicit AudioFileReader(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
};

// `count` points spread evenly over the time range of a file (from
// `startSeconds` to `endSeconds`, a negative end meaning the end of the file),
// for drawing a waveform, read in one pass in fixed memory. With `average`
// each point is the mean absolute value of all samples in its stretch;
// without, the first channel's sample at the stretch's start. Points past the
// end of the audio are 0. Blocks; any thread but the audio thread.
std::vector<float> readSamples(const std::string &path, std::int64_t count, double startSeconds,
                               double endSeconds, bool average);

// Whether a file can be decoded, without decoding all of it: its header,
// checked as AudioFileSource::open() checks it; of the formats ffmpeg
// converts, only the first second is converted. Error, with the reason, when
// it cannot. Blocks; any thread but the audio thread.
void checkAudioFile(const std::string &path, const DecodeOptions &options = {});

}  // namespace zt::mixer

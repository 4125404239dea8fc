#pragma once

// libsndfile decoding (internal to the mixer library).

#include "mixer/decoder.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

namespace zt::mixer::detail {

DecodedAudio decodeWithSndfile(const std::string &path);
DecodedAudio decodeWithSndfile(const QByteArray &encoded);

// A file read a block at a time through libsndfile, its header checked as
// the whole-file decode checks it. One thread at a time.
class SndfileStream {
public:
    explicit SndfileStream(const std::string &path);
    ~SndfileStream();
    SndfileStream(const SndfileStream &) = delete;
    SndfileStream &operator=(const SndfileStream &) = delete;

    int channels() const;
    int sampleRate() const;
    // From the header: exact for plain samples and FLAC, a hint for some
    // compressed formats.
    std::int64_t frames() const;

    // Up to `frames` frames into `out` (frames x channels() floats); fewer
    // only at the end. Error on a read error.
    std::int64_t read(float *out, std::int64_t frames);
    // Error when the file cannot seek there.
    void seek(std::int64_t frame);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace zt::mixer::detail

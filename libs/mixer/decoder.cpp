/*
 * Turns an encoded file or byte array into float samples, and those into stereo at a wanted rate.
 * The first bytes choose the decoder: decodeFile() reads just the head of a disk file and passes
 * the path on, while decodeBytes() looks at the data it already holds. toSampleBuffer() is the
 * separate second step, which callers apply to the result. Failures met here leave as Error.
 */
#include "mixer/decoder.h"

#include "mixer/error.h"
#include "mixer/ffmpeg_decoder.h"
#include "mixer/sndfile_decoder.h"

#include <QFile>
#include <QFileInfo>

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace zt::mixer {
namespace {

// Enough to tell the formats apart.
constexpr qint64 kHeadBytes = 16;

QByteArray readWhole(QFile &file) {
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Could not read audio file " + file.fileName().toStdString() + ": " +
                    file.errorString().toStdString());
    return file.readAll();
}

}  // namespace

// The division is whole, so input under 256 KiB gets the bare 20 s, and 1 MiB gets 24 s. A
// negative size counts as zero.
std::chrono::milliseconds ffmpegTimeLimit(std::int64_t inputBytes) {
    return std::chrono::seconds(20) +
           std::chrono::seconds(std::max<std::int64_t>(inputBytes, 0) / (256 * 1024));
}

DecodedAudio decodeFile(const std::string &path, const DecodeOptions &options) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    // A resource exists only inside this process, where neither ffmpeg nor a plain path could
    // reach it, so its bytes are loaded and decoded from memory.
    if (name.startsWith(":/")) return decodeBytes(readWhole(file), options);
    if (!QFileInfo(name).isFile()) throw Error("Audio file not found: " + path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Could not read audio file " + path + ": " + file.errorString().toStdString());
    const QByteArray head = file.read(kHeadBytes);
    file.close();
    return detail::needsFfmpeg(head) ? detail::decodeWithFfmpeg(path, options)
                                     : detail::decodeWithSndfile(path);
}

DecodedAudio decodeBytes(const QByteArray &encoded, const DecodeOptions &options) {
    // first() must not be asked for more bytes than there are, hence the minimum for very short
    // input.
    return detail::needsFfmpeg(encoded.first(std::min<qint64>(kHeadBytes, encoded.size())))
               ? detail::decodeWithFfmpeg(encoded, options)
               : detail::decodeWithSndfile(encoded);
}

namespace {

SampleBuffer convert(const DecodedAudio &audio, int sampleRate) {
    if (audio.channels <= 0 || audio.sampleRate <= 0 || sampleRate <= 0)
        throw Error("Could not convert audio: bad channel count or sample rate.");
    const std::int64_t frames = audio.frames();
    SampleBuffer stereo;
    stereo.samples.resize(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        const float *input = audio.samples.data() + frame * audio.channels;
        stereo.samples[2 * frame] = input[0];
        stereo.samples[2 * frame + 1] = input[audio.channels > 1 ? 1 : 0];
    }
    // Nothing to resample: the rates agree or the audio is empty, and the stereo copy is already
    // the answer.
    if (audio.sampleRate == sampleRate || frames == 0) return stereo;

    const double ratio = static_cast<double>(sampleRate) / audio.sampleRate;
    // Checked before sizing the output from it: a ratio from a damaged header
    // would ask for gigabytes.
    if (src_is_valid_ratio(ratio) == 0)
        throw Error("Could not resample audio from " + std::to_string(audio.sampleRate) + " Hz to " +
                    std::to_string(sampleRate) + " Hz.");
    SampleBuffer resampled;
    // Rounded up with 16 frames to spare, so that the resampler has room for its whole output:
    // 1000 frames at ratio 2 get space for 2016.
    resampled.samples.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio) + 16) *
                             2);
    SRC_DATA data{};
    data.data_in = stereo.samples.data();
    data.data_out = resampled.samples.data();
    data.input_frames = static_cast<long>(frames);
    data.output_frames = static_cast<long>(resampled.samples.size() / 2);
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 2); error != 0)
        throw Error(std::string("Could not resample audio: ") + src_strerror(error));
    // Cuts the buffer to the frames really produced; otherwise the unused tail would play as
    // silence.
    resampled.samples.resize(static_cast<std::size_t>(data.output_frames_gen) * 2);
    return resampled;
}

}  // namespace

SampleBuffer toSampleBuffer(const DecodedAudio &audio, int sampleRate) {
    try {
        return convert(audio, sampleRate);
    } catch (const std::bad_alloc &) {
        // Running out of memory becomes an Error too, so callers need to catch one type only.
        throw Error("Could not convert audio: not enough memory for " + std::to_string(audio.frames()) +
                    " frames at " + std::to_string(sampleRate) + " Hz.");
    }
}

}  // namespace zt::mixer

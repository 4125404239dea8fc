/*
 * Decodes audio block by block and delivers it as stored, as stereo, or as stereo at another rate.
 * Opening a source decides from the first bytes whether to read the file itself or an ffmpeg
 * conversion, then probes the result once for channels, rate and length. Each reader opens its own
 * stream on that readable file, so readers share neither position nor resampler. Samples go from
 * the stream through the raw block to stereo pairs and, when the rates differ, on through the
 * stereo block and libsamplerate. readSamples() reduces an as-stored reading to points.
 */
#include "mixer/audio_file_reader.h"

#include "mixer/error.h"
#include "mixer/ffmpeg_decoder.h"
#include "mixer/sndfile_decoder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zt::mixer {
namespace {

// Enough to tell the formats apart.
constexpr qint64 kHeadBytes = 16;
// Frames decoded at a time.
constexpr std::int64_t kBlockFrames = 4096;

QByteArray headOf(const std::string &path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Could not read audio file " + path + ": " + file.errorString().toStdString());
    return file.read(kHeadBytes);
}

// A file on disk, else Error.
QString existingFile(const std::string &path) {
    const QString name = QString::fromStdString(path);
    // Qt would accept a resource such as ":/a.wav" as a file, although it does not exist on disk,
    // so the prefix is refused first.
    if (name.startsWith(":/") || !QFileInfo(name).isFile()) throw Error("Audio file not found: " + path);
    return name;
}

}  // namespace

// QTemporaryDir deletes its contents when destroyed, so the converted file goes with the source.
// Readers hold no reference to the source.
struct AudioFileSource::Converted {
    QTemporaryDir folder;
};

AudioFileSource::AudioFileSource(std::string path, std::unique_ptr<Converted> converted)
    : _path(std::move(path)), _converted(std::move(converted)) {}

// Defined here because the unique_ptr needs the complete Converted type to delete it.
AudioFileSource::~AudioFileSource() = default;

std::shared_ptr<const AudioFileSource> AudioFileSource::open(const std::string &path,
                                                             const DecodeOptions &options) {
    const QString name = existingFile(path);
    std::unique_ptr<Converted> converted;
    std::string readable = path;
    if (detail::needsFfmpeg(headOf(path))) {
        // The folder has its owner before the conversion starts, so a conversion that throws still
        // removes it.
        converted = std::make_unique<Converted>();
        readable = detail::convertWithFfmpeg(name, converted->folder, options).toStdString();
    }
    std::shared_ptr<AudioFileSource> source(new AudioFileSource(path, std::move(converted)));
    source->_readable = readable;
    // This stream serves only to check and read the header; it closes when open() returns.
    const detail::SndfileStream probe(readable);
    source->_channels = probe.channels();
    source->_sampleRate = probe.sampleRate();
    source->_frames = probe.frames();
    return source;
}

// For example, 1000 frames stored at 44100 Hz and asked for at 48000 Hz give 1088.4, rounded to
// 1088.
std::int64_t AudioFileSource::framesAt(int sampleRate) const {
    if (sampleRate == _sampleRate) return _frames;
    return std::llround(static_cast<double>(_frames) * sampleRate / _sampleRate);
}

// Works in one of three modes, which read() recognises by the members filled here: as stored (raw
// empty, no resampler), stereo at the stored rate (raw filled, no resampler), and resampled stereo
// (both present).
struct AudioFileReader::State {
    State(const std::string &path, std::optional<int> stereoRate) : stream(path) {
        if (!stereoRate) {
            channels = stream.channels();
            sampleRate = stream.sampleRate();
            return;
        }
        channels = 2;
        sampleRate = *stereoRate;
        raw.resize(static_cast<std::size_t>(kBlockFrames * stream.channels()));
        if (sampleRate == stream.sampleRate()) return;
        // Output rate over input rate, as libsamplerate expects: 24000 Hz to 48000 Hz is 2.0.
        ratio = static_cast<double>(sampleRate) / stream.sampleRate();
        if (src_is_valid_ratio(ratio) == 0)
            throw Error("Could not resample audio from " + std::to_string(stream.sampleRate()) + " Hz to " +
                        std::to_string(sampleRate) + " Hz.");
        int error = 0;
        resampler = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
        if (resampler == nullptr)
            throw Error(std::string("Could not resample audio: ") + src_strerror(error));
        stereo.resize(static_cast<std::size_t>(kBlockFrames * 2));
    }
    ~State() {
        if (resampler != nullptr) src_delete(resampler);
    }
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    // Up to `frames` stereo frames as stored into `out`.
    std::int64_t readStereo(float *out, std::int64_t frames) {
        const int stored = stream.channels();
        std::int64_t done = 0;
        while (done < frames) {
            // The raw block holds kBlockFrames frames at the stored channel count, so a longer
            // request is split.
            const std::int64_t wanted = std::min(kBlockFrames, frames - done);
            const std::int64_t got = stream.read(raw.data(), wanted);
            for (std::int64_t frame = 0; frame < got; ++frame) {
                const float *input = raw.data() + frame * stored;
                out[2 * (done + frame)] = input[0];
                // Mono has no second sample, so its only one goes to both sides; from wider files
                // only the first two channels are taken.
                out[2 * (done + frame) + 1] = input[stored > 1 ? 1 : 0];
            }
            done += got;
            // A short read is taken as the end of the stream.
            if (got < wanted) break;
        }
        return done;
    }

    // Alternates between refilling the stereo block and running the resampler until `out` is full
    // or the input and the filter's tail are used up. Input the resampler leaves over stays in the
    // block for the next call, marked by first and pending.
    std::int64_t readResampled(float *out, std::int64_t frames) {
        std::int64_t done = 0;
        while (done < frames) {
            if (pending == 0 && !ended) {
                pending = readStereo(stereo.data(), kBlockFrames);
                first = 0;
                // A file whose length is an exact multiple of 4096 ends with a refill of 0 frames,
                // which sets this flag too.
                ended = pending < kBlockFrames;
            }
            SRC_DATA data{};
            data.data_in = stereo.data() + first * 2;
            data.input_frames = static_cast<long>(pending);
            data.data_out = out + done * 2;
            data.output_frames = static_cast<long>(frames - done);
            // Tells libsamplerate to give out the tail it still holds in its filter, which would
            // otherwise be missing from the end.
            data.end_of_input = ended ? 1 : 0;
            data.src_ratio = ratio;
            if (const int error = src_process(resampler, &data); error != 0)
                throw Error(std::string("Could not resample audio: ") + src_strerror(error));
            first += data.input_frames_used;
            pending -= data.input_frames_used;
            done += data.output_frames_gen;
            // No output alone is no end, since the filter may still be filling; and used-up input
            // alone is none either, since the tail may need further calls.
            if (ended && pending == 0 && data.output_frames_gen == 0) break;
        }
        return done;
    }

    detail::SndfileStream stream;
    int channels = 0;
    int sampleRate = 0;
    // Blocks as stored, and as stereo awaiting the resampler.
    std::vector<float> raw;
    std::vector<float> stereo;
    SRC_STATE *resampler = nullptr;
    double ratio = 1.0;
    std::int64_t first = 0;
    std::int64_t pending = 0;
    bool ended = false;
};

std::unique_ptr<AudioFileReader> AudioFileSource::reader(int sampleRate) const {
    if (sampleRate <= 0) throw Error("Could not read audio at " + std::to_string(sampleRate) + " Hz.");
    return std::unique_ptr<AudioFileReader>(
        new AudioFileReader(std::make_unique<AudioFileReader::State>(_readable, sampleRate)));
}

std::unique_ptr<AudioFileReader> AudioFileSource::readerAsStored() const {
    return std::unique_ptr<AudioFileReader>(
        new AudioFileReader(std::make_unique<AudioFileReader::State>(_readable, std::nullopt)));
}

AudioFileReader::AudioFileReader(std::unique_ptr<State> state) : _state(std::move(state)) {}

AudioFileReader::~AudioFileReader() = default;

int AudioFileReader::channels() const {
    return _state->channels;
}

int AudioFileReader::sampleRate() const {
    return _state->sampleRate;
}

// The resampler is tested first because a resampling reader has a raw block as well.
std::int64_t AudioFileReader::read(float *out, std::int64_t frames) {
    if (frames <= 0) return 0;
    if (_state->resampler != nullptr) return _state->readResampled(out, frames);
    if (!_state->raw.empty()) return _state->readStereo(out, frames);
    return _state->stream.read(out, frames);
}

void AudioFileReader::seek(std::int64_t frame) {
    State &state = *_state;
    const std::int64_t wanted = std::max<std::int64_t>(frame, 0);
    // The stream counts stored frames, so the position is converted back and cut to a whole frame:
    // at ratio 2.0, frame 1001 becomes 500.
    const std::int64_t stored = state.resampler != nullptr
                                    ? static_cast<std::int64_t>(static_cast<double>(wanted) / state.ratio)
                                    : wanted;
    // A length of 0 gives no end to compare with, so the position is then passed on unchanged.
    const std::int64_t known = state.stream.frames();
    // Past the end: nothing more to read.
    if (known > 0 && stored >= known) {
        state.stream.seek(known);
    } else {
        state.stream.seek(stored);
    }
    if (state.resampler != nullptr) {
        // Samples from the old position remain in the filter and the block and would sound at the
        // new one. Clearing ended lets a reader that had reached the end deliver again.
        src_reset(state.resampler);
        state.first = 0;
        state.pending = 0;
        state.ended = false;
    }
}

// Reads forward once from the start of the range. Short ranges are held whole because their points
// reuse frames; longer ones pass through a single block.
std::vector<float> readSamples(const std::string &path, std::int64_t count, double startSeconds,
                               double endSeconds, bool average) {
    std::vector<float> points(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), 0.0f);
    if (count <= 0) return points;
    const auto source = AudioFileSource::open(path);
    const auto reader = source->readerAsStored();
    const int channels = reader->channels();
    const std::int64_t frames = source->frames();
    const auto frameAt = [&](double seconds) {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(seconds * source->sampleRate()), 0, frames);
    };
    const std::int64_t first = frameAt(std::max(startSeconds, 0.0));
    // An end before the start gives an empty range, and so only zero points.
    const std::int64_t last = endSeconds < 0.0 ? frames : std::max(first, frameAt(endSeconds));
    const std::int64_t span = last - first;
    reader->seek(first);

    // Point p covers the frames [from, to); with fewer frames than points,
    // neighbours share a frame, so a range that short is read whole first
    // (at most `count` frames).
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames * channels));
    std::vector<float> whole;
    if (span < count) {
        whole.resize(static_cast<std::size_t>(span * channels), 0.0f);
        reader->read(whole.data(), span);
    }
    // Both counts carry over from point to point, so one decoded block can serve many points and
    // no frame is decoded twice.
    std::int64_t held = 0;  // frames in the block
    std::int64_t used = 0;  // of which taken
    bool ended = false;
    for (std::int64_t point = 0; point < count; ++point) {
        // Multiplying before dividing spreads the remainder: 10 frames over 4 points start at 0,
        // 2, 5 and 7, without gaps. With 2 frames over 4 points the starts are 0, 0, 1 and 1, and
        // `to` is raised so that each stretch still has one frame.
        const std::int64_t from = first + point * span / count;
        const std::int64_t to = std::max(first + (point + 1) * span / count, std::min(from + 1, last));
        // Only an empty range gets here, since otherwise every start lies before last.
        if (from >= last) break;
        double sum = 0.0;
        if (!whole.empty()) {
            const float *samples = whole.data() + (from - first) * channels;
            if (!average) {
                points[static_cast<std::size_t>(point)] = samples[0];
                continue;
            }
            for (std::int64_t i = 0; i < (to - from) * channels; ++i) sum += std::fabs(samples[i]);
        } else {
            bool atStart = true;
            // A stretch may cross blocks: 6000 frames from a fresh block take 4096, then 1904 of
            // the next.
            for (std::int64_t left = to - from; left > 0 && !ended;) {
                if (used == held) {
                    held = reader->read(block.data(), kBlockFrames);
                    used = 0;
                    if (held == 0) {
                        // The file held fewer frames than its header said; the flag stops further
                        // reads, and later points stay 0.
                        ended = true;
                        break;
                    }
                }
                const std::int64_t taken = std::min(left, held - used);
                const float *samples = block.data() + used * channels;
                // Only the first piece of a stretch sets the point. The remaining frames are still
                // consumed, so that the next point starts at its own place.
                if (!average && atStart) points[static_cast<std::size_t>(point)] = samples[0];
                atStart = false;
                if (average)
                    for (std::int64_t i = 0; i < taken * channels; ++i) sum += std::fabs(samples[i]);
                used += taken;
                left -= taken;
            }
            if (!average) continue;
        }
        // Divides by the samples the stretch should hold, so frames missing at the end count as
        // silence. Two stereo frames of 0.5, -0.5, 0.25 and -0.25 give 1.5 / 4 = 0.375.
        points[static_cast<std::size_t>(point)] =
            static_cast<float>(sum / static_cast<double>((to - from) * channels));
    }
    return points;
}

void checkAudioFile(const std::string &path, const DecodeOptions &options) {
    const QString name = existingFile(path);
    if (!detail::needsFfmpeg(headOf(path))) {
        // Constructing the stream is the whole check; its failure is the caller's answer.
        const detail::SndfileStream probe(path);
        return;
    }
    // Declared before the probe so that it is destroyed after it: the stream closes before its
    // file is deleted.
    const QTemporaryDir folder;
    const detail::SndfileStream probe(
        detail::convertWithFfmpeg(name, folder, options, std::chrono::seconds(1)).toStdString());
}

}  // namespace zt::mixer

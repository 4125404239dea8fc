#include "mixer/sndfile_decoder.h"

#include "mixer/error.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace zt::mixer::detail {
namespace {

constexpr int kMaxChannels = 64;
// Telephone audio at 8000 Hz and the highest studio rates fit easily; a rate
// outside would make resampling multiply the frames absurdly.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 768000;
// Longer than any backing track; also bounds what a small compressed file
// may expand to.
constexpr std::int64_t kMaxSeconds = 3 * 60 * 60;
constexpr sf_count_t kChunkSamples = 131072;

struct CloseFile {
    void operator()(SNDFILE *file) const { sf_close(file); }
};
using File = std::unique_ptr<SNDFILE, CloseFile>;

// An in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    const QByteArray *bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void *file) {
    return static_cast<MemoryFile *>(file)->bytes->size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *data) {
    auto *file = static_cast<MemoryFile *>(data);
    const sf_count_t base = whence == SEEK_CUR   ? file->position
                            : whence == SEEK_END ? file->bytes->size()
                                                 : 0;
    file->position = std::clamp<sf_count_t>(base + offset, 0, file->bytes->size());
    return file->position;
}

sf_count_t memoryRead(void *target, sf_count_t count, void *data) {
    auto *file = static_cast<MemoryFile *>(data);
    const sf_count_t available = std::clamp<sf_count_t>(file->bytes->size() - file->position, 0, count);
    std::memcpy(target, file->bytes->constData() + file->position, static_cast<std::size_t>(available));
    file->position += available;
    return available;
}

sf_count_t memoryWrite(const void *, sf_count_t, void *) {
    return 0;
}
sf_count_t memoryTell(void *file) {
    return static_cast<MemoryFile *>(file)->position;
}

// The bytes one frame takes in the file, for the containers of plain
// samples; 0 when the data is compressed (FLAC names its bit depth as PCM).
sf_count_t bytesPerFrame(const SF_INFO &info) {
    switch (info.format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_AIFF:
        case SF_FORMAT_AU:
        case SF_FORMAT_W64:
        case SF_FORMAT_RF64:
        case SF_FORMAT_CAF:
            break;
        default:
            return 0;
    }
    sf_count_t sampleBytes = 0;
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            sampleBytes = 1;
            break;
        case SF_FORMAT_PCM_16:
            sampleBytes = 2;
            break;
        case SF_FORMAT_PCM_24:
            sampleBytes = 3;
            break;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            sampleBytes = 4;
            break;
        case SF_FORMAT_DOUBLE:
            sampleBytes = 8;
            break;
        default:
            return 0;
    }
    return sampleBytes * info.channels;
}

// The header's values, checked against sane limits and the file's size
// before anything is sized from them: a damaged header must not turn into
// a huge allocation.
void checkHeader(const SF_INFO &info, sf_count_t fileBytes) {
    if (info.channels <= 0) throw Error("Could not decode audio: no audio channels.");
    if (info.channels > kMaxChannels)
        throw Error("Could not decode audio: the header claims " + std::to_string(info.channels) +
                    " channels; at most " + std::to_string(kMaxChannels) + " are supported.");
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
        throw Error("Could not decode audio: the header claims a sample rate of " +
                    std::to_string(info.samplerate) + " Hz; " + std::to_string(kMinSampleRate) + " to " +
                    std::to_string(kMaxSampleRate) + " Hz are supported.");
    // SF_COUNT_MAX stands for a length the header does not give.
    if (info.frames == SF_COUNT_MAX) return;
    const sf_count_t frameBytes = bytesPerFrame(info);
    if (frameBytes > 0 && info.frames > fileBytes / frameBytes)
        throw Error("Could not decode audio: the header claims " + std::to_string(info.frames) +
                    " frames, more than the file's " + std::to_string(fileBytes) + " bytes can hold.");
    if (info.frames > static_cast<sf_count_t>(info.samplerate) * kMaxSeconds)
        throw Error("Could not decode audio: the header claims " +
                    std::to_string(info.frames / info.samplerate) + " s; at most " +
                    std::to_string(kMaxSeconds) + " s are supported.");
}

DecodedAudio readAll(SNDFILE *file, const SF_INFO &info, sf_count_t fileBytes) {
    checkHeader(info, fileBytes);
    DecodedAudio audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    // The frame count is only a hint for some formats: read until the end,
    // in chunks of a fixed number of samples whatever the channel count.
    const sf_count_t chunkFrames = std::max<sf_count_t>(kChunkSamples / info.channels, 1);
    const auto limit = static_cast<std::size_t>(info.samplerate) * kMaxSeconds * info.channels;
    try {
        audio.samples.reserve(
            static_cast<std::size_t>(std::clamp<sf_count_t>(info.frames * info.channels, 0, fileBytes)));
        for (;;) {
            const auto used = audio.samples.size();
            if (used > limit)
                throw Error("Could not decode audio: it lasts longer than " + std::to_string(kMaxSeconds) +
                            " s.");
            audio.samples.resize(used + static_cast<std::size_t>(chunkFrames * info.channels));
            const sf_count_t read = sf_readf_float(file, audio.samples.data() + used, chunkFrames);
            audio.samples.resize(used +
                                 static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
            if (read < chunkFrames) break;
        }
    } catch (const std::bad_alloc &) {
        throw Error("Could not decode audio: not enough memory for " +
                    std::to_string(audio.samples.size() / static_cast<std::size_t>(info.channels)) +
                    " frames and more.");
    }
    if (sf_error(file) != SF_ERR_NO_ERROR)
        throw Error(std::string("Could not decode audio: ") + sf_strerror(file));
    audio.samples.shrink_to_fit();
    return audio;
}

// libsndfile keeps the error of a failed open in one variable for the whole
// process: an open and the reading of its error must not interleave with
// another thread's open.
std::mutex &openLock() {
    static std::mutex lock;
    return lock;
}

template <typename Open>
File openOrThrow(Open open) {
    const std::lock_guard guard(openLock());
    File file(open());
    if (!file) throw Error(std::string("Could not decode audio: ") + sf_strerror(nullptr));
    return file;
}

}  // namespace

DecodedAudio decodeWithSndfile(const std::string &path) {
    SF_INFO info{};
    const QByteArray name = QFile::encodeName(QString::fromStdString(path));
    File file = openOrThrow([&] { return sf_open(name.constData(), SFM_READ, &info); });
    return readAll(file.get(), info, QFileInfo(QString::fromStdString(path)).size());
}

struct SndfileStream::State {
    SF_INFO info{};
    File file;
};

SndfileStream::SndfileStream(const std::string &path) : _state(std::make_unique<State>()) {
    const QByteArray name = QFile::encodeName(QString::fromStdString(path));
    _state->file = openOrThrow([&] { return sf_open(name.constData(), SFM_READ, &_state->info); });
    checkHeader(_state->info, QFileInfo(QString::fromStdString(path)).size());
}

SndfileStream::~SndfileStream() = default;

int SndfileStream::channels() const {
    return _state->info.channels;
}

int SndfileStream::sampleRate() const {
    return _state->info.samplerate;
}

std::int64_t SndfileStream::frames() const {
    return _state->info.frames == SF_COUNT_MAX ? 0 : _state->info.frames;
}

std::int64_t SndfileStream::read(float *out, std::int64_t frames) {
    const sf_count_t read = sf_readf_float(_state->file.get(), out, frames);
    if (read < frames && sf_error(_state->file.get()) != SF_ERR_NO_ERROR)
        throw Error(std::string("Could not decode audio: ") + sf_strerror(_state->file.get()));
    return std::max<sf_count_t>(read, 0);
}

void SndfileStream::seek(std::int64_t frame) {
    if (sf_seek(_state->file.get(), frame, SEEK_SET) < 0)
        throw Error(std::string("Could not seek in audio: ") + sf_strerror(_state->file.get()));
}

DecodedAudio decodeWithSndfile(const QByteArray &encoded) {
    SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
    MemoryFile memory{&encoded};
    SF_INFO info{};
    File file = openOrThrow([&] { return sf_open_virtual(&io, SFM_READ, &info, &memory); });
    return readAll(file.get(), info, encoded.size());
}

}  // namespace zt::mixer::detail

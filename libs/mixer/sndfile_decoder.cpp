#include "mixer/sndfile_decoder.h"

#include "mixer/error.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zt::mixer::detail {
namespace {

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

DecodedAudio readAll(SNDFILE *file, const SF_INFO &info) {
    if (info.channels <= 0 || info.samplerate <= 0) throw Error("Could not decode audio: no audio channels.");
    DecodedAudio audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    // The frame count is only a hint for some formats: read until the end.
    constexpr sf_count_t kChunkFrames = 65536;
    audio.samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
    for (;;) {
        const auto used = audio.samples.size();
        audio.samples.resize(used + static_cast<std::size_t>(kChunkFrames * info.channels));
        const sf_count_t read = sf_readf_float(file, audio.samples.data() + used, kChunkFrames);
        audio.samples.resize(used + static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
        if (read < kChunkFrames) break;
    }
    if (sf_error(file) != SF_ERR_NO_ERROR)
        throw Error(std::string("Could not decode audio: ") + sf_strerror(file));
    return audio;
}

[[noreturn]] void refuse() {
    throw Error(std::string("Could not decode audio: ") + sf_strerror(nullptr));
}

}  // namespace

DecodedAudio decodeWithSndfile(const std::string &path) {
    SF_INFO info{};
    File file(sf_open(QFile::encodeName(QString::fromStdString(path)).constData(), SFM_READ, &info));
    if (!file) refuse();
    return readAll(file.get(), info);
}

DecodedAudio decodeWithSndfile(const QByteArray &encoded) {
    SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
    MemoryFile memory{&encoded};
    SF_INFO info{};
    File file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) refuse();
    return readAll(file.get(), info);
}

}  // namespace zt::mixer::detail

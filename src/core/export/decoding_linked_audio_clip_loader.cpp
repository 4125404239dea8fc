#include "core/export/decoding_linked_audio_clip_loader.h"

#include "async/run_in_background.h"
#include "core/errors.h"
#include "mixer/decoder.h"
#include "mixer/error.h"

#include <QFileInfo>

namespace zentrik {
namespace {

constexpr int kExportRate = 44100;

ExportAudioClip decodeForExport(const std::string &path) {
    try {
        zt::mixer::DecodedAudio decoded = zt::mixer::decodeFile(path);
        // Most backing tracks are already in the export's format: no copy then.
        if (decoded.sampleRate == kExportRate && decoded.channels == 2)
            return {std::move(decoded.samples), kExportRate, 2};
        auto buffer = zt::mixer::toSampleBuffer(decoded, kExportRate);
        return {std::move(buffer.samples), kExportRate, 2};
    } catch (const zt::mixer::Error &error) {
        throw StateError("Could not decode linked audio file " + path + ": " + error.what());
    }
}

}  // namespace

QCoro::Task<ExportAudioClip> DecodingLinkedAudioClipLoader::loadClip(LinkedAudioFile file) const {
    const std::string path = file.filePath();
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        throw StateError("Linked audio file not found: " + path);
    auto decoding = zt::async::runInBackground([path] { return decodeForExport(path); });
    co_return co_await std::move(decoding);
}

}  // namespace zentrik

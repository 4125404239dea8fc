/*
 * Checks that a linked audio file exists, then opens it in the background as a streamed clip,
 * turning the mixer's own errors into the same StateError that a missing file raises.
 */
#include "core/export/decoding_linked_audio_clip_loader.h"

#include "async/run_in_background.h"
#include "core/errors.h"
#include "mixer/audio_file_reader.h"
#include "mixer/error.h"

#include <QFileInfo>

namespace zentrik {
namespace {

ExportAudioClip openForExport(const std::string &path) {
    try {
        return ExportAudioClip::streamed(zt::mixer::AudioFileSource::open(path));
    } catch (const zt::mixer::Error &error) {
        throw StateError("Could not decode linked audio file " + path + ": " + error.what());
    }
}

}  // namespace

QCoro::Task<ExportAudioClip> DecodingLinkedAudioClipLoader::loadClip(LinkedAudioFile file) const {
    const std::string path = file.filePath();
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        throw StateError("Linked audio file not found: " + path);
    // The path is captured by value, so the background work holds its own copy whatever becomes of
    // this coroutine's locals.
    auto opening = zt::async::runInBackground([path] { return openForExport(path); });
    co_return co_await std::move(opening);
}

}  // namespace zentrik

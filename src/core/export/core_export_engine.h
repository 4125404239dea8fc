#pragma once

#include "core/export/export_engine.h"
#include "core/export/export_project_source_resolver.h"
#include "core/export/ffmpeg_audio_export_transcoder.h"
#include "core/export/linked_audio_clip_loader.h"
#include "core/export/offline_pcm_audio_renderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentrik {

// The offline export: resolves a source into output files, then mixes and
// encodes them one after the other, each mix made block by block into its
// WAV file (no file's mix is ever whole in memory). Each file owns an equal
// share of the progress from 0.15 to 1: about a third of it once its mix is
// laid out, the rest following the WAV file and the encoding. An export either delivers all its files or,
// failed or cancelled, removes those it has put in place. Keeps nothing between exports. UI thread.
class ExportEngine final : public IExportEngine {
public:
    ExportEngine(ExportProjectSourceResolver resolver, FfmpegAudioExportTranscoder transcoder,
                 OfflinePcmAudioRenderer renderer = {})
        : _resolver(std::move(resolver)), _renderer(renderer), _transcoder(transcoder) {}

    QCoro::AsyncGenerator<double> exportToMp3(ExportContentOptions options, ExportMp3Layout layout,
                                              WarningsCallback onWarnings, std::string outputPath,
                                              ExportSource source, ExportCancellation cancellation) override;

    // The path of file `index` (from 0) of `fileCount`: the output path itself
    // for one file or the single-file layout; otherwise the path before its
    // extension (".mp3" when the last segment has none), "_part", the number
    // from 1 padded with zeros to the digits of `fileCount` (at least two), and
    // the extension.
    static std::string outputPathForProject(const std::string &outputPath, ExportMp3Layout layout,
                                            std::size_t fileCount, std::size_t index);

private:
    ExportProjectSourceResolver _resolver;
    OfflinePcmAudioRenderer _renderer;
    FfmpegAudioExportTranscoder _transcoder;
};

// What an export engine is built from. The objects are the caller's and must
// outlive the engine.
struct ExportEngineDependencies {
    SongExportSourceLoader &songLoader;
    SetlistExportSourceLoader &setlistLoader;
    // The desktop wiring passes DecodingLinkedAudioClipLoader.
    const LinkedAudioClipLoader &linkedLoader;
    const ClickSoundClipLoader &clickLoader;
    const FfmpegAudioExportClient &ffmpegClient;
    const LinkedAudioPathRepairService &pathRepair;
    // Polls the progress of the mix into the WAV file (Qt's timers unless given).
    std::shared_ptr<zt::async::TimerFactory> progressTimers = nullptr;
};

class CoreExportEngineFactory {
public:
    static std::unique_ptr<ExportEngine> create(const ExportEngineDependencies &dependencies);
};

}  // namespace zentrik

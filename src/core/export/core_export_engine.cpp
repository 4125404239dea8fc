#include "core/export/core_export_engine.h"

#include "core/errors.h"
#include "core/export/export_project_edits.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace zentrik {
namespace {

// The parts of a file's progress share: mixed, then encoded.
constexpr double kMixedShare = 0.3529411764705883;
constexpr double kEncodedShare = 0.6470588235294117;
constexpr double kResolvedProgress = 0.15;

double unitClamped(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// The files an export has put in place; removed unless the export completes,
// so that a failed or cancelled export leaves no part files for a later one
// (with the same name, in the same second) to pick up.
class WrittenFiles {
public:
    WrittenFiles() = default;
    WrittenFiles(const WrittenFiles &) = delete;
    WrittenFiles &operator=(const WrittenFiles &) = delete;
    ~WrittenFiles() {
        if (_kept) return;
        for (const auto &path : _paths) QFile::remove(QString::fromStdString(path));
    }

    void add(std::string path) { _paths.push_back(std::move(path)); }
    void keep() { _kept = true; }

private:
    std::vector<std::string> _paths;
    bool _kept = false;
};

}  // namespace

QCoro::AsyncGenerator<double> ExportEngine::exportToMp3(ExportContentOptions options, ExportMp3Layout layout,
                                                        WarningsCallback onWarnings, std::string outputPath,
                                                        ExportSource source,
                                                        ExportCancellation cancellation) {
    WrittenFiles written;
    std::exception_ptr failure;
    try {
        auto resolving = _resolver.resolveProjects(source, options, layout);
        const std::vector<ResolvedExportProject> projects = co_await std::move(resolving);
        if (projects.empty()) throw StateError("Export source did not resolve to any export projects.");
        std::vector<std::string> warnings;
        for (const auto &project : projects) warnings = mergedWarnings(warnings, project.warnings());
        if (!warnings.empty()) onWarnings(warnings);

        if (cancellation.isCancelled()) co_return;
        co_yield double(kResolvedProgress);
        const std::size_t count = projects.size();
        const double share = 0.85 / static_cast<double>(count);
        for (std::size_t i = 0; i < count && !cancellation.isCancelled(); ++i) {
            const double base = static_cast<double>(i) * share + kResolvedProgress;
            // The mix is laid out here and made while the WAV file is written.
            RenderedAudioBuffer buffer = _renderer.render(projects[i]);
            co_yield base + share *kMixedShare;
            if (cancellation.isCancelled()) break;

            const std::string path = outputPathForProject(outputPath, layout, count, i);
            auto encoding = _transcoder.transcodeToMp3(std::move(buffer), path, cancellation);
            QCORO_FOREACH(const double progress, encoding) {
                // 1.0 comes once the file is in place, even when the export
                // was cancelled while ffmpeg finished: it is ours to remove.
                if (progress >= 1.0) written.add(path);
                if (cancellation.isCancelled()) break;
                // With the last file in place the export is complete: a
                // listener that stops at this value must not lose the files.
                if (progress >= 1.0 && i + 1 == count) written.keep();
                co_yield unitClamped((unitClamped(progress) * kEncodedShare + kMixedShare) * share + base);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever a cancelled export's stages raised on their way out is no news
    // to the caller who cancelled it.
    if (failure && !cancellation.isCancelled()) std::rethrow_exception(failure);
}

std::string ExportEngine::outputPathForProject(const std::string &outputPath, ExportMp3Layout layout,
                                               std::size_t fileCount, std::size_t index) {
    if (layout == ExportMp3Layout::singleFile || fileCount == 1) return outputPath;
    const auto dot = outputPath.rfind('.');
    const auto slash = outputPath.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? outputPath.substr(0, dot) : outputPath;
    const std::string extension = hasExtension ? outputPath.substr(dot) : ".mp3";
    const std::size_t width = std::max<std::size_t>(std::to_string(fileCount).size(), 2);
    std::string number = std::to_string(index + 1);
    number.insert(0, width - std::min(width, number.size()), '0');
    return stem + "_part" + number + extension;
}

std::unique_ptr<ExportEngine> CoreExportEngineFactory::create(const ExportEngineDependencies &dependencies) {
    ExportProjectSourceResolver resolver(dependencies.songLoader, dependencies.setlistLoader,
                                         LinkedAudioExportAugmenter(dependencies.linkedLoader),
                                         ClickTrackExportAugmenter(dependencies.clickLoader),
                                         AudioCueExportAugmenter(), &dependencies.pathRepair);
    const FfmpegAudioExportTranscoder transcoder(dependencies.ffmpegClient, WaveFileEncoder(),
                                                 dependencies.progressTimers);
    return std::make_unique<ExportEngine>(std::move(resolver), transcoder);
}

}  // namespace zentrik

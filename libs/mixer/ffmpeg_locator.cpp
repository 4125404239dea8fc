/*
 * Looks for ffmpeg on the search path first, then tries the fallback paths in order, testing that
 * each is a file but not that it can run.
 */
#include "mixer/ffmpeg_locator.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace zt::mixer {

std::optional<QString> findFfmpeg(const std::vector<std::string> &fallbackPaths) {
    if (const QString onPath = QStandardPaths::findExecutable("ffmpeg"); !onPath.isEmpty()) return onPath;
    for (const auto &candidate : fallbackPaths) {
        const QString path = QString::fromStdString(candidate);
        if (QFileInfo(path).isFile()) return path;
    }
    return std::nullopt;
}

}  // namespace zt::mixer

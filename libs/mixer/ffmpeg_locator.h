#pragma once

// Where the `ffmpeg` program is: the one place that looks, for the decoder
// here and for anything else that runs ffmpeg.

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace zt::mixer {

// Where a package manager puts ffmpeg on macOS, which a program started from
// the Finder does not have on its search path.
inline const std::vector<std::string> kFfmpegFallbackPaths{"/opt/homebrew/bin/ffmpeg",
                                                           "/usr/local/bin/ffmpeg"};

// The ffmpeg on the search path, else the first of `fallbackPaths` that is a
// file; none when neither has one.
std::optional<QString> findFfmpeg(const std::vector<std::string> &fallbackPaths = kFfmpegFallbackPaths);

}  // namespace zt::mixer

#pragma once

// Decoding through the `ffmpeg` program (internal to the mixer library): the
// input is converted to a float WAV file in a temporary folder, read with
// libsndfile, and the folder removed.

#include "mixer/decoder.h"

#include <QByteArray>
#include <QString>

class QTemporaryDir;

#include <chrono>
#include <optional>
#include <span>
#include <string>

namespace zt::mixer::detail {

// Whether the first bytes of a file mark a format that libsndfile cannot read
// and ffmpeg can: the MP4 family ("ftyp" box) or raw AAC (ADIF or ADTS).
bool needsFfmpeg(std::span<const char> head);

DecodedAudio decodeWithFfmpeg(const std::string &path, const DecodeOptions &options);
// Has ffmpeg convert the file at `input` (only its first `length` when
// given) to a float WAV file in `folder`; answers its path.
QString convertWithFfmpeg(const QString &input, const QTemporaryDir &folder, const DecodeOptions &options,
                          std::optional<std::chrono::milliseconds> length = std::nullopt);
DecodedAudio decodeWithFfmpeg(const QByteArray &encoded, const DecodeOptions &options);

}  // namespace zt::mixer::detail

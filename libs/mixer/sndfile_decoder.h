#pragma once

// libsndfile decoding (internal to the mixer library).

#include "mixer/decoder.h"

#include <QByteArray>

#include <string>

namespace zt::mixer::detail {

DecodedAudio decodeWithSndfile(const std::string &path);
DecodedAudio decodeWithSndfile(const QByteArray &encoded);

}  // namespace zt::mixer::detail

#pragma once

// libsndfile decoding (internal to the mixer library).

#include "mixer/decoder.h"

#include <QByteArray>

#include <string>

namespace zt::mixer::detail {

DecodedAudio decodeWithSndfile(const std::string &path);
DecodedAudio decodeWithSndfile(const QByteArray &encoded);
// The header alone, checked as decodeWithSndfile checks it.
AudioHeader readHeaderWithSndfile(const std::string &path);

}  // namespace zt::mixer::detail

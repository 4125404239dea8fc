#pragma once

#include <cstdint>
#include <string>

namespace zentrik {

// What a list row shows of a song, read without its tempo map.
struct SongSummary {
    std::string id;
    std::string title;
    std::int64_t startBpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    bool operator==(const SongSummary &) const = default;
};

}  // namespace zentrik

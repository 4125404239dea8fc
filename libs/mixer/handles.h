#pragma once

// Handles to the mixer's sources and voices. Both are generational: a handle
// from an earlier start of the mixer, or of a voice that has ended and whose
// slot was reused, no longer names anything and is refused or ignored cleanly.

#include <cstdint>

namespace zt::mixer {

// A loaded, decoded sound. Sources live until the mixer stops.
struct SourceHandle {
    std::uint32_t session = 0;  // the mixer start it belongs to, from 1
    std::uint32_t index = 0;
    friend bool operator==(const SourceHandle &, const SourceHandle &) = default;
};

// One playing (or paused) instance of a source: slot index and the slot's play
// counter packed into one non-zero number.
struct VoiceHandle {
    std::uint64_t value = 0;

    static VoiceHandle of(std::uint32_t slot, std::uint32_t generation) {
        return {(static_cast<std::uint64_t>(generation) << 32) | (static_cast<std::uint64_t>(slot) + 1)};
    }
    std::uint32_t slot() const { return static_cast<std::uint32_t>(value & 0xffffffffu) - 1; }
    std::uint32_t generation() const { return static_cast<std::uint32_t>(value >> 32); }
    friend bool operator==(const VoiceHandle &, const VoiceHandle &) = default;
};

}  // namespace zt::mixer

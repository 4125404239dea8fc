#pragma once

// How many playback bars a song's beat map holds, counted without building it,
// so that a song whose loops unroll to an unplayable length is refused before
// it is saved or its map is built.

#include "core/domain/song.h"

#include <cstdint>
#include <vector>

namespace zentrik {

// The most playback bars a beat map may hold.
inline constexpr std::int64_t maxPlaybackBars = 100000;

// The loops in the order they unroll: ascending startBar, loops that start at
// the same bar in list order.
std::vector<SongLoop> loopsInPlaybackOrder(const Song &song);

// The number of playback bars the song unrolls to: its count-in, then the
// notation bars with every pass of every loop and each alternative ending
// after its pass, exactly as the beat map lays them out, whatever the input
// (overlapping loops, negative counts). Saturates at the largest int64.
std::int64_t countPlaybackBars(const Song &song);

}  // namespace zentrik

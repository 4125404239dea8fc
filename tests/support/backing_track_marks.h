#pragma once

// A backing track that can be found again in a recording: silence with a
// short noise mark about every second, placed off any simple beat grid so
// that marks rarely sit on a click. Shared by the realtime tests, the timing
// benchmarks and the ui tests.

#include <cstdint>
#include <string>
#include <vector>

namespace zentrik::testing {

// Writes `seconds` of the track to `path` (mono WAV at 44.1 kHz).
void writeMarkedBackingTrack(const std::string &path, int seconds);

// Where the marks are in a recording (left channel at 44.1 kHz) of the track
// started at frame `start`: for each mark, in order, found within
// `searchFrames` of its place, its offset from that place in frames; the
// list ends at the first mark not found or past the recording.
std::vector<double> markOffsets(const std::vector<float> &left, double start, std::int64_t searchFrames);

}  // namespace zentrik::testing

#pragma once

// Audio files the benchmarks generate.

#include <QString>

namespace zentrik::bench {

// The backing tracks' usual length.
inline constexpr double kTrackSeconds = 300.0;

// Two detuned sines in stereo at 44.1 kHz for `seconds`, written as a 16-bit
// WAV file a piece at a time (an hour-long file takes no hour of memory).
void writeBackingTrack(const QString &path, double seconds = kTrackSeconds);

// The same audio in another container, converted by ffmpeg (".flac", ".mp3").
void convertWithFfmpeg(const QString &input, const QString &output);

}  // namespace zentrik::bench

#include "sample_songs.h"

namespace zentrik::bench {

AudioCue tone() {
    return AudioCue({.type = AudioCueType::midPulse, .volumePercent = 80});
}

SongLoopAlternativeEnding twoBarEnding(const std::string &id, std::int64_t pass) {
    return SongLoopAlternativeEnding(
        {.id = id,
         .repeatPass = pass,
         .lengthBars = 2,
         .tempoChanges = {SongTempoChange(
             {.id = id + "-t", .barIndex = 2, .bpm = 96, .beatsPerBar = 3, .beatUnit = 4})},
         .songEvents = {SongEvent({.id = id + "-e",
                                   .barIndex = 1,
                                   .label = "Ending",
                                   .audioCue = tone(),
                                   .audioCueBarsBefore = 1})},
         .beatPatterns = {}});
}

}  // namespace zentrik::bench

#pragma once

// Compact text of beat-map entries, so that a table row states a whole bar.

#include "core/domain/song_beatmap.h"

#include <string>
#include <vector>

namespace zentrik::testing {

// "HNLM" for high, normal, low, mute.
inline std::string accentText(const std::vector<AccentLevel> &accents) {
    std::string text;
    for (const auto accent : accents) text += "HNLM"[static_cast<std::size_t>(accent)];
    return text;
}

// "kind label" of every event, joined by ", ".
inline std::string eventsText(const SongBeatmapEntry &entry) {
    std::string text;
    for (const auto &event : entry.events()) {
        if (!text.empty()) text += ", ";
        text += std::string(enumName(event.kind())) + " " + event.label();
    }
    return text;
}

// "label<-source bar label" of every trigger, joined by ", ".
inline std::string triggersText(const SongBeatmapEntry &entry) {
    std::string text;
    for (const auto &trigger : entry.audioCueTriggers()) {
        if (!text.empty()) text += ", ";
        text += trigger.label() + "<-" + trigger.sourceBarLabel();
    }
    return text;
}

// One text per entry, joined by spaces.
template <typename Render>
std::string joined(const SongBeatmap &beatmap, Render render) {
    std::string text;
    for (const auto &entry : beatmap.entries()) {
        if (!text.empty()) text += ' ';
        text += render(entry);
    }
    return text;
}

}  // namespace zentrik::testing

#pragma once

#include "core/domain/song.h"

#include <optional>

namespace zentrik {

// The song open in the song editor, or none; the desktop shell's Play button
// plays it. The editor sets it, the songs list clears it when it deletes
// that song.
class ActiveEditorSong {
public:
    virtual ~ActiveEditorSong() = default;
    virtual const std::optional<Song> &value() const = 0;
    virtual void set(Song song) = 0;
    virtual void clear() = 0;
};

}  // namespace zentrik

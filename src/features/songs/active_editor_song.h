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

// The holder as a plain value.
class HeldActiveEditorSong final : public ActiveEditorSong {
public:
    const std::optional<Song> &value() const override { return _song; }
    void set(Song song) override { _song = std::move(song); }
    void clear() override { _song.reset(); }

private:
    std::optional<Song> _song;
};

}  // namespace zentrik

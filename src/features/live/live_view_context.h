#pragma once

// What the live screen plays: the free metronome, one song or one setlist.
// Whoever opens the live screen sets the process-wide context first; the live
// controller follows its changes. Two more holders record the song and the
// setlist open in their editors, for the desktop shell's Play button.

#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace zentrik {

struct MetronomeViewContext {};
struct SongViewContext {
    Song song;  // as the setter had it; playback reloads it from the store
};
struct SetlistViewContext {
    Setlist setlist;  // its items' songs are loaded when playback starts
};

// One context value. Values are the same only when they are the same object:
// setting a new context for the same song is a change; the one metronome
// context is always equal to itself.
using LiveViewContextKind = std::variant<MetronomeViewContext, SongViewContext, SetlistViewContext>;
using LiveViewContext = std::shared_ptr<const LiveViewContextKind>;

// The one metronome context of the process.
LiveViewContext metronomeViewContext();
LiveViewContext makeSongViewContext(Song song);
LiveViewContext makeSetlistViewContext(Setlist setlist);

// Holds the current context (initially the metronome context); writers replace it.
class LiveViewContextNotifier final : public QObject {
    Q_OBJECT
public:
    const LiveViewContext &value() const { return _value; }
    // Emits changed() unless it is the same context object.
    void setValue(LiveViewContext context);

signals:
    void changed();

private:
    LiveViewContext _value = metronomeViewContext();
};

// A settable holder of what is open in an editor, or none (initially none).
// Listeners hear of every set and of every clear that removed a value, so the
// shell's Play follows whoever writes the holder. UI thread.
template <typename Record>
class ActiveEditorHolder {
public:
    using Listener = std::function<void()>;

    const std::optional<Record> &value() const { return _value; }
    void set(Record record) {
        _value = std::move(record);
        notify();
    }
    void clear() {
        if (!_value) return;
        _value.reset();
        notify();
    }
    // The key removes the listener again.
    std::uint64_t listen(Listener listener) {
        _listeners.emplace(++_lastKey, std::move(listener));
        return _lastKey;
    }
    void unlisten(std::uint64_t key) { _listeners.erase(key); }

private:
    void notify() const {
        // A listener may remove itself.
        const auto listeners = _listeners;
        for (const auto &[key, listener] : listeners) listener();
    }

    std::optional<Record> _value;
    std::map<std::uint64_t, Listener> _listeners;
    std::uint64_t _lastKey = 0;
};

using ActiveEditorSongHolder = ActiveEditorHolder<Song>;
using ActiveEditorSetlistHolder = ActiveEditorHolder<Setlist>;

}  // namespace zentrik

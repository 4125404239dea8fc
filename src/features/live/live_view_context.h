#pragma once

// What the live screen plays: the free metronome, one song or one setlist.
// Whoever opens the live screen sets the process-wide context first; the live
// controller follows its changes. Two more holders record the song and the
// setlist open in their editors, for the desktop shell's Play button.

#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <QObject>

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
template <typename Record>
class ActiveEditorHolder {
public:
    const std::optional<Record> &value() const { return _value; }
    void set(Record record) { _value = std::move(record); }
    void clear() { _value.reset(); }

private:
    std::optional<Record> _value;
};

using ActiveEditorSongHolder = ActiveEditorHolder<Song>;
using ActiveEditorSetlistHolder = ActiveEditorHolder<Setlist>;

}  // namespace zentrik

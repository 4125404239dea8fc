#pragma once

#include <QMetaType>
#include <QString>

namespace zentrik {

// One tile of a section of the song editor: a tempo-map segment, a loop, an
// event or a beat pattern.
class SongEditorTile {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString recordId MEMBER recordId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool hasMenu MEMBER hasMenu CONSTANT)
public:
    QString key;       // the tile's identifier suffix: a segment's first bar or a record's id
    QString recordId;  // the record the menu acts on; empty without a menu
    QString title;
    QString subtitle;
    bool hasMenu = false;
    bool operator==(const SongEditorTile &) const = default;
};

// What the song editor form shows, replaced whole on every change.
class SongEditorFormState {
    Q_GADGET
    Q_PROPERTY(QString titleText MEMBER titleText CONSTANT)
    Q_PROPERTY(QString startBpmText MEMBER startBpmText CONSTANT)
    Q_PROPERTY(QString countInBarsText MEMBER countInBarsText CONSTANT)
    Q_PROPERTY(QString endBarText MEMBER endBarText CONSTANT)
    Q_PROPERTY(int startBpm MEMBER startBpm CONSTANT)
    Q_PROPERTY(int beatsPerBar MEMBER beatsPerBar CONSTANT)
    Q_PROPERTY(int beatUnit MEMBER beatUnit CONSTANT)
    Q_PROPERTY(bool countInEnabled MEMBER countInEnabled CONSTANT)
    Q_PROPERTY(bool canDecrementBpm MEMBER canDecrementBpm CONSTANT)
    Q_PROPERTY(bool canIncrementBpm MEMBER canIncrementBpm CONSTANT)
    Q_PROPERTY(QString titleError MEMBER titleError CONSTANT)
    Q_PROPERTY(QString startBpmError MEMBER startBpmError CONSTANT)
    Q_PROPERTY(QString countInBarsError MEMBER countInBarsError CONSTANT)
    Q_PROPERTY(QString endBarError MEMBER endBarError CONSTANT)
    Q_PROPERTY(QString linkedAudioOffsetError MEMBER linkedAudioOffsetError CONSTANT)
    Q_PROPERTY(QString saveError MEMBER saveError CONSTANT)
    Q_PROPERTY(bool isRegenerating MEMBER isRegenerating CONSTANT)
    Q_PROPERTY(QString tempoMapUnavailableText MEMBER tempoMapUnavailableText CONSTANT)
    Q_PROPERTY(bool hasBeatPatterns MEMBER hasBeatPatterns CONSTANT)
public:
    QString titleText;
    QString startBpmText;
    QString countInBarsText;
    QString endBarText;
    int startBpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    bool countInEnabled = false;
    bool canDecrementBpm = true;
    bool canIncrementBpm = true;
    // Errors of the last validation; empty when the field passed.
    QString titleError;
    QString startBpmError;
    QString countInBarsError;
    QString endBarError;
    QString linkedAudioOffsetError;
    // Why the edits are not stored: the write validator's message or the
    // database's error, until a save passes; empty otherwise.
    QString saveError;
    bool isRegenerating = false;
    // Not empty when the tempo map is rejected; its tiles are empty then.
    // (The sections' tiles are the form's TileListModels.)
    QString tempoMapUnavailableText;
    bool hasBeatPatterns = false;
};

}  // namespace zentrik

Q_DECLARE_METATYPE(zentrik::SongEditorTile)
Q_DECLARE_METATYPE(zentrik::SongEditorFormState)

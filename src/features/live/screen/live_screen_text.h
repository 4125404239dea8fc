#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace zentrik {

// The live screen's texts and rules, for its QML: what the screen derives from
// the live state besides showing its values.
class LiveScreenText final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // What the middle of the portrait layout shows.
    enum class MiddleBlock {
        Tempo,              // tempo display, countdowns, beat indicator, events
        MessageOnly,        // a count-in, a pause, an audio cue or an end message
        MessageAboveTempo,  // a manual wait: its message, then the tempo block
    };
    Q_ENUM(MiddleBlock)

    using QObject::QObject;

    // "LIVE – METRONOME", "LIVE – SONG", "LIVE – SETLIST" for the context kinds
    // "metronome", "song", "setlist".
    Q_INVOKABLE static QString contextHeader(const QString &contextKind);
    // "Bar 12 · Beat 3" (the label when there is one) while playing past bar 0, else "Stopped".
    Q_INVOKABLE static QString positionText(bool isPlaying, qint64 barIndex, const QVariant &barLabel,
                                            qint64 beatIndex);
    // "Interval: 01:05".
    Q_INVOKABLE static QString countdownText(const QString &label, qint64 seconds);
    // "Starting...", "Stop" or "Play", and the icon beside it.
    Q_INVOKABLE static QString playButtonLabel(bool isStarting, bool isPlaying);
    Q_INVOKABLE static QString playButtonIcon(bool isStarting, bool isPlaying);
    // "Press Space to stop" / "Press Space to start".
    Q_INVOKABLE static QString spaceHint(bool isPlaying);
    // Whether the screen may be left: nothing plays or starts, and no
    // transition holds it, except a setlist's end messages ("Setlist
    // complete", "No playable songs in setlist") while nothing plays.
    Q_INVOKABLE static bool closable(bool isPlaying, bool isStarting, bool isTransitioning,
                                     const QVariant &transitionMessage);
    // The close button's tooltip: "Close live view" when the screen may be
    // left, "Cancel start" while a start is pending (the button cancels it),
    // else "Stop playback to close live view".
    Q_INVOKABLE static QString exitToolTip(bool closable, bool cancelsStart);
    Q_INVOKABLE static MiddleBlock middleBlock(bool isTransitioning, const QVariant &transitionMessage,
                                               bool isWaitingForManualAdvance);
    // An event's line without prefix ("Tempo → 140 BPM (3/4)") and its icon.
    Q_INVOKABLE static QString eventText(const QVariantMap &event);
    Q_INVOKABLE static QString eventIcon(const QVariantMap &event);
    // Whether two event lists read the same (the event rows are rebuilt only when not).
    Q_INVOKABLE static bool sameEvents(const QVariantList &a, const QVariantList &b);
};

}  // namespace zentrik

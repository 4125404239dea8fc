/*
 * Turns plain values of the live state into display strings, icon names and layout decisions. The
 * functions keep no state, so each result depends on the arguments alone and QML has to call again
 * when one of them changes. Label and icon come from separate functions that test the same flags
 * or event kinds in the same order, which keeps the pairs in step.
 */
#include "features/live/screen/live_screen_text.h"

#include "core/domain/minutes_seconds.h"

#include <chrono>

namespace zentrik {
namespace {

// An invalid, null or empty value counts as no text; a string of spaces counts as text.
bool hasText(const QVariant &value) {
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

// Compares the whole text exactly. closable() relies on it, so rewording either message where it
// is produced, but not here, would keep the screen closed to leaving during that transition.
bool isSetlistEndMessage(const QVariant &message) {
    const QString text = message.toString();
    return text == QStringLiteral("Setlist complete") ||
           text == QStringLiteral("No playable songs in setlist");
}

}  // namespace

QString LiveScreenText::contextHeader(const QString &contextKind) {
    // Any unknown kind, including an empty one, falls back to the metronome header.
    const QString word = contextKind == QStringLiteral("setlist") ? QStringLiteral("Setlist")
                         : contextKind == QStringLiteral("song")  ? QStringLiteral("Song")
                                                                  : QStringLiteral("Metronome");
    return (QStringLiteral("Live \u2013 ") + word).toUpper();
}

QString LiveScreenText::positionText(bool isPlaying, qint64 barIndex, const QVariant &barLabel,
                                     qint64 beatIndex) {
    // A bar index of zero or below reads as stopped even while isPlaying is true.
    if (!isPlaying || barIndex <= 0) return QStringLiteral("Stopped");
    // The label replaces the number: index 12 with label "4b" and beat 3 gives "Bar 4b · Beat 3".
    const QString bar = hasText(barLabel) ? barLabel.toString() : QString::number(barIndex);
    return QStringLiteral("Bar %1 \u00b7 Beat %2").arg(bar).arg(beatIndex);
}

QString LiveScreenText::countdownText(const QString &label, qint64 seconds) {
    return label + QStringLiteral(": ") +
           QString::fromStdString(formatMinutesSeconds(std::chrono::seconds(seconds)));
}

QString LiveScreenText::playButtonLabel(bool isStarting, bool isPlaying) {
    // A pending start wins over isPlaying, here and in playButtonIcon().
    if (isStarting) return QStringLiteral("Starting...");
    return isPlaying ? QStringLiteral("Stop") : QStringLiteral("Play");
}

QString LiveScreenText::playButtonIcon(bool isStarting, bool isPlaying) {
    if (isStarting) return QStringLiteral("hourglass_empty");
    return isPlaying ? QStringLiteral("stop") : QStringLiteral("play_arrow");
}

QString LiveScreenText::spaceHint(bool isPlaying) {
    return isPlaying ? QStringLiteral("Press Space to stop") : QStringLiteral("Press Space to start");
}

bool LiveScreenText::closable(bool isPlaying, bool isStarting, bool isTransitioning,
                              const QVariant &transitionMessage) {
    // Tested before the message, so an end message cannot release the screen while something plays
    // or starts. With both flags false, a transition showing "Setlist complete" gives true and one
    // showing another message gives false.
    if (isPlaying || isStarting) return false;
    return !isTransitioning || isSetlistEndMessage(transitionMessage);
}

QString LiveScreenText::exitToolTip(bool closable, bool cancelsStart) {
    if (closable) return QStringLiteral("Close live view");
    return cancelsStart ? QStringLiteral("Cancel start") : QStringLiteral("Stop playback to close live view");
}

LiveScreenText::MiddleBlock LiveScreenText::middleBlock(bool isTransitioning,
                                                        const QVariant &transitionMessage,
                                                        bool isWaitingForManualAdvance) {
    // Without text there is nothing to put in place of the tempo, so this comes first, even during
    // a manual wait.
    if (!hasText(transitionMessage)) return MiddleBlock::Tempo;
    // Tested before isTransitioning: when both flags are set, the tempo block stays visible below
    // the message.
    if (isWaitingForManualAdvance) return MiddleBlock::MessageAboveTempo;
    return isTransitioning ? MiddleBlock::MessageOnly : MiddleBlock::Tempo;
}

QString LiveScreenText::eventText(const QVariantMap &event) {
    const QString kind = event.value(QStringLiteral("kind")).toString();
    // A missing or non-numeric entry becomes "0", so an incomplete event still yields a line.
    const auto number = [&event](const char *key) { return QString::number(event.value(key).toLongLong()); };
    if (kind == QStringLiteral("intervalStep"))
        return QStringLiteral("Interval \u2192 %1 BPM").arg(number("bpm"));
    if (kind == QStringLiteral("songMarker")) return event.value(QStringLiteral("label")).toString();
    if (kind == QStringLiteral("loop")) {
        const bool isStart = event.value(QStringLiteral("isStart")).toBool();
        // Iteration 2 of 4 with isStart set gives "Loop start (2/4)".
        return QStringLiteral("Loop %1 (%2/%3)")
            .arg(isStart ? QStringLiteral("start") : QStringLiteral("end"), number("iteration"),
                 number("totalIterations"));
    }
    // Every kind not matched above, a missing one included, is read as a tempo change; eventIcon()
    // falls back the same way.
    return QStringLiteral("Tempo \u2192 %1 BPM (%2/%3)")
        .arg(number("bpm"), number("beatsPerBar"), number("beatUnit"));
}

QString LiveScreenText::eventIcon(const QVariantMap &event) {
    const QString kind = event.value(QStringLiteral("kind")).toString();
    if (kind == QStringLiteral("intervalStep")) return QStringLiteral("trending_up");
    if (kind == QStringLiteral("songMarker")) return QStringLiteral("bookmark_border");
    if (kind == QStringLiteral("loop")) return QStringLiteral("replay");
    return QStringLiteral("speed");
}

bool LiveScreenText::sameEvents(const QVariantList &a, const QVariantList &b) {
    // Compares element by element, in order, so reordered events, or a differing entry that no
    // text shows, also count as a change.
    return a == b;
}

}  // namespace zentrik

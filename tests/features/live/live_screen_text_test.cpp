/*
 * Pins down the wording of the live screen by calling the static functions of LiveScreenText with
 * plain values. No screen, controller or clock takes part, so what a test passes in alone decides
 * the expected text, icon or layout block. Longer cases sit in tables, where a loop runs each row
 * and streams its text or name into the failure output. Changing a string on the screen means
 * changing it here too, since the comparisons are exact.
 */
#include "features/live/screen/live_screen_text.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using Middle = LiveScreenText::MiddleBlock;

TEST(LiveScreenTextTest, HeaderNamesTheContextInCapitals) {
    EXPECT_EQ(LiveScreenText::contextHeader("metronome"), "LIVE – METRONOME");
    EXPECT_EQ(LiveScreenText::contextHeader("song"), "LIVE – SONG");
    EXPECT_EQ(LiveScreenText::contextHeader("setlist"), "LIVE – SETLIST");
}

// The label wins over the bar index when it holds text, so bar 1 labelled "-1" reads "Bar -1". A
// missing or empty label falls back to the index.
TEST(LiveScreenTextTest, PositionReadsTheLabelOrTheIndexWhilePlaying) {
    struct Case {
        bool isPlaying;
        qint64 bar;
        QVariant label;
        qint64 beat;
        const char *text;
    };
    // Bar 0 reads "Stopped" even with isPlaying true, and a stopped state ignores bar and beat, as
    // the row with bar 7 and beat 2 shows.
    const Case cases[] = {
        {false, 0, {}, 0, "Stopped"},
        {false, 7, {}, 2, "Stopped"},
        {true, 0, {}, 1, "Stopped"},
        {true, 12, {}, 3, "Bar 12 · Beat 3"},
        {true, 1, QString("-1"), 3, "Bar -1 · Beat 3"},
        {true, 5, QString("5.2"), 1, "Bar 5.2 · Beat 1"},
        {true, 4, QString(), 2, "Bar 4 · Beat 2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiveScreenText::positionText(c.isPlaying, c.bar, c.label, c.beat), c.text) << c.text;
}

// Minutes are padded to two digits but never roll over into hours: 7500 s is 125 × 60, hence
// "125:00".
TEST(LiveScreenTextTest, CountdownsReadMinutesAndSeconds) {
    EXPECT_EQ(LiveScreenText::countdownText("Interval", 65), "Interval: 01:05");
    EXPECT_EQ(LiveScreenText::countdownText("Total", 7500), "Total: 125:00");
    EXPECT_EQ(LiveScreenText::countdownText("Interval", 0), "Interval: 00:00");
}

// The first flag of playButtonLabel outranks the second, so a start in progress reads
// "Starting..." whatever the other flag says. The exit tooltip explains how to get out when
// closing is not possible: cancel a start, otherwise stop playback.
TEST(LiveScreenTextTest, PlayButtonAndHintFollowTheFlags) {
    EXPECT_EQ(LiveScreenText::playButtonLabel(true, false), "Starting...");
    EXPECT_EQ(LiveScreenText::playButtonLabel(true, true), "Starting...");
    EXPECT_EQ(LiveScreenText::playButtonLabel(false, true), "Stop");
    EXPECT_EQ(LiveScreenText::playButtonLabel(false, false), "Play");
    EXPECT_EQ(LiveScreenText::spaceHint(true), "Press Space to stop");
    EXPECT_EQ(LiveScreenText::spaceHint(false), "Press Space to start");
    EXPECT_EQ(LiveScreenText::exitToolTip(true, false), "Close live view");
    EXPECT_EQ(LiveScreenText::exitToolTip(false, true), "Cancel start");
    EXPECT_EQ(LiveScreenText::exitToolTip(false, false), "Stop playback to close live view");
}

// Each row feeds two independent functions: closable never sees the manual flag, and middleBlock
// never sees playing or starting.
TEST(LiveScreenTextTest, ClosableAndMiddleBlockOverTheControllerStates) {
    struct Case {
        const char *name;
        bool playing, starting, transitioning, manual;
        QVariant message;
        bool closable;
        Middle middle;
    };
    // A transition blocks closing unless its message is one of the two final ones, "Setlist
    // complete" or "No playable songs in setlist". The message text therefore takes part in the
    // decision, and rewording it affects more than the display. A transition without a message
    // also blocks closing, yet shows the tempo because there is nothing to put in its place. Only
    // the manual step shows message and tempo together.
    const Case cases[] = {
        {"idle", false, false, false, false, {}, true, Middle::Tempo},
        {"starting", false, true, false, false, {}, false, Middle::Tempo},
        {"starting into a count-in", false, true, true, false, QString("Count-in: 2 bars"), false,
         Middle::MessageOnly},
        {"playing", true, false, false, false, {}, false, Middle::Tempo},
        {"count-in", true, false, true, false, QString("Count-in: 1 bar"), false, Middle::MessageOnly},
        {"pause", true, false, true, false, QString("Pause: 00:10"), false, Middle::MessageOnly},
        {"audio cue", false, false, true, false, QString("Playing audio cue"), false, Middle::MessageOnly},
        {"manual", false, false, true, true, QString("Press Play to continue"), false,
         Middle::MessageAboveTempo},
        {"complete", false, false, true, false, QString("Setlist complete"), true, Middle::MessageOnly},
        {"empty", false, false, true, false, QString("No playable songs in setlist"), true,
         Middle::MessageOnly},
        {"stopped", false, false, false, false, {}, true, Middle::Tempo},
        {"transitioning without a message", false, false, true, false, {}, false, Middle::Tempo},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LiveScreenText::closable(c.playing, c.starting, c.transitioning, c.message), c.closable)
            << c.name;
        EXPECT_EQ(LiveScreenText::middleBlock(c.transitioning, c.message, c.manual), c.middle) << c.name;
    }
}

// The "kind" entry selects both wording and icon. For a loop, isStart chooses between start and
// end, and the counts follow as iteration/total. A marker shows its label alone, without the bar
// label.
TEST(LiveScreenTextTest, EventLinesAndIconsByKind) {
    const QVariantMap interval{{"kind", "intervalStep"}, {"bpm", 125}};
    const QVariantMap marker{{"kind", "songMarker"}, {"label", "Chorus"}, {"barLabel", "9"}};
    const QVariantMap loopStart{
        {"kind", "loop"}, {"iteration", 1}, {"totalIterations", 3}, {"isStart", true}};
    const QVariantMap loopEnd{{"kind", "loop"}, {"iteration", 2}, {"totalIterations", 2}, {"isStart", false}};
    const QVariantMap tempo{{"kind", "tempoChange"}, {"bpm", 140}, {"beatsPerBar", 3}, {"beatUnit", 4}};
    EXPECT_EQ(LiveScreenText::eventText(interval), "Interval → 125 BPM");
    EXPECT_EQ(LiveScreenText::eventText(marker), "Chorus");
    EXPECT_EQ(LiveScreenText::eventText(loopStart), "Loop start (1/3)");
    EXPECT_EQ(LiveScreenText::eventText(loopEnd), "Loop end (2/2)");
    EXPECT_EQ(LiveScreenText::eventText(tempo), "Tempo → 140 BPM (3/4)");
    EXPECT_EQ(LiveScreenText::eventIcon(interval), "trending_up");
    EXPECT_EQ(LiveScreenText::eventIcon(marker), "bookmark_border");
    EXPECT_EQ(LiveScreenText::eventIcon(loopStart), "replay");
    EXPECT_EQ(LiveScreenText::eventIcon(tempo), "speed");
    // Separately built lists with equal content count as the same.
    EXPECT_TRUE(LiveScreenText::sameEvents({interval, marker}, {interval, marker}));
    EXPECT_FALSE(LiveScreenText::sameEvents({interval}, {tempo}));
}

}  // namespace
}  // namespace zentrik

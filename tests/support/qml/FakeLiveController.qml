import QtQuick

// Stands in for the live screen controller: a state the test replaces whole
// (`show`), the transitions flag, and the calls the screen made.
QtObject {
    id: fake

    // The controller's idle state: stopped at 120 BPM in 4/4, nothing shown.
    readonly property var idle: ({
        isPlaying: false, isStarting: false, bpm: 120, beatsPerBar: 4, beatUnit: 4,
        barIndex: 0, barLabel: undefined, beatIndex: 0, pulseIndex: 0, pulseCount: 1,
        accentLevel: "normal", currentEvents: [], nextEvents: [],
        currentSongTitle: undefined, currentSongIndex: undefined, totalSongs: undefined,
        isTransitioning: false, transitionMessage: undefined, isWaitingForManualAdvance: false,
        intervalRemainingSeconds: undefined, maxDurationRemainingSeconds: undefined,
        errorMessage: undefined, canLeave: true, backingTrackPlaysOn: false, backingTrackWarning: undefined
    })
    property var state: idle
    property bool transitionsEnabled: true
    property int toggleCount: 0
    property int previousCount: 0
    property int nextCount: 0
    property int cancelCount: 0

    // The idle state with the given fields replaced.
    function show(changes) { state = Object.assign({}, idle, changes) }
    // The current state with the given fields replaced (one tick).
    function tick(changes) { state = Object.assign({}, state, changes) }
    function reset() {
        state = idle
        transitionsEnabled = true
        toggleCount = 0
        previousCount = 0
        nextCount = 0
        cancelCount = 0
    }

    function togglePlayback() { toggleCount += 1 }
    function jumpToPreviousSetlistSong() { previousCount += 1 }
    function jumpToNextSetlistSong() { nextCount += 1 }
    function cancelStart() { cancelCount += 1 }
}

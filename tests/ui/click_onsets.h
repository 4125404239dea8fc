#pragma once

// Finding the clicks that reached the device in a recording of the program's
// output, against the grid of the clicks it should have played, in the
// device's frames from the first click.

#include "core/domain/click_sound_set.h"
#include "core/playback/click_sound_variant.h"
#include "support/recorded_clicks.h"
#include "ui/jack_recorder.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace zentrik::testing {

// One click the program should play: when, from the first click, and which sample.
struct ExpectedClick {
    std::chrono::microseconds at;
    ClickSoundVariant variant;
};

// Appends the clicks of `bars` bars of 4/4 at `bpm` from `from`, accented on
// each downbeat (the default accents), each beat as long as the program makes
// it; answers when the next bar starts.
std::chrono::microseconds appendPlainBars(std::vector<ExpectedClick> &grid, std::chrono::microseconds from,
                                          int bars, std::int64_t bpm);

// How far from its place a click that the recorder heard may land: the
// program places every click on its frame, so this is room for the match
// alone, not for timing.
inline constexpr std::chrono::microseconds onsetTolerance{1000};

struct OnsetCheck {
    std::size_t expected = 0;
    std::size_t inPlace = 0;  // heard within the tolerance of their place
    // Whose place fell where the recorder lost periods or the server
    // reported an xrun: not judged, no fault.
    std::size_t unrecorded = 0;
    // Device frames the program's clicks fell behind at xruns, in whole
    // periods: a cycle the server did not run the program in is a cycle the
    // program did not play, so its later clicks, and its backing track, come
    // that much later on the device's frames (see compareWithGrid).
    std::int64_t framesBehind = 0;
    // Heard stretches where the click was not within the tolerance of its place.
    std::vector<std::size_t> misplaced;
    // |found - place| of the clicks heard near their place, in frames.
    Figures errorFrames;
    // Where each click of the grid was found (-1 when not).
    std::vector<std::int64_t> found;
};

// The recording from frame `from` on against the grid: the grid's first click
// is the first click heard there (or, when the recorder lost it, the click
// whose place fits the clicks heard best), and every other click is looked
// for at its place on the device's frames from it. Across a stretch the
// recorder could not judge (lost periods, xruns), the clicks may go on whole
// server periods later, as the program plays on its own frames: each click
// must still be within the tolerance of its place, moved by those periods. With ZENTRIK_ONSETS_DEBUG
// set, every click's place and the frame it was found at are listed.
OnsetCheck compareWithGrid(const DeviceRecording &recording, ClickSoundSet soundSet,
                           const std::vector<ExpectedClick> &grid, std::int64_t from = 0);

// Prints the figures of the check under `name`, for the test's log.
void printOnsets(const char *name, const OnsetCheck &check);

}  // namespace zentrik::testing

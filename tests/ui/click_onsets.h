#pragma once

// Finding the clicks that reached the device in a recording of the program's
// output, against the ideal grid of the clicks it should have played.

#include "core/domain/click_sound_set.h"
#include "core/playback/click_sound_variant.h"
#include "support/recorded_clicks.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace zentrik::testing {

// One click the program should play: when, from the first click, and which sample.
struct ExpectedClick {
    double seconds;
    ClickSoundVariant variant;
};

// Appends the clicks of `bars` bars of 4/4 at `bpm` from `from` seconds,
// accented on each downbeat (the default accents); answers when the next bar starts.
double appendPlainBars(std::vector<ExpectedClick> &grid, double from, int bars, double bpm);

struct OnsetCheck {
    std::size_t expected = 0;
    std::size_t missing = 0;
    // |error| against the grid, on the line fitted through the clicks found:
    // the output's constant latency is no error, and neither is a device clock
    // that runs at a slightly different rate from the program's
    // (`rateOffsetPpm`; the JACK dummy server falls behind on a loaded machine).
    Figures errorMicroseconds;
    double rateOffsetPpm = 0.0;
    // Where the first click starts in the recording (-1 when nothing sounds).
    std::int64_t firstFrame = -1;
    // Where each click of the grid was found (-1 when missing).
    std::vector<std::int64_t> found;
};

// How far from its grid place a click recorded from the JACK dummy device may
// land on a loaded machine: neither the server nor the program runs with
// real-time priority there, the device runs out of samples now and then, and
// late callbacks or a stalled UI thread move a click by tens of milliseconds.
// Precision is measured by bench/live_timing; the ui tests check that every
// click comes, in its place on the grid (well inside the shortest beat they
// play), and report the errors.
inline constexpr std::chrono::milliseconds deviceOnsetWindow{100};

// The recording (left channel at 44.1 kHz) against the grid, each click
// looked for within `window` of its place after the first sound. With
// ZENTRIK_ONSETS_DEBUG set, every click's expected and found place is listed.
OnsetCheck compareWithGrid(const std::vector<float> &left, ClickSoundSet soundSet,
                           const std::vector<ExpectedClick> &grid, std::chrono::milliseconds window);

// Prints the figures of the check under `name`, for the test's log.
void printOnsets(const char *name, const OnsetCheck &check);

// The frames where sound starts after at least `quietFrames` of silence.
std::vector<std::int64_t> soundStarts(const std::vector<float> &left, std::int64_t quietFrames);

}  // namespace zentrik::testing

/*
 * Pins two pure rules with tables of cases: how a number of beats is split into rows of dots, and
 * which key presses count as activation. Each test walks its table and streams the failing inputs
 * into the message, so a new case needs just one more row.
 */
#include "kit/activation_key.h"
#include "kit/beat_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentrik {
namespace {

TEST(BeatRows, SplitsTheDotsIntoRowsOfEightUpToThirtyTwo) {
    struct Case {
        int beats;
        std::vector<int> rows;
    };
    // Past 32 beats the layout stops growing: 33 and 40 both give four rows of eight.
    const Case cases[] = {{1, {1}},     {4, {4}},           {8, {8}},           {9, {8, 1}},
                          {12, {8, 4}}, {32, {8, 8, 8, 8}}, {40, {8, 8, 8, 8}}, {33, {8, 8, 8, 8}}};
    for (const Case &c : cases) {
        EXPECT_EQ(beatRowSizes(c.beats), c.rows) << c.beats << " beats";
        EXPECT_EQ(beatDotCount(c.beats), std::min(c.beats, 32)) << c.beats << " beats";
    }
}

TEST(ActivationKey, MainReturnAndSpaceActivateOthersDoNot) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        bool acceptsRepeat;
        bool activates;
    };
    // The keypad modifier alone turns an accepted Return into a refused one. A repeated press
    // activates only where the caller accepts repeats.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, false, false, true},
        {Qt::Key_Space, Qt::NoModifier, false, false, true},
        {Qt::Key_Enter, Qt::KeypadModifier, false, false, false},
        {Qt::Key_Return, Qt::KeypadModifier, false, false, false},
        {Qt::Key_A, Qt::NoModifier, false, false, false},
        {Qt::Key_Return, Qt::NoModifier, true, false, false},
        {Qt::Key_Space, Qt::NoModifier, true, false, false},
        {Qt::Key_Return, Qt::NoModifier, true, true, true},
        {Qt::Key_Space, Qt::NoModifier, true, true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isActivationKey(c.key, c.modifiers, c.repeat, c.acceptsRepeat), c.activates)
            << "key " << c.key << " repeat " << c.repeat << " accepts repeat " << c.acceptsRepeat;
}

}  // namespace
}  // namespace zentrik

/*
 * Pins small pure functions behind the interface: the contrast of two colours, the number of
 * columns for a width, and the reading of text as one line or as a bounded number. The inputs sit
 * mostly on or beside a boundary, where a rounding or comparison mistake would show.
 */
#include "kit/contrast.h"
#include "kit/layout_rules.h"
#include "kit/text_rules.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

TEST(ContrastRatio, RunsFromOneForEqualLuminanceToTwentyOneForBlackOnWhite) {
    // Luminance 1 against 0 gives (1 + 0.05) / (0 + 0.05) = 21, whichever colour comes first.
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor("#222230"), QColor("#222230")), 1.0);
    // A mid grey against white: the guidelines' well-known 4.5:1 boundary.
    EXPECT_NEAR(contrastRatio(QColor("#767676"), Qt::white), 4.54, 0.01);
}

TEST(ColumnsThatFit, AsManyAsFitUpToTheMaximumAndAtLeastOne) {
    struct Case {
        double available;
        double natural;
        int maximum;
        int columns;
    };
    // Spacing 16 throughout: three of 137 need 443, two need 290.
    const Case cases[] = {{900, 137, 3, 3}, {443, 137, 3, 3}, {442, 137, 3, 2}, {342, 137, 3, 2},
                          {290, 137, 3, 2}, {289, 137, 3, 1}, {100, 137, 3, 1}, {900, 137, 2, 2}};
    // 442 is one short of three columns and 289 one short of two; 100 cannot hold even one, yet
    // the answer stays 1.
    for (const Case &c : cases)
        EXPECT_EQ(columnsThatFit(c.available, c.natural, 16, c.maximum), c.columns)
            << c.available << " wide, at most " << c.maximum;
}

TEST(SingleLine, EachLineBreakWithItsBlanksBecomesOneSpace) {
    EXPECT_EQ(singleLine("coming\nsecond line\nthird"), "coming second line third");
    EXPECT_EQ(singleLine("one \r\n\r\n  two"), "one two");
    EXPECT_EQ(singleLine(QStringLiteral("a\u2028b")), "a b");
    // Blanks without a line break among them are kept as they are.
    EXPECT_EQ(singleLine("no  break"), "no  break");
}

TEST(NumberShownForText, AWholeNumberClampedOtherwiseTheFallback) {
    struct Case {
        const char *text;
        double shown;
    };
    // Clamping also covers whole numbers too long for an integer type, by their sign; the fallback
    // 120 is for text that is no whole number.
    const Case cases[] = {{"140", 140},
                          {" 90 ", 90},
                          {"+25", 25},
                          {"3", 20},
                          {"400", 320},
                          {"-5", 20},
                          {"", 120},
                          {"12a", 120},
                          {"1.5", 120},
                          {"99999999999999999999", 320},
                          {"-99999999999999999999", 20}};
    for (const Case &c : cases) EXPECT_EQ(numberShownForText(c.text, 20, 320, 120), c.shown) << c.text;
}

}  // namespace
}  // namespace zentrik

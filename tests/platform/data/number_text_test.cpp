// Float text: the shortest text that reads back exactly, in the notation std::to_chars picks, and
// a reader that refuses what std::from_chars refuses.
#include "hop/platform/data/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hop::test {

TEST(NumberText, FloatsAreWrittenShortestInTheShorterNotation) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {3.25f, "3.25"},
        {0.1f, "0.1"},
        {-1.0f / 3, "-0.33333334"},
        {100.0f, "100"},            // fixed is shorter than 1e+02
        {1e6f, "1e+06"},            // scientific is shorter than 1000000
        {0.001f, "0.001"},          // a tie goes to fixed, not 1e-03
        {67108872.0f, "67108872"},  // a whole number is written exactly, not 67108870
        {0.0001f, "1e-04"},
        {1e-7f, "1e-07"},
        {std::ldexp(1.0f, -96), "1.2621775e-29"},  // the decimal above, not 9 digits
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        std::string text = "x";
        AppendFloat(text, c.value);
        EXPECT_EQ(text, std::string("x") + c.text);
        float back = 0;
        ASSERT_TRUE(ParseFloat(c.text, back)) << c.text;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back));
            continue;
        }
        EXPECT_EQ(back, c.value) << c.text;
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
    }
}

TEST(NumberText, OnlyAWholeDecimalFloatIsRead) {
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "0x10", "-0x1p3", "1e", "1,5", ".", "e5",
                            "--1", "1e39", "1e-50"}) {
        float v = 1.5f;
        EXPECT_FALSE(ParseFloat(bad, v)) << bad;
        EXPECT_EQ(v, 1.5f) << bad;
    }
    float v = 0;
    for (const char* good : {".5", "5.", "-.5", "1e+5", "1E5", "1e-39", "infinity"})
        EXPECT_TRUE(ParseFloat(good, v)) << good;
    // Not a terminated string: the reader stops at the view's end.
    EXPECT_TRUE(ParseFloat(std::string_view("2.5junk", 3), v));
    EXPECT_EQ(v, 2.5f);
}

// Whole numbers are decimal only: no octal reading of a leading 0, no hexadecimal, no sign but '-'.
TEST(NumberText, OnlyAWholeDecimalIntegerIsRead) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    for (const Case& c :
         {Case{"010", true, 10}, Case{"09", true, 9}, Case{"0", true, 0}, Case{"-12", true, -12},
          Case{"9223372036854775807", true, INT64_MAX},
          Case{"-9223372036854775808", true, INT64_MIN}, Case{"9223372036854775808", false, 0},
          Case{"0x8", false, 0}, Case{"+1", false, 0}, Case{" 1", false, 0}, Case{"1 ", false, 0},
          Case{"1e3", false, 0}, Case{"", false, 0}, Case{"-", false, 0}, Case{"1.0", false, 0}}) {
        int64_t v = 77;
        EXPECT_EQ(ParseDecimal(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 77) << c.text;
    }
}

}  // namespace hop::test

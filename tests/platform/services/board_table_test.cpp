// A board's rows as text: numbers lined up with figure spaces, long names cut, at most the rows
// asked for.
#include "hop/platform/services/board_table.h"

#include <gtest/gtest.h>

namespace hop {
namespace {

constexpr const char* kFig = "\u2007";

TEST(BoardTable, LinesUpNumbersAndCutsLongNames) {
    const std::string fourteen = "abcdefghijklmn";
    struct Case {
        std::vector<BoardRow> rows;
        std::size_t maxRows;
        std::string text;
    } cases[] = {
        {{}, 10, ""},
        {{{1, 120, "ana"}, {2, 7, "bo"}},
         10,
         std::string("1.   120   ana\n2.   ") + kFig + kFig + "7   bo"},
        {{{9, 5, "a"}, {10, 5, "b"}}, 10, std::string(kFig) + "9.   5   a\n10.   5   b"},
        {{{1, 1, fourteen}}, 10, "1.   1   " + fourteen},
        {{{1, 1, fourteen + "o"}}, 10, "1.   1   " + fourteen + "\u2026"},
        // Code points, not bytes: fourteen two-byte letters stay whole, the fifteenth goes.
        {{{1, 1, "ééééééééééééééé"}}, 10, "1.   1   éééééééééééééé\u2026"},
        {{{1, 3, "a"}, {2, 2, "b"}, {3, 1, "c"}}, 2, "1.   3   a\n2.   2   b"},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardTable(c.rows, c.maxRows), c.text);
}

}  // namespace
}  // namespace hop

// Player names and request bodies: what is well-formed UTF-8 and what a board may show.
#include "server/names.h"

#include <gtest/gtest.h>

#include <string>

namespace hop::server {
namespace {

TEST(BoardNames, Utf8AndPrintableNamesOnly) {
    const struct {
        std::string name;
        bool utf8;
        const char* problem;  // "" when the name is taken
    } cases[] = {
        {"Zo\xC3\xAB", true, ""},
        {"\xE2\x98\x83 snow \xF0\x9F\x8E\xB1", true, ""},
        {std::string(24, 'x'), true, ""},
        {std::string(25, 'x'), true, "25 characters"},
        {"", true, "empty"},
        {" lead", true, "space"},
        {"trail ", true, "space"},
        {"tab\there", true, "cannot be shown"},
        {"rtl\xE2\x80\xAEtxt", true, "cannot be shown"},     // U+202E, a bidi override
        {"zero\xE2\x80\x8Bwidth", true, "cannot be shown"},  // U+200B
        {"\xEE\x80\x80", true, "cannot be shown"},           // private use
        {"\xC0\xAF", false, "UTF-8"},                        // overlong '/'
        {"\xED\xA0\x80", false, "UTF-8"},                    // a surrogate
        {"\xF4\x90\x80\x80", false, "UTF-8"},                // past U+10FFFF
        {"cut\xE2\x98", false, "UTF-8"},
        {"\xFF", false, "UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.name), c.utf8) << c.name;
        const std::string problem = NameProblem(c.name);
        if (*c.problem == 0)
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

}  // namespace
}  // namespace hop::server

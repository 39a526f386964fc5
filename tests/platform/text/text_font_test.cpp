// HOPBALL_FONT naming no usable font: one clear warning, and text still drawn with the system's
// DejaVu Sans.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "hop/platform/base/debug.h"
#include "hop/platform/text/font.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

TEST(Fonts, HopballFontThatIsNoFontFallsBackToTheSystemFont) {
    Debug::SetQuiet(true);
    const fs::path dir = fs::temp_directory_path() / ("hop-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "notes.ttf") << "not a font\n";
    // A FIFO is refused at once, without blocking the game for a writer that never comes.
    ::mkfifo((dir / "pipe.ttf").c_str(), 0600);
    struct Case {
        fs::path path;
        const char* says;
    } cases[] = {
        {dir / "missing.ttf", " does not exist; using the system's DejaVu Sans"},
        {dir / "notes.ttf", " is not a font ("},
        {dir, " is not a font ("},
        {dir / "pipe.ttf", " is not a font (not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        ::setenv("HOPBALL_FONT", c.path.c_str(), 1);
        Fonts::CloseAll();
        LogCapture log;
        EXPECT_NE(Fonts::Get(18), nullptr);
        EXPECT_NE(Fonts::Get(24, true), nullptr);
        EXPECT_NE(Fonts::file(), c.path.string());
        const auto warnings = log.texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << "one warning for every size";
        EXPECT_NE(warnings[0].find("HOPBALL_FONT=" + c.path.string() + c.says), std::string::npos)
            << warnings[0];
        EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    }
    ::unsetenv("HOPBALL_FONT");
    Fonts::CloseAll();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hop::test

#pragma once
// A scratch directory of the fuzz process, made once under the system temp dir and removed at
// exit, for loaders that read files. WriteInput writes the input to `name` inside it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hop/platform/base/debug.h"

namespace hopfuzz {

inline const std::filesystem::path& ScratchDir() {
    // Never destroyed, so that the exit handler can still use it.
    static const std::filesystem::path* dir = [] {
        hop::Debug::SetQuiet(true);
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("hop-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return d;
    }();
    return *dir;
}

// Empties the scratch directory (files a loader moved aside or left behind).
inline void ClearScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchDir(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

inline std::string WriteInput(const std::string& name, const std::string& input) {
    const std::filesystem::path p = ScratchDir() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc) << input;
    return p.string();
}

}  // namespace hopfuzz

// Runs saved inputs through a fuzz target's code without libFuzzer:
//   hop_fuzz_replay <target> <file or directory>...
// Every file of each directory is one input (missing directories are skipped). Exits 0 when all
// ran; a crash or sanitizer report ends the program as it would the fuzzer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "hop/platform/data/atomic_file.h"

namespace hopfuzz {
namespace {
std::map<std::string, TargetFn>& Targets() {
    static std::map<std::string, TargetFn> targets;
    return targets;
}
}  // namespace

bool Register(const char* name, TargetFn fn) {
    Targets()[name] = fn;
    return true;
}

TargetFn Find(const std::string& name) {
    auto it = Targets().find(name);
    return it == Targets().end() ? nullptr : it->second;
}

}  // namespace hopfuzz

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: hop_fuzz_replay <target> <file or directory>...\n");
        return 2;
    }
    hopfuzz::TargetFn fn = hopfuzz::Find(argv[1]);
    if (!fn) {
        std::fprintf(stderr, "hop_fuzz_replay: no target named %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& e : fs::recursive_directory_iterator(argv[i], ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::exists(argv[i], ec)) {
            files.push_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        hop::FileRead r = hop::ReadFile(f.string(), 1u << 24);
        if (!r.ok()) {
            std::fprintf(stderr, "hop_fuzz_replay: %s: %s\n", f.c_str(), r.error.c_str());
            return 1;
        }
        std::printf("%s: %s\n", argv[1], f.c_str());
        std::fflush(stdout);
        fn(r.text);
    }
    std::printf("%s: %zu inputs ran\n", argv[1], files.size());
    return 0;
}

/*
 * The complete file image, a 44-byte header followed by the samples, is built in memory and then
 * written with a single call. It goes to a sibling ".tmp" file, which replaces the target only
 * after write, flush and close have all succeeded. Failures after opening remove the temporary
 * file and set the error text.
 */
#include "synth/wav.h"

#include <cstdio>
#include <filesystem>

namespace synth {
namespace {
// Shifting emits the low byte first, as WAV requires, whatever the host's byte order.
void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate,
              std::string& error) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size omits its own first 8 bytes: 100 samples give 200 data bytes and 236 here.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));

    std::error_code ec;
    const std::filesystem::path target(path);
    // A failure here is not reported directly; fopen then fails if the directory is missing.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp;
        return false;
    }
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size() && std::fflush(f) == 0;
    // Closes even after a failed write.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        std::filesystem::remove(tmp, ec);
        error = "cannot write " + tmp;
        return false;
    }
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = "cannot rename into " + path;
        return false;
    }
    return true;
}

}  // namespace synth

#pragma once
// Writes 16-bit mono PCM WAV files, whole or not at all (a temporary file renamed into place).
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate,
              std::string& error);

}  // namespace synth

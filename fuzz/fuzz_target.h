#pragma once
// HOP_FUZZ_TARGET(name) { ... } defines what one input does. Built with HOP_FUZZ_ENTRY it is the
// libFuzzer entry point of its own program; otherwise it registers itself under `name` for
// hop_fuzz_replay, which runs saved inputs through the same code.
#include <cstddef>
#include <cstdint>
#include <string>

namespace hopfuzz {

using TargetFn = void (*)(const std::string& input);
bool Register(const char* name, TargetFn fn);
TargetFn Find(const std::string& name);

}  // namespace hopfuzz

#ifdef HOP_FUZZ_ENTRY
#define HOP_FUZZ_TARGET(name)                                                      \
    static void HopFuzzOne(const std::string& input);                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { \
        HopFuzzOne(std::string(reinterpret_cast<const char*>(data), size));        \
        return 0;                                                                  \
    }                                                                              \
    static void HopFuzzOne(const std::string& input)
#else
#define HOP_FUZZ_TARGET(name)                                     \
    static void HopFuzzOne_##name(const std::string& input);      \
    [[maybe_unused]] static const bool hopFuzzRegistered_##name = \
        hopfuzz::Register(#name, HopFuzzOne_##name);              \
    static void HopFuzzOne_##name(const std::string& input)
#endif

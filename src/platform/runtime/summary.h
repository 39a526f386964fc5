#pragma once
/// \file
/// The one-line run summary that `hopball --headless` prints at exit ("summary: {...}").
/// Subsystems add their own keys through a provider registered once at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hop {

class SummaryWriter {
  public:
    void Int(std::string_view key, int64_t v) {
        items_.push_back({std::string(key), std::to_string(v)});
    }
    void Number(std::string_view key, double v);
    void String(std::string_view key, std::string_view v);
    void Bool(std::string_view key, bool v) {
        items_.push_back({std::string(key), v ? "true" : "false"});
    }
    /// The summary as a JSON object; a later value of a key replaces an earlier one.
    std::string Json() const;

  private:
    std::vector<std::pair<std::string, std::string>> items_;  ///< key, JSON text
};

using SummaryProvider = void (*)(SummaryWriter&);
bool RegisterSummaryProvider(SummaryProvider p);
void WriteSummary(SummaryWriter& w);

}  // namespace hop

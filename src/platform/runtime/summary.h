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

/// Collects the summary's keys and values.
class SummaryWriter {
  public:
    /// Adds an integer.
    void Int(std::string_view key, int64_t v) {
        items_.push_back({std::string(key), std::to_string(v)});
    }
    /// Adds a number.
    void Number(std::string_view key, double v);
    /// Adds a string (escaped as JSON).
    void String(std::string_view key, std::string_view v);
    /// Adds a boolean.
    void Bool(std::string_view key, bool v) {
        items_.push_back({std::string(key), v ? "true" : "false"});
    }
    /// The summary as a JSON object; a later value of a key replaces an earlier one.
    std::string Json() const;

  private:
    std::vector<std::pair<std::string, std::string>> items_;  ///< key, JSON text
};

/// Adds a subsystem's keys to the summary.
using SummaryProvider = void (*)(SummaryWriter&);
/// Registers a provider (from a static initialiser; returns true).
bool RegisterSummaryProvider(SummaryProvider p);
/// Lets every registered provider add its keys to `w`.
void WriteSummary(SummaryWriter& w);

}  // namespace hop

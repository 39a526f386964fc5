/*
 * Builds the run summary from key and JSON-text pairs that registered provider functions append,
 * in registration order.
 */
#include "hop/platform/runtime/summary.h"

#include <nlohmann/json.hpp>

namespace hop {
namespace {
std::vector<SummaryProvider>& Providers() {
    // Created on first use, so static initialisers in other source files can register whatever
    // their order.
    static std::vector<SummaryProvider> p;
    return p;
}
}  // namespace

void SummaryWriter::Number(std::string_view key, double v) {
    items_.push_back({std::string(key), nlohmann::json(v).dump()});
}
void SummaryWriter::String(std::string_view key, std::string_view v) {
    items_.push_back({std::string(key), nlohmann::json(std::string(v)).dump()});
}

std::string SummaryWriter::Json() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // A repeated key takes the later value but keeps its first position.
    for (const auto& [k, v] : items_) j[k] = nlohmann::ordered_json::parse(v);
    return j.dump();
}

bool RegisterSummaryProvider(SummaryProvider p) {
    Providers().push_back(p);
    return true;
}

void WriteSummary(SummaryWriter& w) {
    for (SummaryProvider p : Providers()) p(w);
}

}  // namespace hop

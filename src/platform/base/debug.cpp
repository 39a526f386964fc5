/*
 * Hands each log line to the live captures and then, unless silenced, to standard error, whatever
 * its level. Captures register their own address when constructed and withdraw it when destroyed,
 * so Write finds them through one shared list. The quiet flag and the set of failures already
 * named are likewise shared by the whole program.
 */
#include "hop/platform/base/debug.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace hop {
namespace {
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool gQuiet = false;
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::SetQuiet(bool q) { gQuiet = q; }

namespace {
std::set<std::string, std::less<>>& Named() {
    static std::set<std::string, std::less<>> named;
    return named;
}
}  // namespace

bool Debug::FirstTime(std::string_view failure) {
    // The set's transparent comparison looks up the string_view directly, so a string is built
    // only for a new failure.
    if (Named().find(failure) != Named().end()) return false;
    Named().emplace(failure);
    return true;
}

void Debug::ForgetOnce() { Named().clear(); }
bool Debug::quiet() { return gQuiet; }

void Debug::Write(LogLevel level, std::string_view text) {
    // Recording must stay ahead of the quiet test, or a silenced run would leave captures empty.
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    if (gQuiet) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removal goes by address, so captures may end in any order and the rest keep their sequence.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(std::string_view text) const {
    // Whole texts are compared: "disk full" does not count a line reading "disk full again".
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace hop

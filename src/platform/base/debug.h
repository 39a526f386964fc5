#pragma once
/// \file
/// The engine log. Lines go to standard error (information to standard output when asked) and to
/// any active LogCapture, which tests use to check the exact texts the game writes.
#include <string>
#include <string_view>
#include <vector>

namespace hop {

/// How serious a log line is.
enum class LogLevel { Info, Warning, Error };

/// One line of the log, as a LogCapture records it.
struct LogLine {
    LogLevel level;    ///< its level
    std::string text;  ///< its text
};

/// Writes the engine log (see the file's description).
class Debug {
  public:
    /// An information line.
    static void Log(std::string_view text);
    /// A warning line.
    static void LogWarning(std::string_view text);
    /// An error line.
    static void LogError(std::string_view text);
    /// A line of `level`.
    static void Write(LogLevel level, std::string_view text);
    /// Silences the console (captures still record). Tests and headless runs use it.
    static void SetQuiet(bool quiet);
    /// Whether the console is silenced.
    static bool quiet();
    /// True the first time `failure` is named in this run: a failure that repeats (a save that
    /// fails on every game over) is logged once. Each engine starts a run (ForgetOnce).
    static bool FirstTime(std::string_view failure);
    /// Forgets the failures FirstTime has seen.
    static void ForgetOnce();
};

/// Records every log line written while it exists. Captures nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines recorded, in order.
    const std::vector<LogLine>& lines() const { return lines_; }
    /// Texts only, optionally of one level.
    ///@{
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    ///@}
    /// Whether a recorded line contains `text`.
    bool Contains(std::string_view text) const;
    /// How many recorded lines contain `text`.
    std::size_t Count(std::string_view text) const;
    /// Forgets the lines recorded.
    void Clear() { lines_.clear(); }

  private:
    friend class Debug;
    std::vector<LogLine> lines_;
};

}  // namespace hop

#pragma once
/// \file
/// Opening an address outside the game (a store page, the privacy policy) is a platform service.
/// A run with a window opens addresses with the desktop's handler (xdg-open, given the address as
/// one argument, never through a shell) or, in the browser, in a new tab. Headless runs (tests,
/// `--headless`, the board server's checks of submitted runs) keep a recorder instead, which writes
/// down what would have been opened and starts nothing.
#include <string>
#include <vector>

namespace hop {

/// Opens addresses for Application::OpenURL.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Opens an address already checked by Application::OpenURL.
    virtual void Open(const std::string& url) = 0;
};

/// Hands the address to the desktop (or the browser).
class SystemUrlOpener final : public UrlOpener {
  public:
    void Open(const std::string& url) override;
};

/// Keeps the addresses and logs each one; opens nothing.
class RecordingUrlOpener final : public UrlOpener {
  public:
    void Open(const std::string& url) override;
    /// The addresses it was given, in order.
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace hop

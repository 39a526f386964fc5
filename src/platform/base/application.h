#pragma once
/// \file
/// What the game knows of the program and the machine it runs on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hop/platform/base/url_opener.h"

namespace hop {

/// Desktop is the default; Android emulates the phone build (adverts, leaderboard views).
enum class RuntimePlatform { Desktop, Android };

/// Whether, and how, the internet can be reached.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

/// The program and the machine (see the file's description); the engine sets it up.
class Application {
  public:
    /// The platform the run acts as.
    static RuntimePlatform platform() { return platform_; }
    /// Sets platform() (the engine does, from EngineOptions).
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    /// Whether the run acts as a phone.
    static bool isMobilePlatform() { return platform_ == RuntimePlatform::Android; }

    /// From the machine's network interfaces: reachable when one that is up, running and not a
    /// loopback has an address (in the browser: when the browser says it is online).
    /// SetOffline(true) forces NotReachable.
    static NetworkReachability internetReachability();
    /// Acts as if no network were reachable (true) or reads the machine again.
    static void SetOffline(bool offline) { offline_ = offline; }
    /// Fixes the reported reachability (tests, emulated phones); nullopt reads the machine again.
    /// SetOffline(true) still wins.
    static void SetReachabilityOverride(std::optional<NetworkReachability> r) {
        reachabilityOverride_ = r;
    }

    /// Opens an address through the installed opener (url_opener.h): each engine installs the
    /// desktop's for a run with a window and a recorder for a headless one; null installs a
    /// recorder. Only addresses of the form scheme:rest, without spaces or control characters, are
    /// passed on; anything else is refused with an error line.
    static void OpenURL(std::string_view url);
    /// Installs the opener OpenURL passes addresses to (null: a recorder).
    static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    /// The installed opener.
    static UrlOpener& urlOpener();
    /// Whether OpenURL would pass `url` on.
    static bool IsOpenableUrl(std::string_view url);

    /// False where the program cannot end itself (the browser: the page stays, only its tab
    /// closes); the menu's back key quits nothing there.
    static bool canQuit() { return canQuit_; }
    /// Asks the main loop to end after the current frame.
    static void Quit() { quitRequested_ = true; }
    /// Whether Quit was asked for.
    static bool quitRequested() { return quitRequested_; }
    /// Forgets a Quit (a new engine does).
    static void ClearQuit() { quitRequested_ = false; }

    /// True inside the authoring editor; the game itself never is. Tests may set it.
    static bool isEditor() { return editor_; }
    /// Sets isEditor().
    static void SetIsEditor(bool e) { editor_ = e; }
    /// Whether the window has the focus (headless: true).
    static bool isFocused() { return focused_; }
    /// Sets isFocused() (the window does).
    static void SetFocused(bool f) { focused_ = f; }

    /// Where the player's files live (preferences, leaderboard); "" keeps them in memory only.
    static const std::string& persistentDataPath() { return dataPath_; }
    /// Sets persistentDataPath() (the engine does, from EngineOptions::dataDir).
    static void SetPersistentDataPath(std::string p) { dataPath_ = std::move(p); }

  private:
    static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
    static inline bool offline_ = false;
    static inline std::optional<NetworkReachability> reachabilityOverride_;
    static inline bool quitRequested_ = false;
#ifdef __EMSCRIPTEN__
    static inline bool canQuit_ = false;
#else
    static inline bool canQuit_ = true;
#endif
    static inline bool editor_ = false;
    static inline bool focused_ = true;
    static inline std::string dataPath_;
};

}  // namespace hop

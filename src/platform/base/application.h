#pragma once
// What the game knows of the program and the machine it runs on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hop {

// Desktop is the default; Android emulates the phone build (adverts, leaderboard views).
enum class RuntimePlatform { Desktop, Android };

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class Application {
  public:
    static RuntimePlatform platform() { return platform_; }
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isMobilePlatform() { return platform_ == RuntimePlatform::Android; }

    // From the machine's network interfaces: reachable when one that is up, running and not a
    // loopback has an address (in the browser: when the browser says it is online).
    // SetOffline(true) forces NotReachable.
    static NetworkReachability internetReachability();
    static void SetOffline(bool offline) { offline_ = offline; }
    // Fixes the reported reachability (tests, emulated phones); nullopt reads the machine again.
    // SetOffline(true) still wins.
    static void SetReachabilityOverride(std::optional<NetworkReachability> r) {
        reachabilityOverride_ = r;
    }

    // Opens an address with the desktop's handler (xdg-open), passing it as one argument without
    // a shell; in the browser, in a new tab. Only addresses of the form scheme:rest, without spaces
    // or control characters, are opened; anything else is refused with an error line. Tests may
    // install their own opener.
    static void OpenURL(std::string_view url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static bool IsOpenableUrl(std::string_view url);

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }

    // True inside the authoring editor; the game itself never is. Tests may set it.
    static bool isEditor() { return editor_; }
    static void SetIsEditor(bool e) { editor_ = e; }
    static bool isFocused() { return focused_; }
    static void SetFocused(bool f) { focused_ = f; }

    // Where the player's files live (preferences, leaderboard); "" keeps them in memory only.
    static const std::string& persistentDataPath() { return dataPath_; }
    static void SetPersistentDataPath(std::string p) { dataPath_ = std::move(p); }

  private:
    static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
    static inline bool offline_ = false;
    static inline std::optional<NetworkReachability> reachabilityOverride_;
    static inline bool quitRequested_ = false;
    static inline bool editor_ = false;
    static inline bool focused_ = true;
    static inline std::string dataPath_;
};

}  // namespace hop

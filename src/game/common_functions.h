#pragma once
// CommonFunctions: the settings of the online services and the small policies around them
// (network test, banner requests, advert turns). All members are static; the type is also a
// component so that scenes may carry it, but no instance is needed.
//
// Stored progress lives in the preferences store under exactly these keys:
//   "score"       best score ever (written at game over when beaten)
//   "world"       current world, 0 for world 1 up to 3 for world 4
//   "worldscore"  points made towards the next world in the run that last ended
//
// The service identifiers and the store and privacy addresses are read from the settings file
// "settings.json" of the asset directories when the engine starts (LoadSettings).
#include <cstdint>
#include <string>

#include "hop/platform/core/behaviour.h"

namespace hop {

namespace keys {
inline constexpr const char* kScore = "score";
inline constexpr const char* kWorld = "world";
inline constexpr const char* kWorldScore = "worldscore";
}  // namespace keys

class CommonFunctions : public Behaviour {
  public:
    // Read from the settings file (and checked there) but used by nothing: the game has one ball.
    // Kept because settings files carry it.
    static inline int32_t totalPlayerTrucks = 3;
    static inline int32_t totalLevels = 12;
    // 0: the next advert turn shows the first network's interstitial; 1: the second network's.
    static inline int32_t AdTurn = 0;
    static inline std::string HighScoresId;
    static inline std::string AdHubId;
    static inline std::string AdHubInterstitialId;
    static inline std::string VideoAdID;
    // The app's store page (rate this app) and the privacy policy page.
    static inline std::string StoreUrl;
    static inline std::string PrivacyUrl;
    // The online board server ("" keeps the leaderboard on the device).
    static inline std::string BoardUrl;

    // True when the internet is reachable through a carrier data network or a local network.
    static bool CheckInternetConnection();
    // Requests a banner advert (Android only).
    static void showBannerAds();
    // One advert turn (Android only): alternates the interstitial and the second network's advert.
    static void showTurnAds();

    // Reads the settings file; on a missing or bad file logs an error naming it and keeps the
    // values held so far. Returns whether the file was read.
    static bool LoadSettings();
    static bool LoadSettingsText(const std::string& text, const std::string& fileName);
};

}  // namespace hop

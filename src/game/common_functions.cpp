/*
 * Reads the settings of the online services from JSON into static fields and decides when adverts
 * are asked for or shown. At engine start StartEngine declares the ranges of the stored progress,
 * then calls LoadSettings, which finds and reads the file and hands its text to LoadSettingsText.
 * That checks the whole text before it writes a field, so a bad file is logged, gives false and
 * leaves the earlier values in place. The advert functions do nothing off Android, and AdTurn
 * carries the turn across scene loads.
 */
#include "game/common_functions.h"

#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/ad_controller.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/json_text.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/services/services.h"

namespace hop {

bool CommonFunctions::CheckInternetConnection() {
    if (Application::internetReachability() == NetworkReachability::ReachableViaCarrierDataNetwork)
        return true;
    return Application::internetReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
}

void CommonFunctions::showBannerAds() {
    if (Application::platform() != RuntimePlatform::Android) return;
    if (AdController* ads = AdController::Instance()) ads->RequestBanner();
}

void CommonFunctions::showTurnAds() {
    if (Application::platform() != RuntimePlatform::Android) return;
    AdController* ads = AdController::Instance();
    if (AdTurn == 0) {
        // The turn passes even when there is no AdController, so the absence of one network does
        // not hold up the other.
        AdTurn = 1;
        if (ads) ads->ShowInterstitial();
    } else if (AdTurn == 1) {
        AdTurn = 0;
        // Asked for one turn ahead, so the interstitial has time to load before the next turn 0
        // shows it.
        if (ads) ads->RequestInterstitial();
        // A video that is not ready is skipped, not waited for; its turn is already used up.
        if (Services::videoAds().IsReady()) Services::videoAds().Show();
    }
}

bool CommonFunctions::LoadSettingsText(const std::string& text, const std::string& fileName) {
    std::string problem;
    try {
        std::string error;
        std::optional<nlohmann::json> parsed = ParseJson(text, error);
        if (!parsed) throw std::runtime_error(error);
        const nlohmann::json& j = *parsed;
        if (!j.is_object()) throw std::runtime_error("expected a JSON object");
        struct TextSetting {
            const char* key;
            std::string* value;
        };
        const TextSetting texts[] = {{"HighScoresId", &HighScoresId},
                                     {"AdHubId", &AdHubId},
                                     {"AdHubInterstitialId", &AdHubInterstitialId},
                                     {"VideoAdID", &VideoAdID},
                                     {"StoreUrl", &StoreUrl},
                                     {"PrivacyUrl", &PrivacyUrl},
                                     {"BoardUrl", &BoardUrl}};
        // Read everything first, so that a bad file changes nothing.
        std::string read[std::size(texts)];
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            // A missing key is not an error and leaves its field alone. The test must come first:
            // on a const json, operator[] with an absent key is undefined.
            if (!j.contains(texts[i].key)) continue;
            if (!j[texts[i].key].is_string())
                throw std::runtime_error(std::string("\"") + texts[i].key + "\" must be a text");
            read[i] = j[texts[i].key].get<std::string>();
        }
        // Seeded with the present values, so an absent count is written back unchanged.
        int32_t counts[2] = {totalPlayerTrucks, totalLevels};
        const char* countKeys[2] = {"totalPlayerTrucks", "totalLevels"};
        for (int i = 0; i < 2; ++i) {
            if (!j.contains(countKeys[i])) continue;
            const auto& n = j[countKeys[i]];
            // A number with a fraction or exponent, even 3.0, is held as floating point and
            // refused here.
            if (!n.is_number_integer())
                throw std::runtime_error(std::string("\"") + countKeys[i] +
                                         "\" must be an integer");
            // get<int32_t> would wrap a larger number silently.
            const bool fits = n.is_number_unsigned()
                                  ? n.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                  : n.get<int64_t>() >= INT32_MIN && n.get<int64_t>() <= INT32_MAX;
            // The parser holds numbers without a minus sign as unsigned, so each kind is compared
            // in its own type: 2147483647 passes, 2147483648 is refused.
            if (!fits)
                throw std::runtime_error(std::string("\"") + countKeys[i] + "\" is out of range");
            counts[i] = n.get<int32_t>();
        }
        // Only keys in the file are copied: read[i] is empty for an absent one and would wipe the
        // value held.
        for (std::size_t i = 0; i < std::size(texts); ++i)
            if (j.contains(texts[i].key)) *texts[i].value = read[i];
        totalPlayerTrucks = counts[0];
        totalLevels = counts[1];
        return true;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    Debug::LogError("settings file " + fileName + ": " + problem +
                    "; the service settings are left unset");
    return false;
}

bool CommonFunctions::LoadSettings() {
    auto file = Assets::ResolveFile("settings.json");
    if (!file) {
        Debug::LogError(
            "settings file settings.json not found in the asset directories; the service settings "
            "are left unset");
        return false;
    }
    FileRead r = ReadFile(file->string(), kAssetFileCap);
    if (!r.ok()) {
        Debug::LogError("settings file " + file->string() + ": cannot be read (" + r.error +
                        "); the service settings are left unset");
        return false;
    }
    return LoadSettingsText(r.text, file->string());
}

namespace {
// Reads the settings once per engine, before any scene is loaded, and declares the ranges of the
// stored progress (a file edited by hand is clamped into them).
bool StartEngine() {
    // The four worlds match the four obstacle pools of enemyBase, which places nothing for another
    // value.
    PlayerPrefs::SetRange(keys::kWorld, 0, 3);
    PlayerPrefs::SetRange(keys::kScore, 0, INT32_MAX);
    PlayerPrefs::SetRange(keys::kWorldScore, 0, INT32_MAX);
    // Another instance's (another tab's) better run is never written over.
    PlayerPrefs::KeepHighest(keys::kScore);
    return CommonFunctions::LoadSettings();
}
}  // namespace
HOP_ON_ENGINE_START(StartEngine)

HOP_REGISTER_COMPONENT(CommonFunctions)

}  // namespace hop

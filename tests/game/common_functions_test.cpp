// The advert turn policy, the network test and the settings file.
#include "game/common_functions.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "game/ad_controller.h"
#include "hop/platform/base/application.h"
#include "hop/platform/services/recording_services.h"
#include "hop/platform/services/services.h"

namespace hop::test {
namespace {

// Checks which advert a turn shows, when the network counts as reachable, and which settings texts
// are accepted. The fixture installs recording advert services, adds an AdController and runs one
// frame so that its start-up is over. It then empties the records, so a test compares only the
// calls it caused. The turn counter, the platform, the reachability override and the settings are
// static and outlive a test, so tests set or restore the ones they rely on.
class AdvertPolicy : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 1 left by an earlier test would start the alternation on its other half.
        CommonFunctions::AdTurn = 0;
        Services::SetAds(ads);
        Services::SetVideoAds(video);
        Make("AdController")->AddComponent<AdController>();
        engine->Frame();  // the controller's start-up
        ads->calls.clear();
        video->calls.clear();
    }
    void TearDown() override {
        // The platform is process-wide; left on Android, it would make a later test show adverts
        // it does not expect.
        Application::SetPlatform(RuntimePlatform::Desktop);
        EngineTest::TearDown();
    }
    std::shared_ptr<RecordingAdNetwork> ads = std::make_shared<RecordingAdNetwork>();
    std::shared_ptr<RecordingVideoAds> video = std::make_shared<RecordingVideoAds>();
};

TEST_F(AdvertPolicy, TurnsAlternateTheInterstitialAndTheSecondNetworkOnThePhone) {
    Application::SetPlatform(RuntimePlatform::Android);
    // Turn 0 belongs to the interstitial and moves the counter to 1; turn 1 belongs to the second
    // network and moves it back to 0.
    CommonFunctions::showTurnAds();
    EXPECT_EQ(CommonFunctions::AdTurn, 1);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowInterstitial"}));
    EXPECT_TRUE(video->calls.empty());

    ads->calls.clear();
    CommonFunctions::showTurnAds();
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    // The second turn also drops the used interstitial and requests the next one, in that order,
    // besides showing the video.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{
                              "DestroyInterstitial",
                              "LoadInterstitial " + CommonFunctions::AdHubInterstitialId}));
    EXPECT_EQ(video->calls, (std::vector<std::string>{"Show"}));

    // A turn whose advert is not ready shows nothing but still counts.
    ads->calls.clear();
    // With neither advert ready the counter still goes 0, 1, 0. After the second of these turns
    // only the video's record is compared.
    ads->loaded = false;
    video->ready = false;
    video->calls.clear();
    CommonFunctions::showTurnAds();
    EXPECT_EQ(CommonFunctions::AdTurn, 1);
    EXPECT_TRUE(ads->calls.empty());
    CommonFunctions::showTurnAds();
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    EXPECT_TRUE(video->calls.empty());
}

TEST_F(AdvertPolicy, OffThePhoneNothingHappens) {
    // The count is odd on purpose: a counter that still flipped would end at 1 after five turns,
    // while after four it would be back at 0 and pass unseen.
    for (int i = 0; i < 5; ++i) {
        CommonFunctions::showTurnAds();
        CommonFunctions::showBannerAds();
    }
    EXPECT_EQ(CommonFunctions::AdTurn, 0);
    EXPECT_TRUE(ads->calls.empty());
    EXPECT_TRUE(video->calls.empty());
}

TEST_F(AdvertPolicy, ABannerReplacesTheLastAtTheBottomWithTheRequestExtras) {
    Application::SetPlatform(RuntimePlatform::Android);
    CommonFunctions::showBannerAds();
    // The list is compared whole and in order, so the old banner must go before the new one is
    // shown, and no other call may slip in.
    EXPECT_EQ(ads->calls,
              (std::vector<std::string>{"DestroyBanner",
                                        "ShowBanner " + CommonFunctions::AdHubId + " bottom"}));
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(ads->requests.empty());
    const AdRequest& r = ads->requests.back();
    EXPECT_FALSE(r.tagForChildDirectedTreatment);
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "3M43WA"}}));
}

TEST(CheckInternetConnection, TrueOnMobileDataOrALocalNetwork) {
    struct Case {
        NetworkReachability r;
        bool expected;
    };
    for (Case c : {Case{NetworkReachability::NotReachable, false},
                   Case{NetworkReachability::ReachableViaCarrierDataNetwork, true},
                   Case{NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
        Application::SetReachabilityOverride(c.r);
        EXPECT_EQ(CommonFunctions::CheckInternetConnection(), c.expected);
    }
    // The last case left the override at the local network, which counts as connected, so a false
    // here shows that offline mode outranks the override.
    Application::SetOffline(true);  // aeroplane mode
    EXPECT_FALSE(CommonFunctions::CheckInternetConnection());
    Application::SetOffline(false);
    Application::SetReachabilityOverride(std::nullopt);
}

TEST(Settings, TheShippedFileFillsEveryServiceSetting) {
    Engine engine;  // reads the settings file at start
    for (const std::string* s : {&CommonFunctions::HighScoresId, &CommonFunctions::AdHubId,
                                 &CommonFunctions::AdHubInterstitialId, &CommonFunctions::VideoAdID,
                                 &CommonFunctions::StoreUrl, &CommonFunctions::PrivacyUrl})
        EXPECT_FALSE(s->empty());
    // For the two links being filled is not enough: the application must also accept them as
    // something it can open.
    EXPECT_TRUE(Application::IsOpenableUrl(CommonFunctions::StoreUrl));
    EXPECT_TRUE(Application::IsOpenableUrl(CommonFunctions::PrivacyUrl));
}

TEST(Settings, ABadFileIsNamedAndChangesNothing) {
    // Known values go in first, so a text that is applied only in part shows up as a change.
    CommonFunctions::HighScoresId = "kept";
    CommonFunctions::totalLevels = 12;
    // The later texts put a good HighScoresId before a bad value, so a loader that assigns while
    // it reads would be caught. 4294967310 is 2^32 + 14 and would pass as 14 if cut to 32 bits;
    // -2147483649 is one below the smallest 32-bit int.
    for (const char* bad : {"{", "[1, 2]", R"({"HighScoresId": "new", "AdHubId": 5})",
                            R"({"HighScoresId": "new", "totalLevels": "many"})",
                            R"({"HighScoresId": "new", "totalLevels": 4294967310})",
                            R"({"HighScoresId": "new", "totalPlayerTrucks": -2147483649})"}) {
        LogCapture log;
        EXPECT_FALSE(CommonFunctions::LoadSettingsText(bad, "settings-under-test.json")) << bad;
        // One error per bad text, and the assertion also guards the index 0 below.
        ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.texts(LogLevel::Error)[0].find("settings-under-test.json"),
                  std::string::npos);
        EXPECT_EQ(CommonFunctions::HighScoresId, "kept") << bad;
        EXPECT_EQ(CommonFunctions::totalLevels, 12);
    }
    EXPECT_TRUE(CommonFunctions::LoadSettingsText(
        R"({"HighScoresId": "board-7", "totalLevels": 14})", "ok.json"));
    EXPECT_EQ(CommonFunctions::HighScoresId, "board-7");
    EXPECT_EQ(CommonFunctions::totalLevels, 14);
    // Puts back the static level count, which would otherwise reach later tests as 14.
    CommonFunctions::totalLevels = 12;
}

}  // namespace
}  // namespace hop::test

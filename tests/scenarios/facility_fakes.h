/*
 * Stands in for sign-in, leaderboards and ads, noting the calls made and answering without any
 * network. Sign-in and the leaderboard view keep the caller's callback until the test calls
 * Complete or Dismiss, while a reported score is answered with success at once. One object holds
 * all the fakes and installs them in Services, keeping its own pointers so that a test can steer
 * and read the same instances the game uses.
 */
#pragma once
// Recording fakes of the outside facilities, for whole-scene runs. Completions are held until the
// test delivers them, so a test decides when (and with what outcome) they arrive.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/services.h"

namespace hop::test {

// Asking to sign in does not change the signed-in state; Complete does. A second request before
// that overwrites the held callback, and the first is then never called.
struct FakeUser : ILocalUser {
    bool signedIn = false;
    int signIns = 0;
    ServiceCompletion pending;
    bool authenticated() const override { return signedIn; }
    void Authenticate(ServiceCompletion done) override {
        ++signIns;
        pending = std::move(done);
    }
    std::string ToString() const override { return "player (local)"; }
    // Delivers the held sign-in outcome.
    void Complete(bool success, const std::string& error = "") {
        signedIn = success;
        auto done = std::move(pending);
        // Cleared before the call, so that a callback which signs in again can store a new
        // completion without losing it afterwards.
        pending = nullptr;
        if (done) done(success, error);
    }
};

struct FakeGameServices : IGameServices {
    bool available = true;
    FakeUser user;
    std::vector<std::string> shownBoards;
    std::vector<LeaderboardTimeScope> scopes;
    ViewClosed closed;
    bool IsAvailable() const override { return available; }
    ILocalUser& localUser() override { return user; }
    void ReportScore(const std::string&, int64_t, ServiceCompletion done) override {
        if (done) done(true, "");
    }
    void ShowLeaderboardUI(const std::string& gid, LeaderboardTimeScope scope, ViewClosed c) override {
        // Both lists grow together, so the same index in each describes one call.
        shownBoards.push_back(gid);
        scopes.push_back(scope);
        closed = std::move(c);
    }
    void Dismiss(const std::string& error = "") {
        auto c = std::move(closed);
        closed = nullptr;
        // The callback is used up by the first Dismiss; another one without a new view does
        // nothing.
        if (c) c(error);
    }
};

struct FakeAds : IAdNetwork {
    std::vector<std::string> calls;
    void SetRequestConfiguration(bool) override {}
    void Initialize() override {}
    void ShowBanner(const std::string&, AdPosition, const AdRequest&) override { calls.push_back("banner"); }
    void DestroyBanner() override {}
    void LoadInterstitial(const std::string&, const AdRequest&) override { calls.push_back("load"); }
    // True even when nothing was loaded, so code that checks before showing never has to wait.
    bool IsInterstitialLoaded() const override { return true; }
    void ShowInterstitial() override { calls.push_back("interstitial"); }
    void DestroyInterstitial() override {}
};

struct FakeVideoAds : IVideoAdNetwork {
    int shows = 0;
    void Initialize(const std::string&, bool) override {}
    bool IsReady() const override { return true; }
    void Show() override { ++shows; }
};

struct FakeFacilities {
    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeVideoAds> video = std::make_shared<FakeVideoAds>();
    // Has to run before the code under test asks Services for a facility. Calling it again
    // installs the same instances, with their records kept.
    void Install() {
        Services::SetGameServices(services);
        Services::SetAds(ads);
        Services::SetVideoAds(video);
    }
};

}  // namespace hop::test

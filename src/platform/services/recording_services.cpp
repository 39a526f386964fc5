/*
 * Fakes that write each call down as a line of text and answer from public settings a test can
 * change. A call is recorded at once, whereas its completion goes through Services::Later, so a
 * test must let a later frame run before it looks for the result. Advert calls take no completion
 * and only change the recorded lists and the loaded flag.
 */
#include "hop/platform/services/recording_services.h"

#include "hop/platform/services/services.h"

namespace hop {

void RecordingGameServices::ReportScore(const std::string& leaderboardGid, int64_t score,
                                        ServiceCompletion done) {
    calls.push_back("ReportScore " + leaderboardGid + " " + std::to_string(score));
    // The outcome is copied now, so changing reportSucceeds or reportError before the later frame
    // does not alter the answer to this call.
    const bool ok = reportSucceeds;
    const std::string error = ok ? "" : reportError;
    Services::Later([ok, error, done = std::move(done)] {
        if (done) done(ok, error);
    });
}

void RecordingGameServices::ShowLeaderboardUI(const std::string& leaderboardGid,
                                              LeaderboardTimeScope scope, ViewClosed closed) {
    calls.push_back("ShowLeaderboardUI " + leaderboardGid + " " +
                    std::to_string(static_cast<int>(scope)));
    Services::Later([closed = std::move(closed)] {
        if (closed) closed("");
    });
}

void RecordingGameServices::Authenticate(ServiceCompletion done) {
    calls.push_back("Authenticate");
    const bool ok = signInSucceeds;
    const std::string error = ok ? "" : signInError;
    // The flag is set before the completion runs, so authenticated() is already true while the
    // answer is pending. A failed attempt does not clear an earlier sign-in.
    if (ok) signedIn = true;
    Services::Later([ok, error, done = std::move(done)] {
        if (done) done(ok, error);
    });
}

void RecordingSocial::ReportScore(int64_t score, const std::string& leaderboardId,
                                  std::function<void(bool)> done) {
    calls.push_back("ReportScore " + std::to_string(score) + " " + leaderboardId);
    const bool ok = succeeds;
    Services::Later([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void RecordingAdNetwork::SetRequestConfiguration(bool tagForChildDirectedTreatment) {
    calls.push_back(std::string("SetRequestConfiguration ") +
                    (tagForChildDirectedTreatment ? "true" : "false"));
}

void RecordingAdNetwork::ShowBanner(const std::string& adUnitId, AdPosition position,
                                    const AdRequest& request) {
    calls.push_back("ShowBanner " + adUnitId +
                    (position == AdPosition::Bottom ? " bottom" : " top"));
    requests.push_back(request);
}

void RecordingAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest& request) {
    calls.push_back("LoadInterstitial " + adUnitId);
    requests.push_back(request);
    // With loadsAtOnce false a test can set loaded itself later, to play a load that finishes
    // late.
    loaded = loadsAtOnce;
}

void RecordingAdNetwork::ShowInterstitial() {
    // Showing leaves loaded as it is; only DestroyInterstitial or another LoadInterstitial changes
    // it here.
    calls.push_back(loaded ? "ShowInterstitial" : "ShowInterstitial (not loaded)");
}

void RecordingAdNetwork::DestroyInterstitial() {
    calls.push_back("DestroyInterstitial");
    loaded = false;
}

void RecordingVideoAds::Initialize(const std::string& gameId, bool testMode) {
    calls.push_back("Initialize " + gameId + (testMode ? " test" : " live"));
}

}  // namespace hop

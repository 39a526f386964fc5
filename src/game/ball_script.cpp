/*
 * Scores a run from physics callbacks: leaving a gate adds points and may advance the stored
 * world, and touching a tagged object ends the run. The run's score and world progress live in the
 * component, while the world number and the best score are read from and written to PlayerPrefs.
 * Start looks up the sound sources that the callbacks play. Once gamescene::isGameOver is set both
 * callbacks return early, so later contacts neither score nor end the run again.
 */
#include "game/ball_script.h"

#include <cstdio>

#include "game/common_functions.h"
#include "game/game_stats.h"
#include "game/gamescene.h"
#include "game/scene_sound.h"
#include "game/sign_in.h"
#include "game/watching.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/collision.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/services/services.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/ui_text.h"
#include "hop/platform/tween/tween.h"

namespace hop {
namespace {
// A null handle is skipped, so a missing sound source does not stop the scoring or the game over.
void Play(const Ref<AudioSource>& s) {
    if (s) s->Play();
}
void Hide(const Ref<GameObject>& go) {
    if (go) go->SetActive(false);
}
bool OnAndroid() { return Application::platform() == RuntimePlatform::Android; }

// One row for each world that can be left, indexed by the stored world number: `threshold` is the
// worldScore that completes it and `next` the number stored then. Stored numbers start at 0 and
// the shown ones at 1, so row 0 stores 1 and announces WORLD 2.
struct WorldStep {
    int32_t threshold, next;
    const char* banner;
};
// The points of a world that lead to the next one; the last world has none.
constexpr WorldStep kSteps[] = {{30, 1, "WORLD 2"}, {60, 2, "WORLD 3"}, {100, 3, "WORLD 4"}};
// Must equal the number of rows in kSteps, because the checks against it keep the index in range.
constexpr int32_t kLastWorld = 3;

// Gives null for a null root, a path that is not found or an object without a TextMesh, so callers
// test the result.
TextMesh* TextAt(const Ref<GameObject>& root, const char* path) {
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<TextMesh>() : nullptr;
}
}  // namespace

void ballScript::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("dispScoree", dispScoree);
    v("titlefalse", titlefalse);
    v("tapiconfalse", tapiconfalse);
    v("dispScore", dispScore);
    v("dispWorld", dispWorld);
    v("dispProgress", dispProgress);
    v("popupGameOver", popupGameOver);
    v("touchPlay", touchPlay);
    v("msgWorld", msgWorld);
}

void ballScript::Start() {
    if (dispWorld)
        dispWorld->text = "WORLD " + std::to_string(PlayerPrefs::GetInt(keys::kWorld) + 1);
    score = 0;
    RefreshProgress();
    auScore = SourceAt("Sound/score");
    auGameOver = SourceAt("Sound/gameover");
    auApplause = SourceAt("Sound/applause");
}

void ballScript::RefreshScoreTexts() {
    // An int32_t needs at most 11 characters and the terminator, so the 16 bytes never cut a score
    // short.
    std::snprintf(scoreText_, sizeof scoreText_, "%d", static_cast<int>(score));
    // Assigning into the existing strings keeps their memory: no allocation per point.
    if (dispScore) dispScore->text.assign(scoreText_);
    if (dispScoree) dispScoree->text.assign(scoreText_);
    RefreshProgress();
}

void ballScript::RefreshProgress() {
    if (!dispProgress) return;
    const int32_t world = PlayerPrefs::GetInt(keys::kWorld);
    // A stored world of 3, or one out of range, has no row and gives an empty text. In world 1
    // with 12 points the text is "12 / 60".
    if (world >= 0 && world < kLastWorld)
        std::snprintf(progressText_, sizeof progressText_, "%d / %d", static_cast<int>(worldScore),
                      static_cast<int>(kSteps[world].threshold));
    else
        progressText_[0] = '\0';
    dispProgress->text.assign(progressText_);
}

void ballScript::OnTriggerExit(Collider& other) {
    if (gamescene::isGameOver) return;
    if (other.gameObject()->name != "scorecollider") {
        RefreshScoreTexts();
        return;
    }
    ++score;
    ++worldScore;
    ++GameStats::points;
    // The stored best is not raised until GameOver, so later gates of a record run would pass the
    // comparison too; isApplause limits the applause to the first. With a best of 10, point 11
    // applauds and point 12 plays the usual sound.
    if (score > PlayerPrefs::GetInt(keys::kScore) && !isApplause) {
        Play(auApplause);
        isApplause = true;
    } else {
        Play(auScore);
    }

    const int32_t world = PlayerPrefs::GetInt(keys::kWorld);
    // Equality is enough because worldScore rises by one per gate and restarts at 0 here. In world
    // 0 the 30th point stores world 1, whose 60 points are then counted afresh.
    if (world >= 0 && world < kLastWorld && worldScore == kSteps[world].threshold) {
        const WorldStep& step = kSteps[world];
        worldScore = 0;
        PlayerPrefs::SetInt(keys::kWorld, step.next);
        if (msgWorld) {
            // The banner keeps the scene's x: it passes beside the ball's column, never over it.
            const float x = msgWorld->transform()->localPosition().x;
            // Resetting the height to 3 lets the same banner rise again for a later world, after
            // an earlier tween took it to 9.5.
            msgWorld->transform()->SetLocalPosition({x, 3.0f, 1});
            if (auto* t = msgWorld->GetComponent<TextMesh>()) t->text = step.banner;
            if (dispWorld) dispWorld->text = step.banner;
            const Vector3 p = msgWorld->transform()->localPosition();
            Tween::MoveTo(msgWorld.get(), {p.x, 9.5f, p.z}, 3.0f,
                          {.ease = TweenEase::EaseInBack, .space = Space::Local});
        } else if (dispWorld) {
            dispWorld->text = step.banner;
        }
    }
    // Comes after the world change so that the progress text shows the new target, for example "0
    // / 60" on entering world 1.
    RefreshScoreTexts();
}

void ballScript::OnCollisionEnter(const Collision& collision) {
    if (gamescene::isGameOver || !collision.gameObject ||
        !collision.gameObject->CompareTag("taggameover"))
        return;
    GameOver();
}

void ballScript::GameOver() {
    // A run being watched is someone else's: it counts towards no advert turn, reports no score
    // and sends nothing to the board (the values it stores are held: watching.h).
    const bool own = !Watching::active();
    if (own) ++cntGameOver;
    ++GameStats::gameOvers;
    Play(auGameOver);
    if (auto* body = GetComponent<Rigidbody>())
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
    // The counter is static and so outlives the scene's ball. Own game overs take it to 1 and 2;
    // the third sets it back to 0 and calls showTurnAds.
    if (cntGameOver == 3) {
        cntGameOver = 0;
        CommonFunctions::showTurnAds();
    }
    gamescene::isGameOver = true;

    if (own && OnAndroid() && CommonFunctions::CheckInternetConnection() &&
        Services::gameServices().IsAvailable()) {
        if (Services::gameServices().localUser().authenticated()) {
            SendScoreToLeaderboard(score);
        } else {
            // The completion may come after the scene is gone; the run's score is final by now.
            const int32_t finalScore = score;
            SignInPlayer([finalScore] { SendScoreToLeaderboard(finalScore); });
        }
    }
    Hide(touchPlay);
    // Has to be compared before the store below, after which the best would no longer be lower
    // than the score. Equalling the best does not count as a new one.
    const bool newBest = PlayerPrefs::GetInt(keys::kScore) < score;
    if (newBest) PlayerPrefs::SetInt(keys::kScore, score);
    PlayerPrefs::SetInt(keys::kWorldScore, worldScore);
    if (own) Services::RunEnded(score);
    // Reads the best score back from PlayerPrefs, so it must follow the store above.
    ShowResult(newBest);
    if (own && OnAndroid()) ReportScore(score, CommonFunctions::HighScoresId);
    if (popupGameOver) popupGameOver->SetActive(true);
    Hide(tapiconfalse);
    Hide(titlefalse);
}

void ballScript::ShowResult(bool newBest) {
    if (TextMesh* t = TextAt(popupGameOver, "tmScore")) t->text = std::to_string(score);
    if (TextMesh* t = TextAt(popupGameOver, "tmBestScore"))
        t->text = std::to_string(PlayerPrefs::GetInt(keys::kScore));
    if (TextMesh* t = TextAt(popupGameOver, "bestLabel")) {
        t->text = newBest ? "NEW BEST!" : "BEST";
        // Orange for a new best, the panel's ink otherwise.
        t->color = newBest ? Color{0.85f, 0.28f, 0.06f, 1} : Color{0.17f, 0.23f, 0.40f, 1};
    }
}

void ballScript::SendScoreToLeaderboard(int _FinalTotalScore) {
    // The callback captures this copy and not the component, so it can still run after the ball is
    // gone.
    const int64_t reported = _FinalTotalScore;
    Services::gameServices().ReportScore(
        kLeaderboardGid, reported, [reported](bool success, const std::string& error) {
            if (success) {
                Debug::Log(std::string("Request to report score to leaderboard with GID= ") +
                           kLeaderboardGid + " finished successfully.");
                Debug::Log("New score= " + std::to_string(reported) + ".");
            } else if (Debug::FirstTime("leaderboard report: " + error)) {
                // Logged once per run for each reason: a save that fails fails every time.
                Debug::Log(std::string("Request to report score to leaderboard with GID= ") +
                           kLeaderboardGid + " failed.");
                Debug::Log("Error= " + error + ".");
            }
        });
}

void ballScript::ReportScore(int score, const std::string& leaderboardID) {
    // Built on the first report and kept in a static member for the later ones; it captures
    // nothing, so it depends on no particular ball.
    if (!reportCompletion_)
        reportCompletion_ = [](bool success) {
            if (success)
                Debug::Log("Reported score successfully");
            else if (Debug::FirstTime("social score report"))
                Debug::Log("Failed to report score");
        };
    Services::social().ReportScore(static_cast<int64_t>(score), leaderboardID, reportCompletion_);
}

HOP_REGISTER_COMPONENT(ballScript)

}  // namespace hop

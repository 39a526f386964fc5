#pragma once
// ballScript: the rules of a run, on the player ball. A point for every score gate ("scorecollider"
// trigger) the ball leaves, progress through four worlds, the game over on touching an object
// tagged "taggameover", the best score, the leaderboard reports and the count of game overs for
// the advert turns.
#include <cstdint>
#include <functional>
#include <string>

#include "hop/platform/core/behaviour.h"

namespace hop {

class AudioSource;
class TextMesh;
class UIText;

class ballScript : public Behaviour {
  private:
    int32_t score = 0;
    int32_t worldScore = 0;

  public:
    // The score twice: `dispScoree` on the screen overlay (HUD text), `dispScore` the large
    // score in the world; both show the same text.
    Ref<UIText> dispScoree;
    // The start prompt's title and tap icon, hidden again at the game over.
    Ref<GameObject> titlefalse;
    Ref<GameObject> tapiconfalse;
    Ref<TextMesh> dispScore;
    Ref<TextMesh> dispWorld;
    // The progress to the next world ("12 / 30"); empty in the last world.
    Ref<TextMesh> dispProgress;
    Ref<GameObject> popupGameOver;
    Ref<GameObject> touchPlay;

  private:
    Ref<AudioSource> auScore;
    Ref<AudioSource> auGameOver;
    Ref<AudioSource> auApplause;

  public:
    static inline int32_t cntGameOver = 0;

  private:
    bool isApplause = false;

  public:
    Ref<GameObject> msgWorld;

    // The global identifier of the high-score leaderboard in the game-services facility.
    static constexpr const char* kLeaderboardGid = "leaderboard_high_scores";

    int32_t currentScore() const { return score; }
    int32_t currentWorldScore() const { return worldScore; }

    void Start() override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Reflect(FieldVisitor& v) override;

  private:
    void RefreshScoreTexts();
    void RefreshProgress();
    // Fills the game-over popup: this run's score, the best, and "NEW BEST!" when it was beaten.
    void ShowResult(bool newBest);
    void GameOver();
    static void SendScoreToLeaderboard(int _FinalTotalScore);
    static void ReportScore(int score, const std::string& leaderboardID);
    static inline std::function<void(bool)> reportCompletion_;
    // The score texts, kept so that a refresh formats without allocating.
    char scoreText_[16] = "0";
    char progressText_[24] = "";
};

}  // namespace hop

/*
 * Runs the menu scene as a small state machine over three panels: the main buttons, the reset
 * confirmation and the scores card. Released controls arrive by name through processButtonsUp and
 * are acted on in Release, while Update handles the back key and, while the card is up, its
 * refresh, row buttons and watching. FillScores loads the card's text together with the run and
 * rank lists, which PlaceRows and WatchPicked then index by the picked row. Watching a run leaves
 * the scene, so the wish to reopen the card is kept in a static that the next Menu reads in Start.
 */
#include "game/menu/menu.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "game/ball_script.h"
#include "game/common_functions.h"
#include "game/gamescene.h"
#include "game/menu/screen_button.h"
#include "game/scene_sound.h"
#include "game/sign_in.h"
#include "game/sound_setting.h"
#include "game/watching.h"
#include "hop/effects/fade_effects.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/services/board_table.h"
#include "hop/platform/services/game_services.h"
#include "hop/platform/services/services.h"
#include "hop/platform/text/ui_text.h"

namespace hop {
namespace {
// Seconds the menu fades out over before a run is watched.
constexpr float kWatchFadeSeconds = 0.4f;
// The opacity of the picked row's mark (the others have none; a pressed one shows its tint).
constexpr float kPickedAlpha = 0.16f;
// The width of the card's CLOSE button alone (reference pixels).
constexpr float kCloseWidth = 240;
}  // namespace

HOP_REGISTER_COMPONENT(Menu)

void Menu::Awake() {
    // These run flags are not members of Menu, so what the last game left in them would still
    // stand here.
    SoundSetting::Apply();
    gamescene::isGameOver = false;
    gamescene::isGameStart = false;
}

void Menu::SignIn(bool thenShowLeaderboard) {
    // ShowLeaderboard is static, so a sign-in that completes late needs no living Menu.
    SignInPlayer(thenShowLeaderboard ? &Menu::ShowLeaderboard : nullptr);
}

void Menu::Start() {
    CommonFunctions::showBannerAds();
    IGameServices& services = Services::gameServices();
    if (CommonFunctions::CheckInternetConnection() && services.IsAvailable() &&
        !services.localUser().authenticated())
        SignIn(false);
    // The local game services show the menu's card as their leaderboard view.
    Services::SetLeaderboardView([self = Ref<Menu>(this)](ViewClosed closed) {
        // The services hold this callback, not the Menu, so it goes through a Ref and does nothing
        // once the Menu is gone.
        if (Menu* m = self.get()) m->ShowScores(std::move(closed));
    });
    if (!PlayerPrefs::HasKey(keys::kWorld)) PlayerPrefs::SetInt(keys::kWorld, 0);
    // The stored world counts from 0 and the shown one from 1: a stored 2 shows as "3". With 0
    // stored there is no other world to change to.
    if (PlayerPrefs::GetInt(keys::kWorld) > 0)
        if (GameObject* b = btnChange.get()) b->SetActive(true);
    ShowWorld(PlayerPrefs::GetInt(keys::kWorld) + 1);
    if (UIText* t = txtBest.get())
        t->text = "BEST " + std::to_string(PlayerPrefs::GetInt(keys::kScore));
    if (ScreenButton* b = btnSound.get()) b->label = SoundSetting::Label();
    if (GameObject* cam = GameObject::Find("Main Camera")) camGUI = cam->GetComponent<Camera>();
    auTouch = SourceAt("Sound/touch");
    // Where the back key does not quit, the key hints leave it out.
    if (!Application::canQuit())
        if (GameObject* hint = GameObject::Find("KeysHint"))
            if (UIText* t = hint->GetComponent<UIText>()) {
                const std::string quit = "  Esc quit";
                if (auto at = t->text.find(quit); at != std::string::npos)
                    t->text.erase(at, quit.size());
            }
    // Back from a watched run: the card it was watched from.
    if (std::exchange(reopenScores_, false)) ShowScores();
}

void Menu::Update() {
    if (scoresShown()) {
        // UpdateWatch goes first because it may refill the rows; PlaceRows then fits the buttons
        // to the new lists within the same frame.
        UpdateWatch();
        PlaceRows();
        if (Input::GetKeyDown(KeyCode::Escape)) {
            CloseScores();
            backHeldFromCard_ = true;
            return;
        }
        // Standings fetched while the card is up replace what it shows.
        if (Services::board().online() && (scoresRefresh_ -= Time::unscaledDeltaTime()) <= 0)
            FillScores();
        return;
    }
    // Quitting tests whether the key is held, not newly pressed, so without this wait the press
    // that closed the card would quit on the next frame.
    if (backHeldFromCard_) {
        if (Input::GetKey(KeyCode::Escape)) return;
        backHeldFromCard_ = false;
    }
    // A back key that closes a facility card never reaches here: the card withholds it.
    if (Application::canQuit() && Input::GetKey(KeyCode::Escape)) Application::Quit();
}

bool Menu::scoresShown() const {
    // Without a card object this is false, and the back key then keeps its quitting role.
    const GameObject* p = popupScores.get();
    return p && p->activeSelf();
}

// The services must not keep a view that belongs to a destroyed menu.
void Menu::OnDestroy() { Services::SetLeaderboardView(nullptr); }

void Menu::ShowScores(ViewClosed closed) {
    // A view asked for again while it is up: the earlier request ends here.
    if (ViewClosed earlier = std::exchange(scoresClosed_, std::move(closed)))
        Services::Later([earlier = std::move(earlier)] { earlier(""); });
    // The card is filled before it is activated, so it does not come up with old text.
    FillScores();
    if (GameObject* g = allGUI.get()) g->SetActive(false);
    if (GameObject* p = popupScores.get()) p->SetActive(true);
}

void Menu::CloseScores() {
    // Closing twice is harmless: the second call finds the card hidden and leaves the panels
    // alone.
    if (!scoresShown()) return;
    // A run on its way to be watched is not watched.
    download_ = WatchDownload();
    toWatch_.reset();
    watchNote_.clear();
    if (GameObject* p = popupScores.get()) p->SetActive(false);
    if (GameObject* g = allGUI.get()) g->SetActive(true);
    // The completion is taken out of the member before it is queued, so one request is answered
    // once.
    if (ViewClosed done = std::exchange(scoresClosed_, nullptr))
        Services::Later([done = std::move(done)] { done(""); });
}

// Gathers everything first and writes the texts at the end. Called on opening, about once a second
// while the board is online, and whenever the watch note changes; each call restarts the refresh
// countdown.
void Menu::FillScores() {
    scoresRefresh_ = 1.0f;
    const IRunBoard& board = Services::board();
    const std::optional<BoardStanding> standing = board.online() ? board.Standing() : std::nullopt;
    std::vector<BoardRow> rows;
    std::string you, note;
    // These two lists stay parallel to the rows of the online table. For device scores they stay
    // empty, which is what keeps the row buttons and WATCH hidden.
    rowRuns_.clear();
    rowRanks_.clear();
    if (standing) {
        for (const auto& r : standing->top) {
            rows.push_back({r.rank, r.score, r.player});
            rowRuns_.push_back(r.run);
            rowRanks_.push_back(r.rank);
        }
        // Rank 12 with a best of 40 reads "YOU  #12   BEST 40"; a rank of 0 means the player has
        // no place yet.
        you = standing->ownRank > 0 ? "YOU  #" + std::to_string(standing->ownRank) + "   BEST " +
                                          std::to_string(standing->ownBest)
                                    : "YOU  not on the board yet";
        note = "the online board";
    } else {
        int64_t rank = 1;
        for (const auto& e : Services::DeviceRuns()) rows.push_back({rank++, e.score, e.player});
        you = "YOUR BEST  " + std::to_string(PlayerPrefs::GetInt(keys::kScore));
        note =
            board.online() ? "board unreachable: scores on this device" : "scores on this device";
    }
    // What the player should know of their own runs comes first (not ranked, refused), and
    // before that a run being fetched to watch, or why it could not be.
    if (std::string own = board.Note(); !own.empty()) note = std::move(own);
    // Assigned last, so it wins over both the board's own note and the source line.
    if (!watchNote_.empty()) note = watchNote_;
    // Run 1 is only a probe: what counts is whether the board gives out replay addresses at all.
    watchable_ = !rowRuns_.empty() && !board.RunReplayUrl(1).empty();
    // The pick is a position, not a run, so it stays on its row when the standings refresh and
    // goes back to the top when the list has become too short for it.
    if (picked_ >= rowRuns_.size()) picked_ = 0;
    if (UIText* t = txtScoresRows.get()) {
        t->text = rows.empty() ? "no scores yet" : BoardTable(rows, kBoardRows);
        t->alignment = rows.empty() ? TextAlignment::Center : TextAlignment::Left;
    }
    if (UIText* t = txtScoresYou.get()) t->text = you;
    if (UIText* t = txtScoresNote.get()) t->text = note;
}

void Menu::PlaceRows() {
    UIText* rows = txtScoresRows.get();
    // The table shows at most kBoardRows, so buttons beyond that have no line to lie over. A
    // missing text gives 0 and hides them all.
    const std::size_t n = rows ? std::min(rowRuns_.size(), kBoardRows) : 0;
    Rect box;
    if (n > 0) {
        rows->texture();  // laid out for the text it shows now
        box = rows->screenRect();
    }
    const Rect column = Screen::column();
    for (std::size_t i = 0; i < btnScoresRows.size(); ++i) {
        ScreenButton* b = btnScoresRows[i].get();
        if (!b) continue;
        // A row needs a run number above 0 to be watched. The height test guards the division by
        // column.height below.
        const bool shown = watchable_ && i < n && rowRuns_[i] > 0 && column.height > 0;
        if (b->gameObject()->activeSelf() != shown) b->gameObject()->SetActive(shown);
        if (!shown) continue;
        // Each row takes an equal band of the table's box, top first.
        const float rowHeight = box.height / static_cast<float>(n);
        // Screen y grows upwards, so the top row is measured from the box's upper edge. With a box
        // at y 100, 200 high, and 4 rows of 50, row 0 is centred at 275 and row 3 at 125.
        const float y = box.y + box.height - rowHeight * (static_cast<float>(i) + 0.5f);
        b->layout.viewportPosition = {0.5f, (y - column.y) / column.height};
        // The layout multiplies its size by its scale, so the pixel height is divided by it first.
        b->layout.size.y = rowHeight / b->layout.scale();
        b->color.a = i == picked_ ? kPickedAlpha : 0.0f;
    }
    ScreenButton* watch = btnScoresWatch.get();
    if (!watch) return;
    // n is never more than rowRuns_.size(), so testing picked_ against it also keeps the index in
    // range.
    const bool shown = watchable_ && picked_ < n && rowRuns_[picked_] > 0;
    if (watch->gameObject()->activeSelf() != shown) watch->gameObject()->SetActive(shown);
    if (ScreenButton* close = btnScoresClose.get()) {
        // CLOSE mirrors WATCH about the middle: WATCH at 0.7 puts it at 0.3, with the same width.
        close->layout.viewportPosition.x = shown ? 1.0f - watch->layout.viewportPosition.x : 0.5f;
        close->layout.size.x = shown ? watch->layout.size.x : kCloseWidth;
    }
    if (!shown) return;
    char label[32];
    std::snprintf(label, sizeof label, "WATCH #%lld", static_cast<long long>(rowRanks_[picked_]));
    if (watch->label != label) watch->label = label;
}

void Menu::WatchPicked() {
    // One run at a time: nothing new starts while a download is going or a fetched run waits for
    // the fade.
    if (download_.busy() || toWatch_ || picked_ >= rowRuns_.size()) return;
    const std::string url = Services::board().RunReplayUrl(rowRuns_[picked_]);
    if (url.empty()) return;
    download_.Start(url);
    watchNote_ = "fetching run #" + std::to_string(rowRanks_[picked_]) + " to watch";
    // Refilling at once puts the note on the card without waiting for the next refresh.
    FillScores();
}

void Menu::UpdateWatch() {
    // Two stages, told apart by toWatch_: while it is empty the download is polled, and once it is
    // filled each frame waits for the fade.
    if (!toWatch_) {
        if (download_.busy()) return;
        toWatch_ = download_.Take();
        if (!toWatch_) {
            // Take gives nothing both when no download was started and when one failed; only the
            // error text tells them apart.
            if (!download_.error().empty()) {
                watchNote_ = "cannot watch: " + download_.error().substr(0, 80);
                // A fresh download drops the error, so the failure is noted once and another pick
                // can start.
                download_ = WatchDownload();
                FillScores();
            }
            return;
        }
        watchNote_.clear();
        // Reached only in the frame the run arrives, so the fade is started once. With no fade
        // object the run begins straight away.
        if (FadeEffects* fade = FadeEffects::Instance()) fade->FadeTo(1, kWatchFadeSeconds);
    }
    // Once the screen is dark, the run plays; it comes back to this card.
    if (FadeEffects* fade = FadeEffects::Instance(); fade && fade->Alpha < 1) return;
    // The callback captures nothing, since this Menu goes with its scene before the run ends; the
    // static flag carries the request over.
    Watching::Begin(std::move(*toWatch_), [] {
        reopenScores_ = true;
        SceneManager::LoadScene("menu");
    });
    // An optional that was moved from still counts as filled, so without the reset the next Update
    // would begin the run again.
    toWatch_.reset();
    SceneManager::LoadScene("gamePlay");
}

int32_t Menu::ShownWorld() const {
    const UIText* t = txtWorldNo.get();
    int32_t n = 1;
    if (!t) return n;
    const char* b = t->text.data();
    const char* e = b + t->text.size();
    auto [p, ec] = std::from_chars(b, e, n);
    // The whole text must be a number: "12" gives 12, while "2x" and an empty text give 1.
    return ec == std::errc() && p == e ? n : 1;
}

void Menu::ShowWorld(int32_t n) {
    if (UIText* t = txtWorldNo.get()) t->text = std::to_string(n);
}

void Menu::processButtonsUp(const std::string& source) { Release(source, false); }

void Menu::processButtonsUp(ObserverTouch& source) {
    ObserverCollider* c = source.TouchCollider.get();
    if (!c) return;
    GameObject* go = c->gameObject();
    if (go->CompareTag("tagball")) {
        // The name is stored before the load, in a static that outlives this scene.
        selectedBall = go->name;
        SceneManager::LoadScene("gameplay");
    }
    Release(go->name, true);
}

void Menu::processButtonsDown(ObserverTouch&) {
    if (AudioSource* a = auTouch.get()) a->Play();
}

void Menu::Release(const std::string& name, bool fromTouch) {
    if (name == "btnPlay") {
        // The shown number goes back to counting from 0: "3" stores 2.
        PlayerPrefs::SetInt(keys::kWorld, ShownWorld() - 1);
        SceneManager::LoadScene("gamePlay");
    } else if (name == "btnChangeWorld") {
        const int32_t n = ShownWorld();
        const int32_t w = PlayerPrefs::GetInt(keys::kWorld);
        // Steps through the worlds up to the stored one and wraps: with 2 stored, the number goes
        // 1, 2, 3 and back to 1.
        if (n - 1 < w)
            ShowWorld(n + 1);
        else if (n == w + 1)
            ShowWorld(1);
    } else if (name == "btnResetGame") {
        if (GameObject* g = allGUI.get()) g->SetActive(false);
        if (GameObject* p = popupReset.get()) p->SetActive(true);
    } else if (name == "btnPopupResetOk") {
        // Stored world, change button and shown number are reset together, to the state Start sets
        // up when 0 is stored.
        PlayerPrefs::SetInt(keys::kWorld, 0);
        if (GameObject* b = btnChange.get()) b->SetActive(false);
        ShowWorld(1);
        if (GameObject* g = allGUI.get()) g->SetActive(true);
        if (GameObject* p = popupReset.get()) p->SetActive(false);
    } else if (name == "btnPopupResetCancel") {
        if (GameObject* g = allGUI.get()) g->SetActive(true);
        if (GameObject* p = popupReset.get()) p->SetActive(false);
    } else if (name == "btnSound") {
        SoundSetting::Set(!SoundSetting::on());
        if (ScreenButton* b = btnSound.get()) b->label = SoundSetting::Label();
    } else if (name == "btnRate") {
        Application::OpenURL(CommonFunctions::StoreUrl);
    } else if (name == "btnpravicy") {
        Application::OpenURL(CommonFunctions::PrivacyUrl);
    } else if (name == "btnMoreGames") {
        CommonFunctions::showTurnAds();
    } else if (name == "btnGamecenter" && !fromTouch) {
        // The card is the fallback when any of the three is missing. Otherwise a signed-in player
        // gets the services' view at once, and anyone else signs in first.
        if (Application::platform() != RuntimePlatform::Android ||
            !CommonFunctions::CheckInternetConnection() ||
            !Services::gameServices().IsAvailable()) {
            ShowScores();
        } else if (Services::gameServices().localUser().authenticated()) {
            ShowLeaderboard();
        } else {
            SignIn(true);
        }
    } else if (name == "btnScoresClose") {
        CloseScores();
    } else if (name == "btnScoresWatch") {
        WatchPicked();
    } else if (name.rfind("btnScoresRow", 0) == 0) {
        // btnScoresRow1 is the top row.
        std::size_t row = 0;
        // "btnScoresRow3" reads 3 and picks index 2. A bare prefix, trailing letters, 0 or a row
        // past the online list leave the pick as it was.
        const char* digits = name.data() + std::string_view("btnScoresRow").size();
        const auto [end, ec] = std::from_chars(digits, name.data() + name.size(), row);
        if (ec == std::errc() && end == name.data() + name.size() && row >= 1 &&
            row <= rowRuns_.size())
            picked_ = row - 1;
    }
}

void Menu::ShowLeaderboard() {
    Services::gameServices().ShowLeaderboardUI(
        ballScript::kLeaderboardGid, LeaderboardTimeScope::AllTime, [](const std::string& error) {
            Debug::Log("Leaderboard view dismissed.");
            Debug::Log("Error= " + error + ".");
        });
}

void Menu::Reflect(FieldVisitor& v) {
    // Only the scene references are visited; selectedBall and the private working state are not.
    Behaviour::Reflect(v);
    v("allColliders", allColliders);
    v("allGUI", allGUI);
    v("popupReset", popupReset);
    v("btnChange", btnChange);
    v("txtWorldNo", txtWorldNo);
    v("txtBest", txtBest);
    v("btnSound", btnSound);
    v("popupScores", popupScores);
    v("txtScoresRows", txtScoresRows);
    v("txtScoresYou", txtScoresYou);
    v("txtScoresNote", txtScoresNote);
    v("btnScoresRows", btnScoresRows);
    v("btnScoresWatch", btnScoresWatch);
    v("btnScoresClose", btnScoresClose);
}

}  // namespace hop

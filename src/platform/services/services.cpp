#include "hop/platform/services/services.h"

#include <cstdlib>
#include <vector>

#include "hop/platform/base/application.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/services/local_services.h"

namespace hop {
namespace {
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

// Installs the local facilities for each engine and delivers the queued completions at the start
// of every frame.
class ServicesSystem : public EngineSystem {
  public:
    ServicesSystem() { Services::InstallLocal(); }
    ~ServicesSystem() override {
        // An engine replaced by a newer one leaves the newer one's facilities alone.
        if (Engine::Current() != &engine()) return;
        Services::ClearPending();
        Services::Shutdown();
    }
    int order() const override { return kOrderServices; }
    void OnInput() override { Services::RunDue(); }
};
}  // namespace

std::string DesktopUserName() {
    const char* u = std::getenv("USER");
    // An unset or empty USER gives "player".
    return u && *u ? u : "player";
}

void Services::InstallLocal() {
    auto boards = std::make_shared<LocalLeaderboard>(Application::persistentDataPath());
    const std::string user = DesktopUserName();
    gameServices_ = std::make_shared<LocalGameServices>(boards, user);
    social_ = std::make_shared<LocalSocial>(boards, user);
    ads_ = std::make_shared<LocalAdNetwork>();
    videoAds_ = std::make_shared<LocalVideoAds>();
    board_ = std::make_shared<LocalRunBoard>();
    deviceBoards_ = boards;
}

void Services::RunEnded(int64_t score) {
    if (deviceBoards_) {
        std::string error;
        // A failed write is reported by the leaderboard (SaveStatus); the run still goes online.
        deviceBoards_->Submit(kDeviceRunsBoard, DesktopUserName(), score, error);
    }
    if (board_) board_->RunEnded(score);
}

const std::vector<LocalLeaderboard::Entry>& Services::DeviceRuns() {
    static const std::vector<LocalLeaderboard::Entry> none;
    return deviceBoards_ ? deviceBoards_->Entries(kDeviceRunsBoard) : none;
}

void Services::Shutdown() {
    gameServices_.reset();
    social_.reset();
    ads_.reset();
    videoAds_.reset();
    board_.reset();
    deviceBoards_.reset();
}

void Services::Later(std::function<void()> fn) {
    if (fn) Queue().push_back(std::move(fn));
}

void Services::RunDue() {
    if (Queue().empty()) return;
    std::vector<std::function<void()>> due;
    // The queue is emptied into `due` before anything runs, because a call may use Later again:
    // pushing onto the vector being walked could move its elements and break the loop.
    due.swap(Queue());
    for (auto& fn : due) fn();
}

std::size_t Services::pendingCount() { return Queue().size(); }
void Services::ClearPending() { Queue().clear(); }

HOP_REGISTER_SYSTEM(ServicesSystem)

}  // namespace hop

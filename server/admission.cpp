#include "server/admission.h"

#include <algorithm>
#include <cmath>

namespace hop::server {
namespace {}  // namespace

double CheckCost(int64_t frames) {
    return kCheckStartSeconds +
           static_cast<double>(std::max<int64_t>(0, frames)) * kCheckSecondsPerFrame;
}

int Admission::Take(const std::string& bucket, double cost, double capacity, double rate) {
    ForgetFullOnes();
    // More than a full bucket can never be paid: the wait names a full refill.
    const int wait =
        static_cast<int>(std::clamp(std::ceil(std::min(cost, capacity) / rate), 1.0, 86400.0));
    if (cost > capacity) return wait;
    return store_.TakeBudget(bucket, cost, capacity, rate, NowMs()) ? 0 : wait;
}

int Admission::TakeChecks(const std::string& prefix, double cost) {
    return Take("c " + prefix, cost, s_.checkSeconds, s_.refill);
}

void Admission::SettleChecks(const std::string& prefix, double taken, double actual) {
    if (actual != taken) store_.ChargeBudget("c " + prefix, actual - taken);
}

int Admission::TakeTokens(const std::string& prefix, int count) {
    return Take("t " + prefix, count, s_.tokens, s_.tokenRefill);
}

// Once a minute the buckets full again are dropped: the table holds the prefixes of the last
// few minutes, however many addresses call.
void Admission::ForgetFullOnes() {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        if (now - lastForget_ < std::chrono::minutes(1)) return;
        lastForget_ = now;
    }
    // Each kind of bucket by its own capacity and refill; a bucket of the other kind is never
    // fuller than its capacity, so it is left unless it is full by this rule too.
    store_.ForgetFullBudgets(std::max(s_.checkSeconds, s_.tokens),
                             std::min(s_.refill, s_.tokenRefill), NowMs());
}

}  // namespace hop::server

#pragma once
// Admission by cost: each address prefix (an IPv4 /24, an IPv6 /56: address_prefix.h) has a
// budget of checking, a token bucket in the database so that every server of the board draws
// on the same one. A run is charged what its check costs, estimated from its frames before the
// check (kCheckStartSeconds + frames x kCheckSecondsPerFrame, in seconds of a checker's CPU)
// and settled by the frames the check replayed; a request the bucket cannot pay is refused
// with the time to wait. So one prefix takes at most `checkSeconds` at once and `refill` of a
// core after that, whatever it sends. Run tokens come from a bucket of their own per prefix,
// which bounds how many seeds one network can look at.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "server/store.h"

namespace hop::server {

inline constexpr double kCheckStartSeconds = 0.02;
inline constexpr double kCheckSecondsPerFrame = 10e-6;

struct BudgetSettings {
    double checkSeconds = 30;           // the most checking one prefix may have at once
    double refill = 0.05;               // check-seconds it gets back a second (5 % of a core)
    double tokens = 200;                // run tokens one prefix may take at once
    double tokenRefill = 200.0 / 3600;  // tokens it gets back a second (200 an hour)
};

// The estimated checker CPU of a run of `frames` frames.
double CheckCost(int64_t frames);

class Admission {
  public:
    Admission(Store& store, BudgetSettings settings) : store_(store), s_(settings) {}
    // Takes `cost` from the prefix's checking budget: 0 when taken, else the seconds to wait
    // before it could be. Throws StoreUnavailable.
    int TakeChecks(const std::string& prefix, double cost);
    // The check cost `actual` where `taken` was charged: the difference is charged (or given
    // back).
    void SettleChecks(const std::string& prefix, double taken, double actual);
    // Takes `count` run tokens from the prefix's token budget: 0 or the seconds to wait.
    int TakeTokens(const std::string& prefix, int count);
    const BudgetSettings& settings() const { return s_; }

  private:
    int Take(const std::string& bucket, double cost, double capacity, double rate);
    void ForgetFullOnes();

    Store& store_;
    BudgetSettings s_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point lastForget_{};
};

}  // namespace hop::server

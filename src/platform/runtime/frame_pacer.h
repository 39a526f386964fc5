#pragma once
/// \class hop::FramePacer
/// FramePacer: how long the desktop loop sleeps after a frame so that frames come at a steady rate
/// when presenting does not wait for the display (SDL's software renderer, vsync refused by the
/// driver, a compositor that returns at once), instead of spinning a core at hundreds of frames a
/// second. A frame whose work and present took less than 90 % of the period (the time from its
/// start to the end of its present) is stretched to the period, counted from the frame's start;
/// a frame that a waiting present already made about a period long is left alone, so a working
/// vsync is never fought with. Pure arithmetic on seconds: the loop measures, the pacer decides.
namespace hop {

class FramePacer {
  public:
    static constexpr double kDefaultRate = 60.0;  ///< frames a second when the display says nothing

    /// `rate` frames a second; a rate of 0 or less (or an absurd one) takes kDefaultRate.
    explicit FramePacer(double rate = kDefaultRate) { SetRate(rate); }
    /// Paces to `rate` frames a second (as the constructor does).
    void SetRate(double rate) {
        period_ = 1.0 / (rate >= 1.0 && rate <= 1000.0 ? rate : kDefaultRate);
    }
    /// Seconds per frame.
    double period() const { return period_; }

    /// Seconds to sleep after a frame that started at `start` and whose present returned at `end`
    /// (any clock, in seconds); 0 when none.
    double SleepAfter(double start, double end) const {
        const double spent = end - start;
        if (spent < 0 || spent >= 0.9 * period_) return 0;
        return period_ - spent;
    }

  private:
    double period_ = 1.0 / kDefaultRate;
};

}  // namespace hop

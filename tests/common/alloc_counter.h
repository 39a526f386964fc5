#pragma once
// Counts heap allocations made through operator new on this thread while a scope is open.
//
//     AllocCounter count;
//     engine.Frame();
//     EXPECT_EQ(count.allocations(), 0u);
#include <cstddef>

namespace hop::test {

class AllocCounter {
  public:
    AllocCounter();
    ~AllocCounter();
    AllocCounter(const AllocCounter&) = delete;
    AllocCounter& operator=(const AllocCounter&) = delete;
    std::size_t allocations() const;

  private:
    std::size_t start_;
    bool wasCounting_;
};

}  // namespace hop::test

// Event subscription semantics and delegate equality.
#include "hop/platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hop::test {
namespace {

// Subscribes delegates to an event and reads the resulting call order from a log of strings. Each
// Listener writes its id and the raised value to a log it does not own, so the log must outlive
// it. The first test covers duplicates, removal and equality; the second changes the subscriber
// list from inside a raise.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    void On(int v) { log->push_back(id + std::to_string(v)); }
    void Other(int v) { log->push_back(id + "other" + std::to_string(v)); }
};

std::vector<std::string> gFree;
void FreeHandler(int v) { gFree.push_back("free" + std::to_string(v)); }

TEST(EventTest, OrderDuplicatesAndRemovalOfLatestEqual) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> ev;
    ev.Raise(0);  // no subscribers: nothing happens
    ev += Delegate<int>(&a, &Listener::On);
    ev += Delegate<int>(&b, &Listener::On);
    ev += Delegate<int>(&a, &Listener::On);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    log.clear();
    // This delegate is built afresh, so it matches by object and method; a, b, a becomes a, b.
    ev -= Delegate<int>(&a, &Listener::On);  // removes the last "a"
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

    // The object is subscribed but with another method, so nothing matches and the result is
    // false.
    EXPECT_FALSE(ev.Unsubscribe(Delegate<int>(&a, &Listener::Other)));
    EXPECT_FALSE(Delegate<int>(&a, &Listener::On) == Delegate<int>(&b, &Listener::On));
    EXPECT_FALSE(Delegate<int>(&a, &Listener::On) == Delegate<int>(&a, &Listener::Other));
    EXPECT_TRUE(Delegate<int>(&FreeHandler) == Delegate<int>(&FreeHandler));
}

TEST(EventTest, ChangesDuringRaiseTakeEffectNextRaise) {
    std::vector<std::string> log;
    Event<int> ev;
    Listener late{&log, "late"};
    auto adder = Delegate<int>::FromCallable([&](int v) {
        log.push_back("adder" + std::to_string(v));
        ev += Delegate<int>(&late, &Listener::On);
    });
    Listener victim{&log, "victim"};
    auto remover =
        Delegate<int>::FromCallable([&](int) { ev -= Delegate<int>(&victim, &Listener::On); });
    ev += adder;
    ev += remover;
    ev += Delegate<int>(&victim, &Listener::On);
    // The first raise still calls the victim that remover has just unsubscribed, and does not call
    // the listener that adder has just added.
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder1", "victim1"}));
    log.clear();
    // Without this, the second raise would add the late listener again. Remover stays subscribed
    // and finds no victim left to remove.
    ev -= adder;
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late2"}));
    EXPECT_TRUE(adder == adder);
    EXPECT_FALSE(adder == remover);
}

}  // namespace
}  // namespace hop::test

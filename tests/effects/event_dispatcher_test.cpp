/*
 * Checks which listeners an EventDispatcher calls, in what order and with which arguments, also
 * when a listener changes, re-enters, destroys or fails the dispatch that is calling it. Recorder
 * supplies three attached listeners that log their names and then run an optional hook, so a test
 * can act on the dispatcher at a chosen point of a dispatch. Other tests attach lambdas or a free
 * function to look at argument passing, conversion errors and allocations. Results are compared as
 * whole call lists, which catches a skipped or repeated listener as well as a wrong order.
 */
#include "hop/effects/event_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/alloc_counter.h"

namespace hop::test {
namespace {

// Three named listeners that record their calls and may act on the dispatcher while called.
struct Recorder {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Empty hooks are skipped. A hook runs after its call is logged, so the entry is there even if
    // the hook throws or dispatches again.
    std::function<void()> onA, onB, onC;

    void A() {
        calls.push_back("A");
        if (onA) onA();
    }
    void B() {
        calls.push_back("B");
        if (onB) onB();
    }
    void C() {
        calls.push_back("C");
        if (onC) onC();
    }
    // Each call builds a new Listener for the same object and method, which is enough to find or
    // remove the attached one.
    Listener a() { return Listener(this, &Recorder::A); }
    Listener b() { return Listener(this, &Recorder::B); }
    Listener c() { return Listener(this, &Recorder::C); }

    Recorder() {
        // The expected lists rely on this order. The listeners are bound to this object's address,
        // so a Recorder must stay in place.
        d.AttachListener(a());
        d.AttachListener(b());
        d.AttachListener(c());
    }
};

TEST(EventDispatcherTest, RemovalDuringDispatchCallsEachRemainingListenerOnce) {
    struct Case {
        const char* name;
        char remover;
        char removed;
        std::vector<std::string> calls;
        // The two lists differ only where the removed listener had already been called, as in
        // "self", "earlier" and "last removes itself". In "later", A removes C before its turn, so
        // C is missing from both.
        std::vector<std::string> afterwards;  // calls of the next dispatch
    };
    const Case cases[] = {
        {"self", 'A', 'A', {"A", "B", "C"}, {"B", "C"}},
        {"later", 'A', 'C', {"A", "B"}, {"A", "B"}},
        {"earlier", 'B', 'A', {"A", "B", "C"}, {"B", "C"}},
        {"last removes itself", 'C', 'C', {"A", "B", "C"}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        Listener removed = c.removed == 'A' ? r.a() : c.removed == 'B' ? r.b() : r.c();
        // Holds r and removed by reference; both outlive the dispatches below.
        auto remove = [&] { r.d.RemoveListener(removed); };
        (c.remover == 'A' ? r.onA : c.remover == 'B' ? r.onB : r.onC) = remove;
        r.d.Dispatch();
        EXPECT_EQ(r.calls, c.calls);
        EXPECT_FALSE(r.d.HasListener(removed));
        r.calls.clear();
        // In "later" and "earlier" the remover runs again here and removes a listener that is
        // already gone, which must change nothing.
        r.d.Dispatch();
        EXPECT_EQ(r.calls, c.afterwards);
    }
}

TEST(EventDispatcherTest, ListenerAttachedDuringDispatchRunsFromTheNextDispatch) {
    Recorder r;
    // C has to be absent at first, so that A's hook really adds a listener.
    r.d.RemoveListener(r.c());
    r.onA = [&] { r.d.AttachListener(r.c()); };
    r.d.Dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B"}));
    r.calls.clear();
    r.onA = nullptr;
    r.d.Dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B", "C"}));

    // Attached and detached again within one dispatch: the listeners already there all run.
    Listener late = Listener::FromCallable([&r] { r.calls.push_back("late"); });
    // The removal happens while A is running, with B and C still to come. It must not cut the
    // dispatch short by taking off an entry the dispatch was never going to reach.
    r.onA = [&] {
        r.d.AttachListener(late);
        r.d.RemoveListener(late);
    };
    r.calls.clear();
    r.d.Dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(r.d.HasListener(late));
}

// Identity is the pair of object and method: r.a() and other.a() are two listeners, while two
// r.a() values are one. The count in ToString makes a duplicate visible.
TEST(EventDispatcherTest, SameOperationOnSameObjectIsOneListener) {
    Recorder r, other;
    EventDispatcher d;
    EXPECT_EQ(d.ToString(), "[EventsDispatcher] 0");
    d.Dispatch();  // empty: nothing happens

    d.AttachListener(r.a());
    d = d + r.a();  // the same dispatcher comes back; the duplicate is not added
    EXPECT_EQ(d.ToString(), "[EventsDispatcher] 1");
    EXPECT_TRUE(d.HasListener(Listener(&r, &Recorder::A)));
    EXPECT_FALSE(d.HasListener(r.b()));
    EXPECT_FALSE(d.HasListener(other.a()));

    // Goes from 1 to 3 listeners; taking away r.a() below leaves other's A and r's B, which the
    // dispatch then calls.
    d = d + other.a() + r.b();
    EXPECT_EQ(d.ToString(), "[EventsDispatcher] 3");
    d = d - r.c();  // not attached: nothing changes
    d = d - r.a();
    EXPECT_EQ(d.ToString(), "[EventsDispatcher] 2");
    d.Dispatch();
    EXPECT_TRUE(r.calls == std::vector<std::string>{"B"});
    EXPECT_TRUE(other.calls == std::vector<std::string>{"A"});

    // A lambda listener equals only its own copies.
    int hits = 0;
    Listener l = Listener::FromCallable([&hits] { ++hits; });
    Listener twin = Listener::FromCallable([&hits] { ++hits; });
    // Adds two to the two already there: l counts once although it is added twice, and twin is
    // separate despite its identical body. One dispatch therefore gives two hits.
    d = d + l + l + twin;
    EXPECT_EQ(d.ToString(), "[EventsDispatcher] 4");
    d.Dispatch();
    EXPECT_EQ(hits, 2);
}

// With 2, 3.0f and "x" this appends "5x". The last parameter is a pointer, so the result reaches
// the caller's string through the argument list.
void Add(int a, float b, const std::string& c, std::string* out) {
    *out += std::to_string(a + static_cast<int>(b)) + c;
}

TEST(EventDispatcherTest, ArgumentsReachListenersOfAnySignature) {
    EventDispatcher d;
    std::string out;
    d.AttachListener(&Add);
    // Each std::any holds the exact type it was given. Without std::string(...) the third would
    // hold a const char*.
    const std::vector<std::any> args{2, 3.0f, std::string("x"), &out};
    d.Dispatch(args);
    EXPECT_EQ(out, "5x");

    EventDispatcher one;
    const int* seen = nullptr;
    std::any raw;
    int value = 7;
    one.AttachListener(Listener::FromCallable([&](const int* p) { seen = p; }));
    one.AttachListener(Listener::FromCallable([&](std::any a) { raw = a; }));
    // The cast matters for raw: any_cast needs the exact type, and plain &value would be an int*.
    one.Dispatch(static_cast<const int*>(&value));
    EXPECT_EQ(seen, &value);
    EXPECT_EQ(std::any_cast<const int*>(raw), &value);
    one.Dispatch(nullptr);  // a null argument fits a pointer parameter
    EXPECT_EQ(seen, nullptr);
}

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
// Shares a base with Derived but is not one of its bases, so a Derived* must be refused.
struct Sibling : Base {};

// A listener takes what C++ converts implicitly from the argument: pointer to const, base pointer.
TEST(EventDispatcherTest, PointerArgumentsConvertAsInCpp) {
    Derived object;
    const void* seen = nullptr;
    // Turns each outcome into text: "taken" if the listener got the object's address, the error
    // message if the argument was refused, and "wrong pointer" otherwise. Clearing seen keeps an
    // earlier case's address from passing for this one.
    const auto call = [&](Listener l) -> std::string {
        EventDispatcher d;
        d.AttachListener(l);
        seen = nullptr;
        try {
            d.Dispatch(&object);
        } catch (const ListenerArgumentError& e) {
            return e.what();
        }
        return seen == &object ? "taken" : "wrong pointer";
    };
    const std::vector<std::pair<Listener, const char*>> cases = {
        {Listener::FromCallable([&](const Derived* p) { seen = p; }), "taken"},
        {Listener::FromCallable([&](Base* p) { seen = p; }), "taken"},
        {Listener::FromCallable([&](const Base* p) { seen = p; }), "taken"},
        {Listener::FromCallable([&](const void* p) { seen = p; }), "taken"},
        {Listener::FromCallable([&](Sibling* p) { seen = p; }),
         "listener argument 0 expects hop::test::(anonymous namespace)::Sibling*, given "
         "hop::test::(anonymous namespace)::Derived*"},
        {Listener::FromCallable([&](const int* p) { seen = p; }),
         "listener argument 0 expects int const*, given "
         "hop::test::(anonymous namespace)::Derived*"},
    };
    for (const auto& [listener, expected] : cases) EXPECT_EQ(call(listener), expected);
}

// A listener may dispatch the same dispatcher again, remove others meanwhile, or destroy it.
TEST(EventDispatcherTest, ListenerMayDispatchAgainOrDestroyTheDispatcher) {
    struct Case {
        const char* name;
        bool removeAInside;  // B removes A during the inner dispatch
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"nested", false, {"A", "A", "B", "C", "B", "C"}},
                          Case{"nested with removal", true, {"A", "A", "B", "C", "B", "C"}}}) {
        SCOPED_TRACE(c.name);
        Recorder r;
        bool again = true;
        // The exchange lets only the first call of A dispatch again; otherwise A would recurse
        // without end. The inner run logs A, B, C between the outer A and the outer B and C.
        r.onA = [&] {
            if (std::exchange(again, false)) r.d.Dispatch();
        };
        // A is removed in the inner dispatch while the outer one has passed A but not yet reached
        // B. The outer B and C must still run, so the expected calls equal those without removal.
        if (c.removeAInside) r.onB = [&] { r.d.RemoveListener(r.a()); };
        r.d.Dispatch();
        EXPECT_EQ(r.calls, c.calls);
    }

    // The one-argument form: the outer dispatch's later listeners keep its argument.
    EventDispatcher d;
    std::vector<int> seen;
    d.AttachListener(Listener::FromCallable([&](int v) {
        seen.push_back(v);
        if (v == 1) d.Dispatch(2);
    }));
    d.AttachListener(Listener::FromCallable([&](int v) { seen.push_back(10 * v); }));
    d.Dispatch(1);
    // The first listener logs 1 and dispatches 2, which logs 2 and 20. The outer dispatch then
    // goes on with its own argument, 1, and logs 10.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));

    // Destroyed by its first listener, from inside a nested dispatch too.
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "destroyed inside a nested dispatch" : "destroyed");
        auto owned = std::make_unique<EventDispatcher>();
        // The log and the depth live outside the dispatcher, so they can still be read after it is
        // gone.
        std::vector<std::string> calls;
        int depth = 0;
        owned->AttachListener(Listener::FromCallable([&] {
            calls.push_back("first");
            // When nested, the first call dispatches again and the second, at depth 1, destroys
            // the dispatcher. Both the inner and the outer dispatch must then stop, so "second" is
            // never logged.
            if (nested && depth++ == 0)
                owned->Dispatch();
            else
                owned.reset();
        }));
        owned->AttachListener(Listener::FromCallable([&] { calls.push_back("second"); }));
        owned->Dispatch();
        EXPECT_EQ(owned, nullptr);
        EXPECT_EQ(calls, nested ? (std::vector<std::string>{"first", "first"})
                                : (std::vector<std::string>{"first"}));
    }
}

TEST(EventDispatcherTest, MismatchingListenerEndsTheDispatchAndReachesTheCaller) {
    struct Case {
        const char* name;
        std::vector<std::any> args;
        const char* message;
    };
    const Case cases[] = {
        {"too few", {}, "listener takes 1 argument(s), 0 given"},
        {"too many", {1, 2}, "listener takes 1 argument(s), 2 given"},
        {"wrong type",
         {std::string("s")},
         "listener argument 0 expects int, given std::__cxx11::basic_string"},
        {"float for int", {1.0f}, "listener argument 0 expects int, given float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventDispatcher d;
        std::vector<std::string> calls;
        // Takes one argument of any type, so it gets past the wrong-type rows but not the
        // wrong-count rows.
        d.AttachListener(Listener::FromCallable([&](std::any) { calls.push_back("first"); }));
        d.AttachListener(Listener::FromCallable([&](int) { calls.push_back("int"); }));
        d.AttachListener(Listener::FromCallable([&](std::any) { calls.push_back("last"); }));
        try {
            d.Dispatch(c.args);
            // Reached only if Dispatch did not throw; it records a failure without ending the
            // loop.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            // Caught as std::invalid_argument and then checked for the derived type, so callers
            // can rely on either.
            EXPECT_TRUE(dynamic_cast<const ListenerArgumentError*>(&e));
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // With one argument the first listener runs before the int listener refuses it. With none
        // or two the first listener already refuses, so nothing is logged. "last" is not reached
        // in either case.
        EXPECT_EQ(calls, (c.args.size() == 1 ? std::vector<std::string>{"first"}
                                             : std::vector<std::string>{}));
    }
}

TEST(EventDispatcherTest, ErrorInsideListenerPropagatesAndLeavesDispatcherUsable) {
    Recorder r;
    r.onB = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(r.d.Dispatch(), std::runtime_error);
    // B is logged before its hook throws, and C is not called.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B"}));
    // After the failed dispatch a removal is an ordinary one.
    r.onB = nullptr;
    r.d.RemoveListener(r.a());
    r.calls.clear();
    // A second dispatch would show leftovers of the aborted one, such as A still being called or B
    // being skipped.
    r.d.Dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"B", "C"}));
}

TEST(EventDispatcherTest, DispatchAllocatesNothing) {
    EventDispatcher d;
    int sum = 0;
    d.AttachListener(Listener::FromCallable([&](int v) { sum += v; }));
    d.AttachListener(Listener::FromCallable([&](std::any) {}));
    // Runs once before counting starts, so anything set up by a first dispatch is left out of the
    // count. It also adds the 1 in the final sum of 3.
    d.Dispatch(1);
    AllocCounter count;
    d.Dispatch(2);
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_EQ(sum, 3);
}

}  // namespace
}  // namespace hop::test

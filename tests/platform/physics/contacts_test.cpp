/*
 * Checks which collision and trigger callbacks the physics step sends, to whom and how often. The
 * tests build small scenes from a ball with a rigidbody and boxes without one, run frames, and
 * compare the text logs that recording behaviours kept on either side of the contact. Other
 * behaviours destroy objects or colliders from inside a callback, so the step has to go on while
 * its own contacts disappear. Contacts are found and reported while a frame runs, so a change made
 * between frames shows in the logs only after the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/collision.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop::test {
namespace {

// Records every physics callback as "<kind> <other object's name>".
class Recorder : public Behaviour {
  public:
    std::vector<std::string> log;
    // A copy, so that it can be read after the callback has returned. Its pointers still refer to
    // live objects and are good only while those exist.
    Collision last;
    Vector3 lastRelativeVelocity;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("collision " + c.gameObject->name);
        last = c;
        lastRelativeVelocity = c.relativeVelocity;
    }
    void OnTriggerEnter(Collider& other) override {
        log.push_back("enter " + other.gameObject()->name);
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back("exit " + other.gameObject()->name);
    }
};

using Log = std::vector<std::string>;

// Fixes gravity at 25 downwards for these tests, because the expected impact speed is worked out
// from it, and supplies the two shapes the scenes are made of.
class PhysicsContactsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::SetGravity({0, -25, 0});
    }
    // A moving circle of radius 0.3 under gravity, unless the test turns that off. Rotation is
    // frozen, so contacts change where it goes but never spin it.
    GameObject* Ball(Vector3 at, Vector3 velocity = {}) {
        GameObject* go = Make("Ball");
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        rb->SetVelocity(velocity);
        go->AddComponent<CircleCollider>()->radius = 0.3f;
        return go;
    }
    // A box without a rigidbody: it stays static unless the test adds one or puts it under a
    // parent that has one. The position is set after parenting and is a world position.
    GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger,
                    Transform* parent = nullptr) {
        GameObject* go = Make(name, parent);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
};

TEST_F(PhysicsContactsTest, BallPassingThroughATriggerGetsOneEnterAndOneExit) {
    // The circle touches the gate while its centre is within 0.25 + 0.3 = 0.55 of x = 0. Starting
    // at -3 and moving right, it goes in at -0.55 and out at 0.55.
    GameObject* ball = Ball({-3, 0, 0}, {10, 0, 0});
    // Without gravity the ball keeps its height and crosses the gate in a straight line.
    ball->GetComponent<Rigidbody>()->useGravity = false;
    auto* ballLog = ball->AddComponent<Recorder>();
    GameObject* gate = Box("scorecollider", {0, 0, 0}, {0.5f, 4, 1}, true);
    auto* gateLog = gate->AddComponent<Recorder>();
    engine->RunFrames(60);
    EXPECT_EQ(ballLog->log, (Log{"enter scorecollider", "exit scorecollider"}));
    EXPECT_EQ(gateLog->log, (Log{"enter Ball", "exit Ball"}));
}

TEST_F(PhysicsContactsTest, HittingASolidBoxGivesOneCollisionEnter) {
    // The ground's top is at 0.5 and the radius is 0.3, so the ball falls 2 - 0.5 - 0.3 = 1.2
    // before it lands.
    GameObject* ball = Ball({0, 2, 0});
    auto* ballLog = ball->AddComponent<Recorder>();
    GameObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 1}, false);
    ground->tag = "taggameover";
    auto* groundLog = ground->AddComponent<Recorder>();
    engine->RunFrames(120);  // lands and comes to rest: still one enter
    EXPECT_EQ(ballLog->log, (Log{"collision Ground"}));
    EXPECT_EQ(groundLog->log, (Log{"collision Ball"}));
    const Collision& c = ballLog->last;
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(c.transform, ground->transform());
    // The collision describes the other side, and the ground has no rigidbody. The ground's own
    // record, checked further down, does name the ball's.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_TRUE(c.gameObject->CompareTag("taggameover"));
    // Impact speed from 1.2 units of fall under 25: about sqrt(2 * 25 * 1.2) = 7.7, upward
    // relative to the ball.
    EXPECT_NEAR(ballLog->lastRelativeVelocity.y, 7.7f, 0.5f);
    // Each side gets the other's velocity minus its own, so the same hit has opposite signs in the
    // two logs.
    EXPECT_NEAR(groundLog->lastRelativeVelocity.y, -7.7f, 0.5f);
    ASSERT_GE(c.contactCount, 1);
    // The normal the ball receives points up, out of the ground and towards the ball.
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(groundLog->last.rigidbody, ball->GetComponent<Rigidbody>());
    // Bouncing off and landing again is a new contact.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    // Leaving at 8 under a gravity of 25, the ball rises 64 / 50 = 1.28 and is back after 2 * 8 /
    // 25 = 0.64 seconds, so it clearly leaves the ground before the second hit.
    engine->RunFrames(90);
    EXPECT_EQ(ballLog->log, (Log{"collision Ground", "collision Ground"}));
}

TEST_F(PhysicsContactsTest, CallbacksReachEveryEnabledBehaviourAndTheRigidbodyObject) {
    GameObject* ball = Ball({0, 0, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    // With its own circle gone, the ball has no shape but the child's, so whatever its behaviours
    // hear must have come through the rigidbody.
    DestroyImmediate(ball->GetComponent<CircleCollider>());
    GameObject* child = Make("BallShape", ball->transform());
    child->AddComponent<CircleCollider>()->radius = 0.3f;  // the collider rides its parent's body
    auto* first = ball->AddComponent<Recorder>();
    auto* second = ball->AddComponent<Recorder>();
    auto* off = ball->AddComponent<Recorder>();
    off->SetEnabled(false);
    auto* onChild = child->AddComponent<Recorder>();
    Box("Zone", {0, 0, 0}, {2, 2, 1}, true);
    // The shapes overlap from the start, so the first step already reports the enter.
    engine->Frame();
    EXPECT_EQ(first->log, (Log{"enter Zone"}));
    EXPECT_EQ(second->log, (Log{"enter Zone"}));
    EXPECT_EQ(onChild->log, (Log{"enter Zone"}));
    EXPECT_TRUE(off->log.empty());
}

TEST_F(PhysicsContactsTest, ContactsNeedARigidbodyOnOneSide) {
    // Two static colliders overlapping never report; a kinematic body's trigger does.
    GameObject* a = Box("A", {0, 0, 0}, {2, 2, 1}, true);
    auto* aLog = a->AddComponent<Recorder>();
    Box("B", {0.5f, 0, 0}, {2, 2, 1}, false);
    engine->RunFrames(3);
    EXPECT_TRUE(aLog->log.empty());

    GameObject* destroyer = Box("Destroyer", {10, 0, 0}, {1, 4, 1}, true);
    // A kinematic body is moved by its transform, not by forces, yet it counts as the rigidbody a
    // contact needs.
    destroyer->AddComponent<Rigidbody>()->isKinematic = true;
    auto* dLog = destroyer->AddComponent<Recorder>();
    Box("Obstacle", {13, 0, 0}, {1, 1, 1}, false);
    engine->RunFrames(3);
    // Nothing yet: the trigger ends at x = 10.5 and the obstacle starts at 12.5.
    EXPECT_TRUE(dLog->log.empty());
    // The two overlap while their centres are less than 1 apart, so from x = 12 to x = 14. Steps
    // of 0.1 get there after about 20 frames, leave after about 40 and stop at 16, well clear.
    for (int i = 0; i < 60; ++i) {
        destroyer->transform()->Translate(0.1f, 0, 0);  // travels with the view
        engine->Frame();
    }
    EXPECT_EQ(dLog->log, (Log{"enter Obstacle", "exit Obstacle"}));
}

// Destroys the other object, at once or at the end of the frame, from inside a callback.
class Destroyer : public Behaviour {
  public:
    // Chooses between DestroyImmediate, which removes the object before the callback returns, and
    // Destroy, which leaves it in place until the end of the frame.
    bool immediate = false;
    int enters = 0;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // A hit on a child collider takes the parent with it, so one callback brings down a whole
        // obstacle with its other colliders.
        GameObject* victim = other.transform()->parent() ? other.transform()->parent()->gameObject()
                                                         : other.gameObject();
        if (immediate)
            DestroyImmediate(victim);
        else
            Destroy(victim);
    }
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        if (immediate)
            DestroyImmediate(c.gameObject);
        else
            Destroy(c.gameObject);
    }
};

// Lets a zone destroy whatever enters it, first at the end of the frame and then at once, while
// further enters from the same step are still waiting to be sent.
TEST_F(PhysicsContactsTest, DestroyingObjectsInsideCallbacksIsSafe) {
    for (bool immediate : {false, true}) {
        GameObject* zone = Box("Zone", {0, 0, 0}, {6, 6, 1}, true);
        auto* d = zone->AddComponent<Destroyer>();
        d->immediate = immediate;
        // Several bodies entering in the same step, one of them an obstacle with child colliders.
        std::vector<Ref<GameObject>> balls;
        for (int i = 0; i < 4; ++i) {
            // The balls start at x = -1, -0.5, 0 and 0.5, well inside the 6 by 6 zone, so they
            // enter in the same step.
            GameObject* b = Ball({i * 0.5f - 1, 0, 0});
            b->AddComponent<Recorder>();
            // The reference turns false once its object is destroyed, so it can be asked later,
            // when a plain pointer could not.
            balls.emplace_back(b);
        }
        GameObject* obstacle = Make("Obstacle");
        // One rigidbody on the parent carries both child boxes, the solid one and the trigger.
        obstacle->AddComponent<Rigidbody>()->useGravity = false;
        Box("Low", {0, -1, 0}, {1, 1, 1}, false, obstacle->transform());
        Box("scorecollider", {0, 0, 0}, {0.2f, 1, 1}, true, obstacle->transform());
        Ref<GameObject> obstacleRef(obstacle);
        engine->Frame();
        engine->Frame();
        for (auto& b : balls) EXPECT_FALSE(b) << immediate;
        EXPECT_FALSE(obstacleRef) << immediate;
        // Four balls give four enters. Destroying at once, the first obstacle collider removes its
        // sibling before that is reported, which makes 4 + 1 = 5. Deferred, both are still there
        // and it is 4 + 2 = 6.
        EXPECT_EQ(d->enters, immediate ? 5 : 6)
            << immediate;  // deferred: both obstacle colliders enter
        engine->RunFrames(3);
        // The zone is removed here so that it is not still around when the second pass builds its
        // own.
        DestroyImmediate(zone);
    }
}

TEST_F(PhysicsContactsTest, SolidHitDestroyingItselfAndTheOtherIsSafe) {
    GameObject* ball = Ball({0, 1, 0}, {0, -10, 0});
    ball->AddComponent<Destroyer>()->immediate = true;
    GameObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 1}, false);
    ground->AddComponent<Destroyer>()->immediate = true;
    // Taken before the frames run, because one of the two behaviours will be gone afterwards and a
    // plain pointer to it could not be read.
    Ref<Destroyer> first(ball->GetComponent<Destroyer>()),
        second(ground->GetComponent<Destroyer>());
    Ref<GameObject> b(ball), g(ground);
    engine->RunFrames(30);
    // The first callback removed the other side, which then heard nothing.
    EXPECT_TRUE(!b != !g);
    // A destroyed behaviour counts as 0, so the sum is the survivor's count: it was called once,
    // and the side it destroyed was not called at all.
    EXPECT_EQ((first ? first->enters : 0) + (second ? second->enters : 0), 1);
}

// Destroys a collider of the contact, its own or the other's, at once from inside the callback.
class ColliderDestroyer : public Behaviour {
  public:
    // True destroys the collider on this behaviour's own object, false the one it was told about.
    bool own = true;
    int calls = 0;
    void OnCollisionEnter(const Collision& c) override { Hit(*c.collider); }
    void OnTriggerEnter(Collider& other) override { Hit(other); }

  private:
    // Counts before destroying, so the call is on record whichever collider goes.
    void Hit(Collider& other) {
        ++calls;
        DestroyImmediate(own ? static_cast<Component*>(GetComponent<Collider>()) : &other);
    }
};

TEST_F(PhysicsContactsTest, DestroyingAColliderOfTheContactInsideItsCallbackIsSafe) {
    // Goes through the eight combinations of solid or trigger box, own or other collider, and
    // behaviour on the ball or on the box.
    for (bool trigger : {false, true})
        for (bool own : {true, false})
            for (bool onBall : {true, false}) {
                GameObject* ball = Ball({0, 1, 0}, {0, -10, 0});
                GameObject* box = Box("Box", {0, 0, 0}, {10, 1, 1}, trigger);
                auto* d = (onBall ? ball : box)->AddComponent<ColliderDestroyer>();
                d->own = own;
                engine->RunFrames(20);
                EXPECT_EQ(d->calls, 1) << trigger << own << onBall;
                // Each missing collider adds 1, so exactly one of the two must be gone, while both
                // objects remain.
                EXPECT_EQ(!ball->GetComponent<Collider>() + !box->GetComponent<Collider>(), 1);
                DestroyImmediate(ball);
                DestroyImmediate(box);
            }
}

// Starts each case with a ball resting inside a trigger, takes the trigger away in one of five
// ways, and expects the ball to hear one exit for its one enter.
TEST_F(PhysicsContactsTest, ADeactivatedOrDestroyedColliderSendsItsExits) {
    struct Case {
        const char* what;
        void (*end)(GameObject* gate);
    };
    const Case cases[] = {
        {"deactivate", [](GameObject* g) { g->SetActive(false); }},
        {"disable", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"destroy", [](GameObject* g) { Destroy(g); }},
        {"destroy now", [](GameObject* g) { DestroyImmediate(g); }},
        {"destroy collider",
         [](GameObject* g) { DestroyImmediate(g->GetComponent<BoxCollider>()); }},
    };
    for (const Case& c : cases) {
        GameObject* ball = Ball({0, 0, 0});
        ball->GetComponent<Rigidbody>()->useGravity = false;
        auto* ballLog = ball->AddComponent<Recorder>();
        GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 1}, true);
        auto* gateLog = gate->AddComponent<Recorder>();
        engine->Frame();
        // The enter has to be there first; without it a missing exit would say nothing about the
        // way the gate was removed.
        ASSERT_EQ(ballLog->log, (Log{"enter Gate"})) << c.what;
        c.end(gate);
        engine->RunFrames(2);
        EXPECT_EQ(ballLog->log, (Log{"enter Gate", "exit Gate"})) << c.what;
        // The gate's log is read in this case alone. After either case that destroys the gate, the
        // pointer refers to a behaviour that no longer exists.
        if (std::string(c.what) == "destroy collider") {  // its object stays active: it hears too
            EXPECT_EQ(gateLog->log, (Log{"enter Ball", "exit Ball"}));
        }
        DestroyImmediate(ball);
        // The gate outlives three of the five cases. It is looked up by name because the pointer
        // is stale in the other two, and a leftover gate would overlap the next ball.
        if (GameObject* left = scene->Find("Gate", true)) DestroyImmediate(left);
    }
}

TEST_F(PhysicsContactsTest, ReactivatedTriggerEntersAgain) {
    GameObject* ball = Ball({0, 0, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    auto* log = ball->AddComponent<Recorder>();
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 1}, true);
    engine->Frame();
    // A frame follows each switch, since a gate turned off and on again between two steps would
    // give the physics nothing to report.
    gate->SetActive(false);
    engine->Frame();
    gate->SetActive(true);
    engine->Frame();
    EXPECT_EQ(log->log, (Log{"enter Gate", "exit Gate", "enter Gate"}));
}

TEST_F(PhysicsContactsTest, ChangingAColliderInPlaceKeepsItsOverlap) {
    GameObject* ball = Ball({0, 0, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    auto* log = ball->AddComponent<Recorder>();
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 1}, true);
    engine->Frame();
    // With the scale of 1.5 on the next line the gate reaches 1.5 * 1.5 = 2.25 to each side of x =
    // 0. The ball stays inside throughout, so the new shape must not send an exit and a second
    // enter.
    gate->GetComponent<BoxCollider>()->size = {3, 3, 1};  // rebuilt, still overlapping
    gate->transform()->SetLocalScale({1.5f, 1, 1});
    engine->RunFrames(2);
    EXPECT_EQ(log->log, (Log{"enter Gate"}));
    // The offset is scaled too: the centre moves to 5 * 1.5 = 7.5 and the left edge to 7.5 - 2.25
    // = 5.25, far from a ball that ends at 0.3.
    gate->GetComponent<BoxCollider>()->center = {5, 0, 0};  // rebuilt away from the ball
    engine->Frame();
    EXPECT_EQ(log->log, (Log{"enter Gate", "exit Gate"}));
}

TEST_F(PhysicsContactsTest, UnloadingTheSceneSendsNoCallbacks) {
    GameObject* ball = Ball({0, 0, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    // Static because the behaviours go away with their scene, and because a local struct cannot
    // use the test's ordinary local variables.
    static int exits;
    // A static keeps its value when the test is repeated in one process, so it is set back by
    // hand.
    exits = 0;
    struct Counter : Behaviour {
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    ball->AddComponent<Counter>();
    // Both sides of the overlap count, so an exit sent to either one during the unload would show.
    Box("Gate", {0, 0, 0}, {2, 2, 1}, true)->AddComponent<Counter>();
    engine->Frame();
    // Making the next scene unloads this one while the ball and the gate still overlap.
    engine->CreateScene("next");
    engine->Frame();
    EXPECT_EQ(exits, 0);
}

TEST_F(PhysicsContactsTest, StepsWithContactsAllocateNothing) {
    // The ground's top is at -0.5 and six gates stand at x = 0, 2, 4, 6, 8 and 10, so a ball
    // hopping to the right meets solid and trigger contacts in turn.
    Box("Ground", {0, -1, 0}, {40, 1, 1}, false);
    for (int i = 0; i < 6; ++i) Box("scorecollider", {i * 2.0f, 0, 0}, {0.3f, 6, 1}, true);
    GameObject* ball = Ball({-1, 0, 0});
    struct Counter : Behaviour {
        int calls = 0;
        void OnTriggerEnter(Collider&) override { ++calls; }
        void OnTriggerExit(Collider&) override { ++calls; }
        void OnCollisionEnter(const Collision&) override { ++calls; }
    };
    auto* counter = ball->AddComponent<Counter>();
    auto* rb = ball->GetComponent<Rigidbody>();
    // These frames run before counting starts, so storage that grows on first use does not count
    // against the steps measured below.
    engine->RunFrames(30);
    AllocCounter count;
    for (int i = 0; i < 120; ++i) {
        // A new push on frames 0, 15, 30 and so on, eight in total, keeps the ball hopping so that
        // contacts go on beginning and ending.
        if (i % 15 == 0) rb->SetVelocity({5, 8, 0});
        engine->Frame();
    }
    EXPECT_EQ(count.allocations(), 0u);
    // Shows that callbacks really were sent; steps without contacts would prove little about
    // allocation. The count includes the frames run before measuring.
    EXPECT_GT(counter->calls, 4);
}

}  // namespace
}  // namespace hop::test

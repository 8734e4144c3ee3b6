/*
 * Drives the engine's object core from code: transforms and parenting, lookups, messages, delayed
 * calls, the clock, random numbers, layers and tags. The engine is reached through static calls,
 * so its state is shared by the whole process, and the fixture resets it on both sides of a test.
 * Time moves when a test runs frames itself, which lets it count how many delayed calls are due.
 * Refused operations are checked through a LogCapture created before the call whose message it
 * should catch.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace vl;

namespace {

class CoreTest : public ::testing::Test {
protected:
    // The reset before a test also covers state left by code outside this fixture; the one after
    // keeps this test's objects from reaching the next suite.
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// Uses an absolute tolerance per component, because composed rotations leave float residue where
// the exact result is 0.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CoreTest, TransformHierarchyComposesPoses) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->set_position({1, 2, 3});
    parent->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->set_localScale({2, 2, 2});
    auto* child = GameObject::Create("child", parent->transform());
    child->transform()->set_localPosition({0, 0, 1});
    // Yaw 90 turns local forward into world right; scale 2 doubles the offset.
    ExpectNear(child->transform()->position(), {3, 2, 3});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    // The inverse undoes the steps in reverse: (3,2,3) minus the position is (2,0,0), turning back
    // 90 degrees gives (0,0,2), and dividing by the scale gives (0,0,1).
    ExpectNear(parent->transform()->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    // A direction is rotated but not scaled, so its length stays 1; the vector on the next line is
    // scaled too and comes out with length 2.
    ExpectNear(parent->transform()->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->transform()->TransformVector({0, 0, 1}), {2, 0, 0});

    // Moving the parent moves the child.
    parent->transform()->set_position({0, 0, 0});
    ExpectNear(child->transform()->position(), {2, 0, 0});
}

TEST_F(CoreTest, SetParentKeepsWorldPoseOrLocalPose) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->set_position({10, 0, 0});
    auto* a = GameObject::Create("a");
    a->transform()->set_position({1, 1, 1});
    // With true the world position is kept and the local one is recomputed: 1 - 10 = -9 on x.
    a->transform()->SetParent(parent->transform(), true);
    ExpectNear(a->transform()->position(), {1, 1, 1});
    ExpectNear(a->transform()->localPosition(), {-9, 1, 1});

    auto* b = GameObject::Create("b");
    b->transform()->set_position({1, 1, 1});
    // With false the local pose is kept, so the child jumps in the world: 10 + 1 = 11 on x.
    b->transform()->SetParent(parent->transform(), false);
    ExpectNear(b->transform()->position(), {11, 1, 1});
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(parent->transform()->Find("b"), b->transform());

    LogCapture log;
    // b is already a child of parent, so this would close a loop. It must be refused with an error
    // and leave parent at the root.
    parent->transform()->SetParent(b->transform());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own ancestor"));
    EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST_F(CoreTest, EulerAnglesStayInRange) {
    auto* go = GameObject::Create("a");
    // Negative angles are read back as their equivalents from 0 up to 360: -30 becomes 330 and -90
    // becomes 270.
    go->transform()->set_eulerAngles({-30, -90, 0});
    Vector3 e = go->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 270, 1e-3);
    go->transform()->LookAt(Vector3{0, 0, -5});
    ExpectNear(go->transform()->forward(), {0, 0, -1});
}

TEST_F(CoreTest, FindsByNamePathTagAndType) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    leaf->set_tag("Player");
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("/Root/Mid"), mid);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    // Deactivating mid also hides leaf, which is still active itself. Name lookup skips both, and
    // the type searches below find one transform without inactive objects and three with them.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_EQ(FindObjectOfType<Transform>(false), root->transform());
    EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform());
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(false).size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
}

// Binds message names to member functions in its constructor, so SendMessage and Invoke can reach
// them by string as soon as the component exists.
class Receiver : public Component {
public:
    Receiver() {
        RegisterReceiver("OnJump", &Receiver::OnJump);
        RegisterReceiver("OnMove", &Receiver::OnMove);
        RegisterReceiver("Tick", &Receiver::Tick);
    }
    void OnJump() { ++jumps; }
    void OnMove(Vector2 v) { move = v; }
    void Tick() { ++ticks; }
    int jumps = 0;
    int ticks = 0;
    Vector2 move;
};

TEST_F(CoreTest, SendMessageReachesReceiversByName) {
    auto* go = GameObject::Create("player");
    auto* r = go->AddComponent<Receiver>();
    go->SendMessage("OnJump");
    go->SendMessage("OnMove", Vector2(0.5f, -1.f));
    EXPECT_EQ(r->jumps, 1);
    EXPECT_FLOAT_EQ(r->move.y, -1.f);
    LogCapture log;
    // A payload of the wrong type is reported in the log as an exception and does not escape to
    // the caller.
    go->SendMessage("OnMove", std::string("wrong"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "SendMessage"));
    // The final true demands a receiver, which turns an unheard message into an error.
    go->SendMessage("Nobody", {}, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nobody"));
}

// Nine frames of 0.05 reach 0.45, short of the 0.5 delay; two more reach 0.55, so Tick runs once
// and OnJump has run at 0.1, 0.2, 0.3, 0.4 and 0.5.
TEST_F(CoreTest, InvokeRunsAfterScaledDelayAndCancels) {
    auto* r = GameObject::Create("a")->AddComponent<Receiver>();
    r->Invoke("Tick", 0.5f);
    r->InvokeRepeating("OnJump", 0.1f, 0.1f);
    Engine::RunSeconds(0.45f, 0.05f);
    EXPECT_EQ(r->ticks, 0);
    Engine::RunSeconds(0.1f, 0.05f);
    EXPECT_EQ(r->ticks, 1);
    EXPECT_EQ(r->jumps, 5);
    r->CancelInvoke("OnJump");
    Engine::RunSeconds(1.f, 0.05f);
    EXPECT_EQ(r->jumps, 5);
    // At scale 0 the ten frames add no scaled time, so even a 0.01 delay stays pending until the
    // first frame after the scale is restored.
    Time::set_timeScale(0.f);
    r->Invoke("Tick", 0.01f);
    Engine::RunFrames(10, 0.05f);
    EXPECT_EQ(r->ticks, 1);
    Time::set_timeScale(1.f);
    Engine::Frame(0.05f);
    EXPECT_EQ(r->ticks, 2);
}

TEST_F(CoreTest, ClockAdvancesWithUnscaledTimeAndCanBeSet) {
    Clock::Set(DateTime::FromYmd(2026, 12, 31, 23, 59, 59));
    Time::set_timeScale(0.f);
    // Sixty frames of 1/60 add one second although the time scale is 0, which carries 23:59:59
    // over into the new year.
    Engine::RunFrames(60, 1.f / 60.f);
    Time::set_timeScale(1.f);
    DateTime now = Clock::UtcNow();
    EXPECT_EQ(now.Year(), 2027);
    EXPECT_EQ(now.Month(), 1);
    EXPECT_EQ(now.Day(), 1);
    EXPECT_EQ(now.Hour(), 0);
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(Clock::UtcNow().Day(), 2);
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks, 621355968000000000LL);
    EXPECT_EQ(DateTime::FromYmd(1970, 1, 1).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime::FromYmd(2026, 12, 26).DayOfWeek(), 6);
}

TEST_F(CoreTest, RandomIsRepeatableAndInRange) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0.f, 1.f));
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0.f, 1.f), a[static_cast<std::size_t>(i)]);
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        // The integer range leaves out its upper bound, so 2 is the largest value and has to turn
        // up at least once. The float range may return either bound.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMax |= v == 2;
        float f = Random::Range(-2.f, 2.f);
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMax);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.f, 1e-4);
    EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.f);
}

TEST_F(CoreTest, LayersAndTags) {
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(8, "TrapTrigger");
    // Layer 0 is Default, so the mask is 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "TrapTrigger"}).value, 1u | (1u << 8));
    LayerMask::ResetNames();
    LogCapture log;
    auto* go = GameObject::Create("a");
    // Layers run from 0 to 31, so 40 is refused and the object stays on layer 0.
    go->set_layer(40);
    EXPECT_EQ(go->layer(), 0);
    go->set_tag("NotATag");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NotATag"));
}

}  // namespace

/*
 * Records the order in which the engine calls component hooks and compares it with the expected
 * one. Probes append a line to one shared journal as their hooks run; a test builds objects, steps
 * the engine by whole frames and then reads the journal or counters kept on the components. Waking
 * happens inside the call that activates an object unless a batch holds it back, Start waits for a
 * frame, and Destroy takes effect at a frame's end. Where a test clears the journal or steps a
 * frame therefore decides which lines it sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

// Global, so that the probes and the case lambdas, which capture nothing, write to the same list.
std::vector<std::string> journal;

// Writes every hook it receives to the journal as "<label>.<hook>".
class Probe : public Component {
public:
    std::string label;  // empty: the object's name
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The probe's hooks all pass through here, which lets a derived probe act on any of them by
    // overriding this one method. With an empty label it reads the owner's name, so the owner must
    // still be reachable in OnDestroy.
    virtual void Note(const char* hook) {
        journal.push_back((label.empty() ? gameObject()->name() : label) + "." + hook);
    }
};

class FixedProbe : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Overrides nothing: must never appear in any frame list.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        journal.clear();
    }
    void TearDown() override { Engine::Reset(); }
    static void Frame() { Engine::Frame(1.f / 60.f); }
};

using Steps = std::vector<std::string>;

// act is a plain function pointer, so a case can hold a lambda only if it captures nothing. It
// runs on a freshly reset engine, and expected is compared with the whole journal it leaves, not
// with a part of it.
struct LifecycleCase {
    const char* name;
    void (*act)();
    Steps expected;
};
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name << ":";
    for (const std::string& step : c.expected) *os << " " << step;
}

class LifecycleOrder : public LifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, RunsHooksInOrder) {
    GetParam().act();
    EXPECT_EQ(journal, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(LifecycleCase{"active object wakes inside AddComponent",
                                    [] { GameObject::Create("a")->AddComponent<Probe>(); },
                                    {"a.Awake", "a.OnEnable"}},
                      LifecycleCase{"inactive object waits for its first activation",
                                    [] {
                                        auto* go = GameObject::Create("a");
                                        // Deactivated before the probe is added, so AddComponent
                                        // finds no active object to wake. The "--" line then shows
                                        // that both hooks came from SetActive(true).
                                        go->SetActive(false);
                                        go->AddComponent<Probe>();
                                        journal.push_back("--");
                                        go->SetActive(true);
                                    },
                                    {"--", "a.Awake", "a.OnEnable"}},
                      LifecycleCase{"start before the first update, once",
                                    [] {
                                        GameObject::Create("a")->AddComponent<Probe>();
                                        journal.clear();
                                        Engine::Frame(0.01f);
                                        Engine::Frame(0.01f);
                                    },
                                    {"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
                      LifecycleCase{"disabled component gets Awake but no OnEnable or Start",
                                    [] {
                                        auto* go = GameObject::Create("a");
                                        go->SetActive(false);
                                        auto* p = go->AddComponent<Probe>();
                                        // Activation wakes even a disabled component, but holds
                                        // back OnEnable and Start. Once it is enabled, OnEnable,
                                        // Start and the updates follow in that order.
                                        p->set_enabled(false);
                                        go->SetActive(true);
                                        Engine::Frame(0.01f);
                                        journal.push_back("--");
                                        p->set_enabled(true);
                                        Engine::Frame(0.01f);
                                    },
                                    {"a.Awake", "--", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
                      LifecycleCase{"destroy at end of frame, children first",
                                    [] {
                                        auto* parent = GameObject::Create("p");
                                        auto* child = GameObject::Create("c", parent->transform());
                                        parent->AddComponent<Probe>();
                                        child->AddComponent<Probe>();
                                        Engine::Frame(0.01f);
                                        journal.clear();
                                        // Only marks the parent: "asked" comes first and both
                                        // objects still get a full Update and LateUpdate. At the
                                        // end of the frame the child gets OnDisable and OnDestroy
                                        // before the parent gets its own OnDisable.
                                        Objects::Destroy(parent);
                                        journal.push_back("asked");
                                        Engine::Frame(0.01f);
                                    },
                                    {"asked", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                                     "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}},
                      LifecycleCase{"deactivating a parent disables its children",
                                    [] {
                                        auto* parent = GameObject::Create("p");
                                        auto* child = GameObject::Create("c", parent->transform());
                                        child->AddComponent<Probe>();
                                        journal.clear();
                                        // Only the child has a probe, so both lines come from the
                                        // parent's state passing down. Coming back gives OnEnable
                                        // without a second Awake.
                                        parent->SetActive(false);
                                        parent->SetActive(true);
                                    },
                                    {"c.OnDisable", "c.OnEnable"}},
                      LifecycleCase{"a wake batch wakes the hierarchy in creation order",
                                    [] {
                                        {
                                            // Holds back waking until it goes out of scope at the
                                            // inner brace; without it the Awake lines would come
                                            // before "built".
                                            Engine::WakeBatch batch;
                                            auto* parent = GameObject::Create("p");
                                            parent->AddComponent<Probe>();
                                            auto* child = GameObject::Create("c", parent->transform());
                                            child->AddComponent<Probe>();
                                            journal.push_back("built");
                                        }
                                    },
                                    {"built", "p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}},
                      LifecycleCase{"destroy immediate runs at once",
                                    [] {
                                        auto* go = GameObject::Create("a");
                                        go->AddComponent<Probe>();
                                        // No frame is run: the teardown hooks have finished by the
                                        // time this returns.
                                        Objects::DestroyImmediate(go);
                                    },
                                    {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}}),
    vl::test::CaseName{});

// Destroys a sibling from inside its own Update: the sibling still finishes this frame (it is destroyed at
// the end of the frame), and no one runs after being destroyed.
class Killer : public Component {
public:
    // A handle rather than a raw pointer: it goes empty once the victim is destroyed, so later
    // updates skip the Destroy.
    Ref<GameObject> victim;
    void Update() override {
        if (victim) Objects::Destroy(victim.get());
    }
};

TEST_F(LifecycleTest, DestroyInTheMiddleOfAnUpdateTakesEffectAtFrameEnd) {
    auto* killer = GameObject::Create("a")->AddComponent<Killer>();
    Ref<GameObject> b = GameObject::Create("b");
    b->AddComponent<Probe>();
    Frame();
    journal.clear();
    // Set after a plain frame, so b's Start is already out of the way. b still gets both updates
    // in the frame that destroys it.
    killer->victim = b;
    Frame();
    EXPECT_FALSE(b);
    EXPECT_EQ(journal, (Steps{"b.Update", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    // A further frame must add nothing to the four lines, or b would be running after its
    // destruction.
    Frame();
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(LifecycleTest, HandlesGoEmptyAfterDestroyAndNeverDangle) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> handle(go);
    Ref<Probe> probe(go->AddComponent<Probe>());
    Ref<Transform> t(go->transform());
    ASSERT_TRUE(handle && probe && t);
    Objects::Destroy(go);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_TRUE(handle->IsDestroying());
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(t);
    EXPECT_EQ(probe.get(), nullptr);
    Ref<Probe> copy = probe;
    EXPECT_FALSE(copy);
}

class Thrower : public Component {
public:
    // Counted before the throw, so it tells how often the hook was entered, not how often it
    // finished.
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(LifecycleTest, AnExceptionInOneHookDoesNotStopTheOthers) {
    LogCapture log;
    auto* t = GameObject::Create("thrower")->AddComponent<Thrower>();
    auto* c = GameObject::Create("counter")->AddComponent<Counter>();
    Frame();
    Frame();
    // Two entries in two frames: a component that has thrown is called again in the next frame and
    // not switched off.
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(c->updates, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Update of thrower: boom"));
}

// A probe of the fixed step too, that throws from the one hook it is armed with, after noting it.
class Witness final : public Probe {
public:
    // Empty by default, which equals no hook name, so an unarmed witness does not throw.
    const char* armed = "";
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Note(const char* hook) override {
        // Noted first, so the journal holds the line of the throwing call too; the test relies on
        // that to see that the hook was reached.
        Probe::Note(hook);
        if (std::string(hook) == armed) throw std::runtime_error(std::string("bomb in ") + hook);
    }
};

class ThrowingHook : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};

// Arms one of two components on the same object, with a third on another object, and runs all
// three through their whole life. Whichever hook the parameter names, the throw must cost neither
// the neighbours' hooks nor the bomb's own later ones.
TEST_P(ThrowingHook, OnlyTheThrowingCallIsCutShort) {
    LogCapture log;
    const std::string hook = GetParam();
    auto* a = GameObject::Create("a");
    a->SetActive(false);  // labels and the bomb are set before Awake
    auto* bomb = a->AddComponent<Witness>();
    bomb->label = "bomb";
    bomb->armed = GetParam();
    a->AddComponent<Witness>()->label = "beside";
    auto* b = GameObject::Create("b");
    b->SetActive(false);
    b->AddComponent<Witness>()->label = "elsewhere";
    a->SetActive(true);
    b->SetActive(true);
    Engine::Frame(0.05f);  // holds two fixed steps
    // Asked between frames, so both objects go through the next frame and are torn down at its
    // end, which brings OnDisable and OnDestroy.
    Objects::Destroy(a);
    Objects::Destroy(b);
    Engine::Frame(0.05f);
    auto seen = [&](const std::string& line) { return std::count(journal.begin(), journal.end(), line) > 0; };
    for (const char* who : {"bomb", "beside", "elsewhere"}) {
        for (const char* h :
             {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"})
            EXPECT_TRUE(seen(std::string(who) + "." + h)) << who << "." << h << " with a throw in " << hook;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bomb in " + hook)) << hook;
}
INSTANTIATE_TEST_SUITE_P(Hooks, ThrowingHook,
                         ::testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                           "LateUpdate", "OnDisable", "OnDestroy"),
                         vl::test::CaseName{});

TEST_F(LifecycleTest, HooksThatAreNotOverriddenAreNotListed) {
    auto* q = GameObject::Create("q")->AddComponent<Quiet>();
    EXPECT_EQ(q->hook_mask(), 0u);
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    // Probe overrides Awake, Start and others as well, yet the mask holds just the two hooks that
    // run per frame.
    EXPECT_EQ(p->hook_mask(), hooks::kUpdate | hooks::kLateUpdate);
    EXPECT_EQ(GameObject::Create("f")->AddComponent<FixedProbe>()->hook_mask(), hooks::kFixedUpdate);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* p = GameObject::Create("a")->AddComponent<FixedProbe>();
    Frame();  // 1/60 s: no 0.02 s step is due yet, but Start has run
    EXPECT_EQ(p->steps, 0);
    Engine::Frame(0.05f);  // scaled time 0.0667: steps at 0.02, 0.04 and 0.06
    EXPECT_EQ(p->steps, 3);
    Engine::Frame(1.f);  // a long frame counts as maximumDeltaTime (1/3 s): time 0.4
    // 17 new steps, at 0.08 to 0.40, join the earlier 3. Without the cap the 1 s frame would add
    // about 50.
    EXPECT_EQ(p->steps, 20);
    // Frozen scaled time makes no further fixed step due, while the unscaled delta still shows the
    // full 0.1 s.
    Time::set_timeScale(0.f);
    Engine::Frame(0.1f);
    EXPECT_EQ(p->steps, 20);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::set_timeScale(1.f);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneUnload) {
    Scene* first = &Engine::ActiveScene();
    auto* keep = GameObject::Create("keep");
    Objects::DontDestroyOnLoad(keep);
    Ref<GameObject> gone(GameObject::Create("gone"));
    Scene* second = Engine::CreateScene("Second", 1);
    Engine::SetActiveScene(second);
    Engine::UnloadScene(first);
    // Empty straight after the unload, with no frame run in between, unlike after Destroy.
    EXPECT_FALSE(gone);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_TRUE(keep->scene()->isPersistent());
}

}  // namespace

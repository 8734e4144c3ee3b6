/*
 * Builds the world that the animation tests share and steps it. The fixture resets the engine,
 * puts the time scale back to 1 and creates one object with an Animator. A test then describes a
 * controller with a builder, hands it to Use, and advances with Frames or Seconds before it reads
 * the state through Current. MakeClip and CurveClip supply clips that need no files.
 */
#pragma once
// A world with one animated character, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace animtest {

using namespace vl;

constexpr float kDt = 1.f / 60.f;

inline std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop = false) {
    auto c = std::make_shared<AnimationClip>(std::move(name), length);
    c->loop = loop;
    return c;
}

// A clip whose float curve `curve` is `value` throughout.
inline std::shared_ptr<AnimationClip> CurveClip(std::string name, const std::string& curve, float value,
                                                float length = 1.f, bool loop = true) {
    auto c = MakeClip(std::move(name), length, loop);
    c->SetCurve(curve, AnimationCurve({Keyframe(0.f, value)}));
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Time::set_timeScale(1.f);
        go = GameObject::Create("Hero");
        animator = go->AddComponent<Animator>();
    }
    void TearDown() override { Engine::Reset(); }

    // A controller that does not build is reported with the builder's error. The ASSERT returns
    // from Use alone, so the calling test goes on with the controller the animator had before.
    void Use(const AnimatorControllerBuilder& b) {
        std::string error;
        auto c = b.Build(&error);
        ASSERT_TRUE(c) << error;
        animator->set_runtimeAnimatorController(c);
    }
    static void Frames(int n) { Engine::RunFrames(n, kDt); }
    static void Seconds(float s) { Engine::RunSeconds(s, kDt); }

    AnimatorStateInfo Current(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer); }

    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

}  // namespace animtest

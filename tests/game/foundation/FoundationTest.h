#pragma once
// Shared fixture: a clean engine world per test, frames of a fixed step, and a scene switch done the way
// a single-mode scene load does it (the new scene becomes active, every object of the old one goes).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace foundation_test {

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override { vl::Engine::Reset(); }
    void TearDown() override { vl::Engine::Reset(); }

    static void Frame() { vl::Engine::Frame(1.f / 60.f); }

    // Unloads the active scene after making `name` the active one; persistent objects stay.
    static vl::Scene* SwitchScene(const std::string& name, int buildIndex = -1) {
        vl::Scene* old = &vl::Engine::ActiveScene();
        vl::Scene* next = vl::Engine::CreateScene(name, buildIndex);
        vl::Engine::SetActiveScene(next);
        if (old != next && !old->isPersistent()) vl::Engine::UnloadScene(old);
        return next;
    }
};

}  // namespace foundation_test

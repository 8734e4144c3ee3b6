/*
 * Base fixture for the async tests: it resets the engine and the time scale before and after each
 * test, and frames pass only when a test calls Step.
 */
#pragma once
// A clean engine per test, stepped with a fixed dt.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vl::testing {

class AsyncTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        Logger::SetStderrLevel(LogLevel::None);
        Engine::Reset();
        Time::set_timeScale(1.f);
    }
    void TearDown() override {
        Engine::Reset();
        // Set back because tests freeze or speed up time.
        Time::set_timeScale(1.f);
        Logger::SetStderrLevel(LogLevel::Info);
    }
    static void Step(int frames = 1, float dt = kDt) { Engine::RunFrames(frames, dt); }

    LogCapture log;
};

}  // namespace vl::testing

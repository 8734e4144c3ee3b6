#pragma once
// Shared fixture: a clean engine world per test with the bundled assets and the bundled SDK scenario and
// server values, frames of a fixed step, and the two persistent services started the way the boot loader
// starts them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/sdk/Sdk.h"
#include "game/services/analytics/AnalyticsService.h"
#include "game/services/tracking/MMPService.h"

namespace services_test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        vl::Resources::ClearCache();
        std::string error;
        ASSERT_TRUE(vl::LoadSdkDefaults(VAULTLINE_ASSETS_DIR, error)) << error;
    }
    void TearDown() override {
        vl::CloseEventLog();
        vl::Engine::Reset();
        vl::Resources::ClearCache();
    }

    static void Frame() { vl::Engine::Frame(1.f / 60.f); }
    static void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) Frame();
    }

    static MainGame::Services::Analytics::AnalyticsService* StartAnalytics() {
        return vl::GameObject::Create("AnalyticsService")
            ->AddComponent<MainGame::Services::Analytics::AnalyticsService>();
    }
    static MainGame::Services::MMP::MMPService* StartMMP() {
        return vl::GameObject::Create("MMPService")->AddComponent<MainGame::Services::MMP::MMPService>();
    }
};

}  // namespace services_test

// The view ads, the start-up app-open ad and the resume ad as the runner plays them: the bundled assets
// booted, a returning player (not the first open, three scene starts, a game played); the boot screen
// starts the ad SDK and asks for the start-up app-open ad, the lobby (with its game manager and resume
// manager) loads the ad formats; the MREC shown at 12 s, the app in the background from 20 to 22 s, the
// win screen's interstitial at 27 s; 30 s at 1/60 s.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/services/ads/OpenAdsManager.h"
#include "game/services/ads/ResumeManager.h"
#include "tests/game/services/EventFile.h"
#include "tests/support/CaseName.h"

namespace {

using MainGame::Controllers::GameManager;
using MainGame::Services::AdsService::ResumeManager;
using MainGame::Services::AdsService::Manager::OpenAdsManager;
using MainGame::Services::AdsService::Manager::PositionADS;
using MainGame::Services::Interfaces::IAdService;

struct FlowCase {
    const char* name;
    const char* scenario;  // in tests/game/services/data; "" for the bundled one alone
    const char* expected;
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class ViewAndResumeScenario : public ::testing::TestWithParam<FlowCase> {
protected:
    void TearDown() override {
        vl::CloseEventLog();
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Resources::ClearCache();
        std::filesystem::remove(events_);
    }

    const std::string events_ =
        (std::filesystem::temp_directory_path() / ("vl-viewresume-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
};

TEST_P(ViewAndResumeScenario, SendsTheExpectedAnalyticsAndAttributionLines) {
    const std::string data = VAULTLINE_SERVICES_TEST_DATA;
    vl::Engine::Reset();
    vl::PlayerPrefs::OpenTemporary();
    vl::PlayerPrefs::SetInt("is_first_open", 0);
    vl::PlayerPrefs::SetInt("user_first_open_level", 3);
    vl::PlayerPrefs::SetInt("played_game", 1);
    std::string error;
    ASSERT_TRUE(vl::LoadSdkDefaults(VAULTLINE_ASSETS_DIR, error)) << error;
    if (*GetParam().scenario) {
        ASSERT_TRUE(vl::LoadSdkScenario(data + "/" + GetParam().scenario, error)) << error;
    }
    ASSERT_TRUE(vl::OpenEventLog(events_, error)) << error;
    ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "", error)) << error;
    ASSERT_TRUE(IAdService::instance) << "the boot scene starts the ad service";

    struct Step {
        float at;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {12.f,
         [] {
             ASSERT_TRUE(GameManager::Instance) << "the lobby's game manager";
             GameManager::Instance->ShowMrec(true, PositionADS::CenterLeft);
         }},
        {20.f, [] { vl::InputSimulator::SetPaused(true); }},
        {22.f, [] { vl::InputSimulator::SetPaused(false); }},
        {27.f, [] { IAdService::instance->ShowInter("GameWin", nullptr); }},
    };
    std::size_t next = 0;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        while (next < steps.size() && vl::Time::time() + 1e-4f >= steps[next].at) steps[next++].run();
        vl::Engine::Frame(1.f / 60.f);
    }
    vl::CloseEventLog();

    const std::vector<std::string> kinds = {"analytics", "attribution"};
    const std::vector<std::string> got = services_test::ReadNormalised(events_, kinds);
    const std::vector<std::string> want =
        services_test::ReadNormalised(data + "/" + GetParam().expected, kinds);
    EXPECT_EQ(got, want) << "got:\n" << ::testing::PrintToString(got);
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewAndResumeScenario,
                         ::testing::Values(FlowCase{"bundled", "", "viewresume_bundled.expected.jsonl"},
                                           FlowCase{"banner_nofill", "banner_nofill.json",
                                                    "viewresume_banner_nofill.expected.jsonl"},
                                           FlowCase{"app_open_nofill", "app_open_nofill.json",
                                                    "viewresume_app_open_nofill.expected.jsonl"}),
                         vl::test::CaseName{});

}  // namespace

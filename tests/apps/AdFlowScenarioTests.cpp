// The ad flow as the runner plays it: the bundled assets booted as the runner boots them (the boot screen
// starts the ad SDK and goes on to the lobby, whose game manager loads the formats), the win screen's
// interstitial at 5 s, the lobby game manager's rewarded skip at 15 s, 33 s at 1/60 s. The analytics and
// attribution lines of the event file must be the expected ones.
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
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "tests/game/services/EventFile.h"
#include "tests/support/CaseName.h"

namespace {

using MainGame::Controllers::GameManager;
using MainGame::Services::Interfaces::IAdService;

struct FlowCase {
    const char* name;
    const char* scenario;  // in tests/game/services/data; "" for the bundled one alone
    const char* expected;
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class AdFlowScenario : public ::testing::TestWithParam<FlowCase> {
protected:
    void TearDown() override {
        vl::CloseEventLog();
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Resources::ClearCache();
        std::filesystem::remove(events_);
    }

    const std::string events_ =
        (std::filesystem::temp_directory_path() / ("vl-adflow-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
};

TEST_P(AdFlowScenario, SendsTheExpectedAnalyticsAndAttributionLines) {
    const std::string data = VAULTLINE_SERVICES_TEST_DATA;
    vl::Engine::Reset();
    vl::PlayerPrefs::OpenTemporary();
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
        {5.f, [] { IAdService::instance->ShowInter("GameWin", nullptr); }},
        {15.f,
         [] {
             GameManager* game = GameManager::Instance.get()
                                     ? dynamic_cast<GameManager*>(GameManager::Instance.get())
                                     : nullptr;
             ASSERT_NE(game, nullptr) << "the lobby's game manager";
             game->ShowReward("SkipGame", nullptr, nullptr, GameManager::ToastAnchor::Center);
         }},
    };
    std::size_t next = 0;
    for (int frame = 0; frame < 33 * 60; ++frame) {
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

INSTANTIATE_TEST_SUITE_P(
    Rows, AdFlowScenario,
    ::testing::Values(FlowCase{"bundled", "", "adflow_bundled.expected.jsonl"},
                      FlowCase{"inters_nofill", "inters_nofill.json", "adflow_inters_nofill.expected.jsonl"},
                      FlowCase{"show_fail", "show_fail.json", "adflow_show_fail.expected.jsonl"},
                      FlowCase{"offline", "offline.json", "adflow_offline.expected.jsonl"}),
    vl::test::CaseName{});

}  // namespace

// The ad flow as the runner plays it: the bundled assets booted as the runner boots them (the boot screen
// starts the ad SDK and goes on to the lobby, whose game manager loads the formats), the win screen's
// interstitial at 5 s, the lobby game manager's rewarded skip at 15 s, 33 s at 1/60 s. The analytics and
// attribution lines of the event file must be the expected ones.
#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "tests/apps/RunnerScenario.h"
#include "tests/support/CaseName.h"

namespace {

using MainGame::Controllers::GameManager;
using MainGame::Services::Interfaces::IAdService;

using scenario_test::FlowCase;
using scenario_test::Step;

class AdFlowScenario : public scenario_test::RunnerScenario {
protected:
    AdFlowScenario() : RunnerScenario("adflow") {}
};

TEST_P(AdFlowScenario, SendsTheExpectedAnalyticsAndAttributionLines) {
    ASSERT_NO_FATAL_FAILURE(StartAsTheRunner());
    ASSERT_TRUE(IAdService::instance) << "the boot scene starts the ad service";

    const std::vector<Step> steps = {
        {5.f, [] { IAdService::instance->ShowInter("GameWin", nullptr); }},
        {15.f,
         [] {
             auto* game = dynamic_cast<GameManager*>(GameManager::Instance.get());
             ASSERT_NE(game, nullptr) << "the lobby's game manager";
             game->ShowReward("SkipGame", nullptr, nullptr, GameManager::ToastAnchor::Center);
         }},
    };
    Play(33 * 60, steps);
    ExpectTheEventLines();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AdFlowScenario,
    ::testing::Values(FlowCase{"bundled", "", "adflow_bundled.expected.jsonl"},
                      FlowCase{"inters_nofill", "inters_nofill.json", "adflow_inters_nofill.expected.jsonl"},
                      FlowCase{"show_fail", "show_fail.json", "adflow_show_fail.expected.jsonl"},
                      FlowCase{"offline", "offline.json", "adflow_offline.expected.jsonl"}),
    vl::test::CaseName{});

}  // namespace

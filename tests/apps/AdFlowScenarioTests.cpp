// The ad flow as the runner plays it, until the boot sequence starts the ad SDK itself: the bundled
// assets booted as the runner boots them, a game manager in the scene, the ad SDK started at 0.5 s, both
// formats loaded at 1 s, the win screen's interstitial at 5 s, the game manager's rewarded skip at 15 s,
// 33 s at 1/60 s. The analytics and attribution lines of the event file must be the expected ones.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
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
    GameManager* game = vl::GameObject::Create("GameManager")->AddComponent<GameManager>();
    ASSERT_TRUE(IAdService::instance) << "the boot scene starts the ad service";

    const std::vector<Step> steps = {
        {0.5f, [] { IAdService::instance->InitAdService(); }},
        {1.f,
         [] {
             IAdService::instance->LoadReward();
             IAdService::instance->LoadInters();
         }},
        {5.f, [] { IAdService::instance->ShowInter("GameWin", nullptr); }},
        {15.f, [game] { game->ShowReward("SkipGame", nullptr, nullptr, GameManager::ToastAnchor::Center); }},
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

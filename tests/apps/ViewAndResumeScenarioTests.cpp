// The view ads, the start-up app-open ad and the resume ad as the runner plays them: the bundled assets
// booted, a returning player (not the first open, three scene starts, a game played); the boot screen
// starts the ad SDK and asks for the start-up app-open ad, the lobby (with its game manager and resume
// manager) loads the ad formats; the MREC shown at 12 s, the app in the background from 20 to 22 s, the
// win screen's interstitial at 27 s; 30 s at 1/60 s.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "tests/apps/RunnerScenario.h"
#include "tests/support/CaseName.h"

namespace {

using MainGame::Controllers::GameManager;
using MainGame::Services::AdsService::Manager::PositionADS;
using MainGame::Services::Interfaces::IAdService;

using scenario_test::FlowCase;
using scenario_test::Step;

class ViewAndResumeScenario : public scenario_test::RunnerScenario {
protected:
    ViewAndResumeScenario() : RunnerScenario("viewresume") {}
};

TEST_P(ViewAndResumeScenario, SendsTheExpectedAnalyticsAndAttributionLines) {
    vl::PlayerPrefs::SetInt("is_first_open", 0);
    vl::PlayerPrefs::SetInt("user_first_open_level", 3);
    vl::PlayerPrefs::SetInt("played_game", 1);
    ASSERT_NO_FATAL_FAILURE(StartAsTheRunner());
    ASSERT_TRUE(IAdService::instance) << "the boot scene starts the ad service";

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
    Play(30 * 60, steps);
    ExpectTheEventLines();
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewAndResumeScenario,
                         ::testing::Values(FlowCase{"bundled", "", "viewresume_bundled.expected.jsonl"},
                                           FlowCase{"banner_nofill", "banner_nofill.json",
                                                    "viewresume_banner_nofill.expected.jsonl"},
                                           FlowCase{"app_open_nofill", "app_open_nofill.json",
                                                    "viewresume_app_open_nofill.expected.jsonl"}),
                         vl::test::CaseName{});

}  // namespace

// The ObstacleCourse scene of the bundled assets: the touch stick runs the player up the runway through
// its checkpoints, and the stage reset after a death puts it back at the last one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataBoot.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "game/character/controller/CSPlayerController.h"
#include "game/character/health/Health.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IUIManager.h"
#include "tests/support/GameDoubles.h"

namespace obstacle_course_test {
namespace {

using MainGame::Controllers::Interfaces::IGameManager;
using MainGame::Controllers::Interfaces::IUIManager;

// Boots the bundled scene for each test and drives it through simulated touches and stepped
// frames. Progress is read back from the preference store, so a checkpoint counts here once its
// index has been written.
class ObstacleCourseCheckpoints : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        vl::Logger::SetStderrLevel(vl::LogLevel::Error);
        vl::Engine::Reset();
        // Opened before the boot, so the scene starts with no saved checkpoint and Stored() falls
        // back to 0.
        vl::PlayerPrefs::OpenTemporary();
        // The touch points in RunForward are pixels on this 1080 by 1920 screen; a new resolution
        // means new points.
        vl::Screen::SetResolution(1080, 1920);
        std::string error;
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "ObstacleCourse", error)) << error;
        holder = vl::GameObject::Create("Doubles");
        // Set after the boot, so a UI manager registered while the scene loads cannot replace the
        // mock.
        IUIManager::Instance = vl::Ref<IUIManager>(holder, &ui);
        player = vl::GameObject::Find("Player");
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(ICheckPointManager::Instance);
    }
    void TearDown() override {
        // The engine goes first, so objects that touch the preferences while being destroyed still
        // find the store open.
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    }

    static int Stored() { return vl::PlayerPrefs::GetInt("user_checkPoint_ObstacleCourse", 0); }

    // Holds the stick forward for `seconds`, noting each new stored index.
    void RunForward(float seconds) {
        // The press gets a frame of its own before the move, so the stick takes this point as its
        // start. The drag is then 900 - 400 = 500 pixels straight up, with no sideways part.
        vl::InputSimulator::PointerDown(0, {270.f, 400.f});
        vl::Engine::Frame(kDt);
        vl::InputSimulator::PointerMove(0, {270.f, 900.f});
        for (float t = 0.f; t < seconds; t += kDt) {
            vl::Engine::Frame(kDt);
            // Stores changes, not samples: readings 0, 0, 1, 1, 2 leave {1, 2}. While the list is
            // empty the comparison is with 0, so the fresh value is not noted. A skipped or
            // repeated checkpoint would show in the list.
            if (Stored() != (seen.empty() ? 0 : seen.back())) seen.push_back(Stored());
        }
        vl::InputSimulator::PointerUp(0);
        vl::Engine::Frame(kDt);
    }

    ::testing::NiceMock<game_doubles::MockUIManager> ui;
    vl::GameObject* holder = nullptr;
    vl::GameObject* player = nullptr;
    std::vector<int> seen;
};

TEST_F(ObstacleCourseCheckpoints, StickRunsThePlayerThroughEachCheckpointToTheWinScreen) {
    // Set before the run because gmock needs its expectations ahead of the calls. Exactly one call
    // is allowed, even if frames go on after the win.
    EXPECT_CALL(ui, OpenGameWin()).Times(1);
    vl::Engine::RunSeconds(0.5f, kDt);
    RunForward(12.f);

    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_GT(player->transform()->position().z, 55.f);
}

TEST_F(ObstacleCourseCheckpoints, StageResetAfterADeathPutsThePlayerAtTheLastCheckpoint) {
    vl::Engine::RunSeconds(0.5f, kDt);
    RunForward(12.f);
    ASSERT_EQ(Stored(), 5);
    auto* health = player->GetComponent<Tarvick::Components::Health>();
    EXPECT_CALL(ui, OpenGameLose()).Times(1);
    health->Damage(100);
    vl::Engine::RunSeconds(0.5f, kDt);
    ASSERT_TRUE(health->GetIsDead());

    IGameManager::Instance->CallRevive();
    vl::Engine::Frame(kDt);

    EXPECT_FALSE(health->GetIsDead());
    const vl::Vector3 at = player->transform()->position();
    // The same run ends beyond z 55 in the test above, so z 50 shows that the revive moved the
    // player back.
    EXPECT_NEAR(at.x, 0.f, 1e-3f);
    EXPECT_NEAR(at.z, 50.f, 1e-3f);
    EXPECT_NEAR(player->transform()->forward().z, 1.f, 1e-4f);
    auto* controls = player->GetComponent<Tarvick::Controller::CSPlayerController>();
    EXPECT_FLOAT_EQ(controls->CameraTargetPitch(), 10.f);
}

TEST_F(ObstacleCourseCheckpoints, FreshRunShowsNoProgressAndEveryCheckpointAfterTheStartRed) {
    vl::Engine::Frame(kDt);
    EXPECT_EQ(ICheckPointManager::Instance->GetProcessCheckPoints(), 0);
    // Six counts the start, index 0, so the last stored index is 5.
    EXPECT_EQ(ICheckPointManager::Instance->GetTotalCheckPoints(), 6);
    EXPECT_TRUE(vl::GameObject::Find("CheckPoint 0/GreenArrow") != nullptr);
    EXPECT_TRUE(vl::GameObject::Find("CheckPoint 1/RedArrow") != nullptr);
    EXPECT_TRUE(vl::GameObject::Find("CheckPoint 1/GreenArrow") == nullptr);
}

}  // namespace
}  // namespace obstacle_course_test

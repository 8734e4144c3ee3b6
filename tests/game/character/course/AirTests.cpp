// The course's player in the air and rolling, driven through its controller's receivers: a jump on the
// runway, the death of a run off its 10 m drop, a jump off the 3 m drop that lands hard and rolls, and a
// roll that stops short of that drop's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/character/abilities/AirControlAbility.h"
#include "game/character/abilities/Roll.h"
#include "game/foundation/ports/IUIManager.h"
#include "tests/game/character/course/PlayerCourseTest.h"

namespace character_course_test {
namespace {

using MainGame::Controllers::Interfaces::IUIManager;
using vl::Vector2;

class CountingUI : public IUIManager {
public:
    int loseScreens = 0;
    vl::Canvas* GetCanvas() override { return nullptr; }
    void OpenGameWin() override {}
    void OpenGameLose() override { ++loseScreens; }
    void OpenRateDialog() override {}
    void OpenLoadingIngameScreen() override {}
    void HideLoadingIngameScreen() override {}
    void OpenShopScreen() override {}
    void OpenScreenLobby() override {}
    void OpenInGameScreen() override {}
    void OpenSelectLevelScreen() override {}
    void OpenRankScreen() override {}
};

class CharacterCourseAir : public PlayerCourseTest {
protected:
    void SetUp() override {
        PlayerCourseTest::SetUp();
        air = player->GetComponent<Tarvick::Abilities::AirControlAbility>();
        roll = player->GetComponent<Tarvick::Abilities::Roll>();
        ASSERT_TRUE(air && roll) << "both abilities are on the template";
        uiHost = vl::GameObject::Create("UI double");
        IUIManager::Instance = vl::Ref<IUIManager>(uiHost, &ui);
    }
    void TearDown() override {
        IUIManager::Instance.reset();
        PlayerCourseTest::TearDown();
    }
    // Frames until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    static bool Until(F done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            if (done()) return true;
            vl::Engine::Frame(kDt);
        }
        return done();
    }
    Tarvick::Components::Health& Health() const {
        return *player->GetComponent<Tarvick::Components::Health>();
    }

    Tarvick::Abilities::AirControlAbility* air = nullptr;
    Tarvick::Abilities::Roll* roll = nullptr;
    CountingUI ui;
    vl::GameObject* uiHost = nullptr;
};

TEST_F(CharacterCourseAir, JumpOnTheRunwayPeaksAboutAMetreUpAndLandsHalfASecondLater) {
    Seconds(0.5f);
    const float start = Position().y;
    const float takeOff = vl::Time::time();
    controls->OnJump(true);
    Frames(1);
    ASSERT_EQ(Ability(), "AirControlAbility");
    float peak = start;
    ASSERT_TRUE(Until(
        [&] {
            peak = std::max(peak, Position().y);
            return !air->IsAbilityRunning();
        },
        2.f));
    EXPECT_GE(peak - start, 1.1f);
    EXPECT_LE(peak - start, 1.3f);
    EXPECT_NEAR(vl::Time::time() - takeOff, 0.52f, 0.05f);
    EXPECT_NEAR(Position().y, start, 0.01f);
    Frames(1);
    EXPECT_EQ(Ability(), "Locomotion");
}

TEST_F(CharacterCourseAir, RunOffTheTenMetreDropKillsInTheAir) {
    Seconds(0.3f);
    vl::LogCapture log;
    controls->OnMove(Vector2(0, 1));
    ASSERT_TRUE(Until([&] { return Health().GetIsDead(); }, 10.f));
    const float underTheEdge = -Position().y;
    EXPECT_EQ(Ability(), "AirControlAbility") << "died in the air";
    EXPECT_FALSE(mover->IsGrounded());
    // The fall through the coyote time (which starts once the ground test lets go of the edge, some
    // 0.4 m down) and then 7 m from where the air ability began, to the frame that passed it.
    EXPECT_GE(underTheEdge, 8.f);
    EXPECT_LE(underTheEdge, 9.f);
    EXPECT_GE(air->TakeOffHeight() - Position().y, 7.f);
    EXPECT_LE(air->TakeOffHeight() - Position().y, 7.4f);
    EXPECT_TRUE(log.Contains("CALL DAMAGE"));
    EXPECT_EQ(ui.loseScreens, 1);
}

TEST_F(CharacterCourseAir, JumpOffTheThreeMetreDropLandsHardAndRolls) {
    PlaceAt("Drop 3m");
    const float top = Position().y;
    controls->OnMove(Vector2(0, 1));
    ASSERT_TRUE(Until(
        [&] {
            return Position().z - vl::GameObject::Find("Stations/Drop 3m")->transform()->position().z > 3.5f;
        },
        2.f));
    controls->OnJump(true);
    Frames(1);
    ASSERT_EQ(Ability(), "AirControlAbility");
    ASSERT_TRUE(Until([&] { return !air->IsAbilityRunning(); }, 3.f));
    EXPECT_NEAR(Position().y, top - 3.f, 0.05f);
    EXPECT_TRUE(air->HardLanding());
    Frames(1);
    EXPECT_EQ(Ability(), "Roll") << "without a request";
    EXPECT_FALSE(Health().GetIsDead());
}

TEST_F(CharacterCourseAir, RollBeforeTheThreeMetreDropStopsOnTopOfIt) {
    // The top's edge is 4 m ahead of the station's start.
    const vl::Vector3 station = vl::GameObject::Find("Stations/Drop 3m")->transform()->position();
    mover->SetPosition(station + vl::Vector3(0, 0, 4.f - 2.05f));
    Seconds(0.3f);
    const vl::Vector3 start = Position();
    controls->OnRoll(true);
    Frames(1);
    ASSERT_EQ(Ability(), "Roll");
    EXPECT_NEAR(roll->rollSpeedCurrent, 2.f, 1e-5f);
    EXPECT_NEAR(HorizontalSpeed(), 2.f, 1e-4f);
    ASSERT_TRUE(Until([&] { return !roll->IsAbilityRunning(); }, 2.f));
    EXPECT_NEAR(Position().z - start.z, 1.5f, 0.1f);
    EXPECT_NEAR(Position().y, start.y, 0.01f) << "still on top";
    EXPECT_TRUE(mover->IsGrounded());
}

}  // namespace
}  // namespace character_course_test

#pragma once
// The CharacterCourse scene of the bundled assets with its own player, touch controls and settings, on
// the runner's default phone screen (1080 x 1920, held upright). Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataBoot.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/character/controller/CSPlayerController.h"
#include "game/character/health/Health.h"
#include "game/character/movers/IMover.h"

namespace character_course_test {

class PlayerCourseTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;
    static constexpr float kSpawnSeconds = 0.55f;  // the spawn's 0.5 s and the frame that takes up the next

    // The course loaded and the player's spawn animation played out, so every test starts in control.
    void SetUp() override {
        LoadCourse();
        if (HasFatalFailure()) return;
        Seconds(kSpawnSeconds);
    }
    void LoadCourse() {
        vl::Logger::SetStderrLevel(vl::LogLevel::Error);
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        vl::Screen::SetResolution(1080, 1920);
        std::string error;
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "CharacterCourse", error)) << error;
        player = vl::GameObject::Find("Player");
        ASSERT_NE(player, nullptr);
        controls = player->GetComponent<Tarvick::Controller::CSPlayerController>();
        scheduler = player->GetComponent<Tarvick::AbilityScheduler>();
        mover = player->GetComponent<Tarvick::Components::IMover>();
        ASSERT_TRUE(controls && scheduler && mover);
    }
    void TearDown() override {
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Logger::SetStderrLevel(vl::LogLevel::Info);
    }

    static void Frames(int n) { vl::Engine::RunFrames(n, kDt); }
    static void Seconds(float s) { vl::Engine::RunSeconds(s, kDt); }

    vl::Vector3 Position() const { return player->transform()->position(); }
    float HorizontalSpeed() const {
        const vl::Vector3 v = mover->GetVelocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    std::string Ability() const {
        Tarvick::Abilities::AbstractAbility* a = scheduler->CurrentAbility();
        if (!a) return "none";
        const vl::ComponentInfo* info = vl::ComponentRegistry::InfoOf(a);
        return info ? info->name : "?";
    }
    // Puts the player at the start of a station, facing +z, and lets it settle.
    void PlaceAt(const std::string& station) {
        vl::GameObject* go = vl::GameObject::Find("Stations/" + station);
        ASSERT_NE(go, nullptr) << station;
        mover->SetPosition(go->transform()->position());
        Seconds(0.3f);
    }
    // Runs until the horizontal speed is gone, at most a second.
    void UntilStopped() {
        for (int frame = 0; frame < 60 && HorizontalSpeed() > 1e-4f; ++frame) vl::Engine::Frame(kDt);
    }

    vl::GameObject* player = nullptr;
    Tarvick::Controller::CSPlayerController* controls = nullptr;
    Tarvick::AbilityScheduler* scheduler = nullptr;
    Tarvick::Components::IMover* mover = nullptr;
};

}  // namespace character_course_test

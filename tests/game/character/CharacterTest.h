#pragma once
// Shared fixture of the character tests: a clean engine per test, a flat ground on the Default layer, a
// main camera, a game manager double whose state the test sets, and a character on the Player layer with
// the template's capsule (height 2, radius 0.28, skin 0.08, feet at the object's origin) and a Mover.
// Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/character/movers/Mover.h"
#include "game/foundation/flow/IGameManager.h"
#include "tests/support/FakeGameManager.h"

namespace character_test {

using GameState = MainGame::Controllers::Interfaces::IGameManager::GameState;

constexpr float kDt = 1.f / 60.f;
constexpr int kPlayerLayer = 3;

// The game manager as the character sees it: its state and the scene's world id (2) matter; the rest is
// recorded or does nothing.
using game_test::FakeGameManager;

// Runs a function at its place in the object's component order, every frame.
class FrameHook : public vl::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        gameManager.sceneIndex = 2;
        services = vl::GameObject::Create("Services");
        MainGame::Controllers::Interfaces::IGameManager::Instance =
            vl::Ref<MainGame::Controllers::Interfaces::IGameManager>(services, &gameManager);
        ground = Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        camera = vl::GameObject::Create("Main Camera");
        camera->set_tag("MainCamera");
        camera->AddComponent<vl::Camera>();
    }
    void TearDown() override {
        MainGame::Controllers::Interfaces::IGameManager::Instance.reset();
        vl::Engine::Reset();
    }

    static vl::BoxCollider* Box(const char* name, const vl::Vector3& position, const vl::Vector3& size,
                                bool trigger = false) {
        vl::GameObject* go = vl::GameObject::Create(name);
        go->transform()->set_position(position);
        auto* box = go->AddComponent<vl::BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(trigger);
        return box;
    }

    // A character object with its capsule; `before` adds components that run ahead of the mover.
    vl::GameObject* MakeCharacter(const vl::Vector3& feet,
                                  const std::function<void(vl::GameObject*)>& before = {},
                                  const char* name = "Hero") {
        vl::GameObject* go = vl::GameObject::Create(name);
        go->set_layer(kPlayerLayer);
        go->transform()->set_position(feet);
        controller = go->AddComponent<vl::CharacterController>();
        controller->set_height(2.f);
        controller->set_radius(0.28f);
        controller->set_skinWidth(0.08f);
        controller->set_center({0, 1, 0});
        if (before) before(go);
        mover = go->AddComponent<Tarvick::Components::Mover>();
        return go;
    }

    // A character whose walk input is given every frame, ahead of the mover's step, as an ability does.
    vl::GameObject* MakeWalker(const vl::Vector3& feet) {
        return MakeCharacter(feet, [this](vl::GameObject* go) {
            go->AddComponent<FrameHook>()->onUpdate = [this] {
                if (walking) mover->Move(input, targetSpeed, true);
            };
        });
    }

    static void Frames(int n) { vl::Engine::RunFrames(n, kDt); }
    static void Seconds(float s) { vl::Engine::RunSeconds(s, kDt); }

    vl::Vector3 Feet() const { return mover->transform()->position(); }

    FakeGameManager gameManager;
    vl::GameObject* services = nullptr;
    vl::GameObject* camera = nullptr;
    vl::BoxCollider* ground = nullptr;
    vl::CharacterController* controller = nullptr;
    Tarvick::Components::Mover* mover = nullptr;

    bool walking = true;
    vl::Vector2 input;
    float targetSpeed = 5.3f;
};

}  // namespace character_test

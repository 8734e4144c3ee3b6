#pragma once
// Fixture of the traversal ability tests: the character fixture's capsule character with an animator that
// has the three traversal states, a scheduler ahead of the mover and one ability under test. Obstacles sit
// on their own layer, which is what the ability's mask picks; the ground stays on Default.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "tests/game/character/CharacterTest.h"

namespace character_test {

constexpr int kObstacleLayer = 8;

// Clip lengths in seconds; each is longer than the work its ability does before it may end.
constexpr float kVaultClip = 0.6f;
constexpr float kShortClimbClip = 1.2f;
constexpr float kWallRunClip = 1.f;

inline std::shared_ptr<const vl::AnimatorController> TraversalController() {
    auto clip = [](const char* name, float length) {
        auto c = std::make_shared<vl::AnimationClip>(name, length);
        c->loop = false;
        return c;
    };
    vl::AnimatorControllerBuilder builder("Traversal");
    builder.Bool("Mirror");
    auto& layer = builder.AddLayer("Base Layer");
    layer.AddState("Idle").Clip(clip("Idle", 2.f));
    layer.AddState("Vault").Clip(clip("Vault", kVaultClip));
    layer.AddState("Short Climb").Clip(clip("Short Climb", kShortClimbClip));
    layer.AddState("Wall Run").Clip(clip("Wall Run", kWallRunClip));
    std::string error;
    auto built = builder.Build(&error);
    EXPECT_TRUE(built) << error;
    return built;
}

class TraversalTest : public CharacterTest {
protected:
    // A character at `feet` with the ability T; `configure` sets its fields before it wakes.
    template <class T, class Configure>
    T* Spawn(const vl::Vector3& feet, Configure configure) {
        vl::Engine::WakeBatch batch;
        vl::GameObject* go = MakeCharacter(feet, [this](vl::GameObject* o) {
            animator = o->AddComponent<vl::Animator>();
            animator->set_runtimeAnimatorController(TraversalController());
            scheduler = o->AddComponent<Tarvick::AbilityScheduler>();
        });
        T* ability = go->AddComponent<T>();
        configure(*ability);
        return ability;
    }

    static vl::BoxCollider* Obstacle(const char* name, const vl::Vector3& position, const vl::Vector3& size,
                                     bool trigger = false) {
        vl::BoxCollider* box = Box(name, position, size, trigger);
        box->gameObject()->set_layer(kObstacleLayer);
        return box;
    }

    Tarvick::CharacterActions& Actions() const { return *scheduler->characterActions(); }
    bool Current(const Tarvick::Abilities::AbstractAbility* ability) const {
        return scheduler->CurrentAbility() == ability;
    }
    // Frames until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    static bool Until(F done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    vl::Animator* animator = nullptr;
    Tarvick::AbilityScheduler* scheduler = nullptr;
};

}  // namespace character_test

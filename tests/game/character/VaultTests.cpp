// The vault on its own over a thin block 1.2 m high: how long the tween takes for the distance it covers,
// and that a vault leaves the stick released, so a held stick does not vault again.
#include <gtest/gtest.h>

#include <ostream>

#include "game/character/abilities/Vault.h"
#include "tests/game/character/TraversalTest.h"
#include "tests/support/CaseName.h"

namespace character_test {
namespace {

using Tarvick::Abilities::Vault;

// The block's far face lies 0.6 m ahead of the feet; the landing spot distanceAfterVault past it.
constexpr float kFarFace = 0.6f;

class VaultTest : public TraversalTest {
protected:
    void SpawnAtBlock(float distanceAfterVault) {
        Obstacle("Block", {0, 0.6f, kFarFace - 0.15f}, {2, 1.2f, 0.3f});
        vault = Spawn<Vault>({0, 0, 0}, [&](Vault& v) {
            v.vaultMask = 1u << kObstacleLayer;
            v.distanceAfterVault = distanceAfterVault;
        });
        Frames(1);
    }
    Vault* vault = nullptr;
};

struct Span {
    const char* name;
    float distanceAfterVault;  // the tween covers kFarFace plus this, on flat ground
    float seconds;             // vaultDuration (0.4) over the distance
};
void PrintTo(const Span& c, std::ostream* os) { *os << c.name; }

class VaultTween : public VaultTest, public ::testing::WithParamInterface<Span> {};

TEST_P(VaultTween, LastsTheDurationOverTheDistance) {
    SpawnAtBlock(GetParam().distanceAfterVault);
    Actions().move = vl::Vector2(0, 1);
    ASSERT_TRUE(Until([&] { return Current(vault); }, 0.5f));
    EXPECT_NEAR(vault->TargetPosition().z, kFarFace + GetParam().distanceAfterVault, 0.01f);
    int frames = 0;
    while (vault->TweenWeight() < 1.f && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * kDt, GetParam().seconds, 1.5f * kDt);
    EXPECT_TRUE(Current(vault)) << "the clip outlasts the tween";
}

INSTANTIATE_TEST_SUITE_P(Distances, VaultTween,
                         ::testing::Values(Span{"two_metres", 2.f - kFarFace, 0.2f},
                                           Span{"one_metre", 1.f - kFarFace, 0.4f}),
                         vl::test::CaseName{});

TEST_F(VaultTest, AfterAVaultAHeldStickMustMoveAgain) {
    SpawnAtBlock(0.4f);
    Actions().move = vl::Vector2(0, 1);
    ASSERT_TRUE(Until([&] { return Current(vault); }, 0.5f));
    ASSERT_TRUE(Until([&] { return !Current(vault); }, 2.f));
    EXPECT_NEAR(Feet().z, 1.f, 0.01f);
    EXPECT_EQ(Actions().move, vl::Vector2::zero);

    // Back before the block with the stick untouched: the record still says released.
    mover->SetPosition({0, 0, 0});
    Seconds(0.5f);
    EXPECT_FALSE(vault->IsAbilityRunning());

    Actions().move = vl::Vector2(0, 1);
    EXPECT_TRUE(Until([&] { return Current(vault); }, 0.2f)) << "a moved stick vaults again";
}

}  // namespace
}  // namespace character_test

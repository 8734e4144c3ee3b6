// Dressing a character from pooled models (Skin), the outfit's animator take-over, and the small
// presentation components: the in-play outline, the lobby rotator and the pet and trail followers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/outfits/LobbyCharacterRotator.h"
#include "game/foundation/outfits/OutlineControl.h"
#include "game/foundation/outfits/PetFollower.h"
#include "game/foundation/outfits/Skin.h"
#include "game/foundation/outfits/TrailFollow.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/pools/SimplePool.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempAssets.h"

using namespace vl;

namespace foundation_test {
namespace {

// Dresses a Skin component from models held in SimplePool and checks where they hang, which pool
// key they carry and whether replaced ones went back. Dressing registers inactive templates under
// the number of each item; Wear sets the four item types and calls WearClothes, while TryCloth
// changes one slot. AnimatorTakeOver adds animators to the same setup. The outline, rotator and
// follower tests stand apart and need a Frame() before their components act. The rotator and
// follower expectations assume that one Frame() lasts kDt, a sixtieth of a second.
constexpr float kDt = 1.f / 60.f;

// An item's enum value is its pool key, with no table between them, so the two casts are enough.
// Items of different kinds share one key space: get_pet32 gives PoolType 70 and get_wing27 gives
// PoolType 101.
template <class E>
PoolType Key(E item) {
    return static_cast<PoolType>(static_cast<std::int32_t>(item));
}

// A character with a Skin and a pet point, and pooled models for the items the tests wear. Skin models
// have a wings point and the trail points [A, empty, B] unless a test makes its own.
class Dressing : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        shelf = GameObject::Create("Templates");
        // Switched off before a template is added, so the templates beneath it are inactive in the
        // hierarchy and take no part in a scene.
        shelf->SetActive(false);
        for (SkinType s : {SkinType::get_character1, SkinType::get_character28, SkinType::get_character29})
            SkinModel(s, true);
        for (PetType p : {PetType::get_pet1, PetType::get_pet32}) Unit<Pet>(Key(p));
        for (BaloType b : {BaloType::get_wing1, BaloType::get_wing27}) Unit<Balo>(Key(b));
        for (TrailType t : {TrailType::get_trail1, TrailType::get_trail10}) Unit<Trail>(Key(t));

        GameObject* player = GameObject::Create("Player");
        skin = player->AddComponent<Skin>();
        // The pet point hangs on the player and not on a model, so a pet stays where it is when
        // the skin changes.
        skin->pet = GameObject::Create("PetPoint", player->transform())->transform();
        changes = skin->OnChangeCloth.Subscribe([this] { ++changed; });
    }

    // Builds a template on the shelf and registers it. poolType is stamped on the template because
    // its copies carry the value along, and the tests read it back from a spawned unit to learn
    // which template it came from.
    template <class T>
    T* Unit(PoolType type, const char* name = "Model") {
        GameObject* go = GameObject::Create(name, shelf->transform());
        T* unit = go->AddComponent<T>();
        unit->poolType = type;
        SimplePool::RegisterPrefab(type, unit);
        return unit;
    }
    // A skin model; `points` gives it a wings point and the trail points [A, empty, B].
    SkinCharacter* SkinModel(SkinType type, bool points) {
        // Registered first and fitted with points afterwards. That works because copies are taken
        // from the template when one is spawned, so a template must be complete before the first
        // spawn of its type and not before its registration.
        SkinCharacter* model = Unit<SkinCharacter>(Key(type), "Body");
        if (points) {
            model->WingsPoint = GameObject::Create("Wings", model->transform())->transform();
            model->TrailPoints = {GameObject::Create("TrailA", model->transform())->transform(), nullptr,
                                  GameObject::Create("TrailB", model->transform())->transform()};
        }
        return model;
    }
    // Sets the four types before the single WearClothes call, which raises OnChangeCloth once for
    // the whole outfit and not once per slot.
    void Wear(SkinType s, PetType p, BaloType b, TrailType t) {
        skin->skinType = s;
        skin->petType = p;
        skin->balosType = b;
        skin->trailType = t;
        skin->WearClothes();
    }

    GameObject* shelf = nullptr;
    Skin* skin = nullptr;
    Connection changes;
    int changed = 0;
};

// One row for the pool-key test. The item is a plain integer because TryCloth takes it that way
// whatever the slot, and `spawned` looks up the result because each slot keeps its unit in a
// different member of Skin.
struct ItemKey {
    const char* name;
    ShopType slot;
    std::int32_t item;
    PoolType key;
    std::function<GameUnit*(Skin&)> spawned;
};
void PrintTo(const ItemKey& c, std::ostream* os) { *os << c.name; }

class ItemNumbers : public Dressing, public ::testing::WithParamInterface<ItemKey> {};

TEST_P(ItemNumbers, SpawnTheModelOfTheItemsPoolKey) {
    // Puts on a body first, since wings and trails need the points of a worn model. The other
    // slots start empty, so a pet, wings or trail found later can only come from TryCloth.
    Wear(SkinType::get_character1, PetType::Pet_None, BaloType::WingsNone, TrailType::Trail_None);
    const ItemKey& c = GetParam();
    skin->TryCloth(c.slot, c.item);
    GameUnit* unit = c.spawned(*skin);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->poolType, c.key);
    EXPECT_TRUE(unit->gameObject()->activeInHierarchy());
}

// The expected keys are written as numbers and not computed through Key, so renumbering an item's
// enumerator fails here. A key computed the same way on both sides of the comparison would hide
// it.
INSTANTIATE_TEST_SUITE_P(
    Outfit, ItemNumbers,
    ::testing::Values(ItemKey{"skin28", ShopType::Skin, std::int32_t(SkinType::get_character28), PoolType(38),
                              [](Skin& s) -> GameUnit* { return s.currentskinCharacter.get(); }},
                      ItemKey{"skin29", ShopType::Skin, std::int32_t(SkinType::get_character29),
                              PoolType(124),
                              [](Skin& s) -> GameUnit* { return s.currentskinCharacter.get(); }},
                      ItemKey{"pet32", ShopType::Pet, std::int32_t(PetType::get_pet32), PoolType(70),
                              [](Skin& s) -> GameUnit* { return s.currentPet.get(); }},
                      ItemKey{"wings27", ShopType::Balo, std::int32_t(BaloType::get_wing27), PoolType(101),
                              [](Skin& s) -> GameUnit* { return s.currentbalos.get(); }},
                      ItemKey{"trail10", ShopType::Trail, std::int32_t(TrailType::get_trail10), PoolType(116),
                              [](Skin& s) -> GameUnit* {
                                  return s.currentTrails.empty() ? nullptr : s.currentTrails[0].get();
                              }}),
    vl::test::CaseName{});

TEST_F(Dressing, WearingPutsEachItemOnItsPoint) {
    Wear(SkinType::get_character1, PetType::get_pet1, BaloType::get_wing1, TrailType::get_trail1);
    SkinCharacter* model = skin->currentskinCharacter.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), skin->transform());
    EXPECT_EQ(skin->currentPet->transform()->parent(), skin->pet.get());
    EXPECT_EQ(skin->currentbalos->transform()->parent(), model->WingsPoint.get());
    ASSERT_EQ(skin->currentTrails.size(), 2u);  // the empty point is skipped
    // currentTrails has no gap, unlike TrailPoints, so its entry 1 belongs to point 2.
    EXPECT_EQ(skin->currentTrails[0]->transform()->parent(), model->TrailPoints[0].get());
    EXPECT_EQ(skin->currentTrails[1]->transform()->parent(), model->TrailPoints[2].get());
    EXPECT_EQ(changed, 1);
}

TEST_F(Dressing, ChangingTheSkinMovesWingsAndTrailsOntoTheNewModel) {
    Wear(SkinType::get_character1, PetType::get_pet1, BaloType::get_wing1, TrailType::get_trail1);
    SkinCharacter* oldModel = skin->currentskinCharacter.get();
    std::vector<Trail*> oldTrails = {skin->currentTrails[0].get(), skin->currentTrails[1].get()};

    skin->TryCloth(ShopType::Skin, std::int32_t(SkinType::get_character28));

    SkinCharacter* model = skin->currentskinCharacter.get();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, oldModel);
    EXPECT_FALSE(oldModel->gameObject()->activeSelf());
    EXPECT_EQ(skin->skinType, SkinType::get_character28);
    ASSERT_NE(skin->currentbalos.get(), nullptr);
    EXPECT_EQ(skin->currentbalos->transform()->parent(), model->WingsPoint.get());
    EXPECT_EQ(skin->currentbalos->poolType, Key(BaloType::get_wing1));
    ASSERT_EQ(skin->currentTrails.size(), 2u);
    EXPECT_EQ(skin->currentTrails[0]->transform()->parent(), model->TrailPoints[0].get());
    EXPECT_EQ(skin->currentTrails[1]->transform()->parent(), model->TrailPoints[2].get());
    // The old model's trails went back to their pool rather than staying on the pooled old model.
    for (Trail* t : oldTrails) {
        // The pool may hand the same two trails out again for the new model. Those are in use and
        // were checked above, so only the ones left over are examined.
        if (t == skin->currentTrails[0].get() || t == skin->currentTrails[1].get()) continue;
        EXPECT_FALSE(t->gameObject()->activeSelf());
        EXPECT_NE(t->transform()->parent(), oldModel->TrailPoints[0].get());
    }
    EXPECT_EQ(skin->currentPet->transform()->parent(), skin->pet.get());
}

TEST_F(Dressing, AModelWithoutPointsShowsNoTrailsAndNoWings) {
    // get_character2 has no template in SetUp, so the test is free to register one without points.
    // Wings and a trail are asked for below and have nowhere to hang; the body is worn all the
    // same.
    SkinModel(SkinType::get_character2, false);
    Wear(SkinType::get_character2, PetType::Pet_None, BaloType::get_wing1, TrailType::get_trail1);
    EXPECT_TRUE(skin->currentTrails.empty());
    EXPECT_EQ(skin->currentbalos.get(), nullptr);
    EXPECT_NE(skin->currentskinCharacter.get(), nullptr);
}

TEST_F(Dressing, NoneKeepsTheSlotWhenWornButEmptiesItWhenTried) {
    Wear(SkinType::get_character1, PetType::get_pet1, BaloType::get_wing1, TrailType::get_trail1);
    Pet* pet = skin->currentPet.get();

    // WearClothes takes a None type as nothing to do for that slot, so the very same pet object
    // stays on and active. TryCloth treats None as a choice: it returns the pet to the pool and
    // clears the slot.
    Wear(SkinType::get_character1, PetType::Pet_None, BaloType::WingsNone, TrailType::Trail_None);
    EXPECT_EQ(skin->currentPet.get(), pet);
    EXPECT_TRUE(pet->gameObject()->activeSelf());

    skin->TryCloth(ShopType::Pet, std::int32_t(PetType::Pet_None));
    EXPECT_EQ(skin->currentPet.get(), nullptr);
    EXPECT_FALSE(pet->gameObject()->activeSelf());
    EXPECT_EQ(skin->petType, PetType::Pet_None);

    skin->TryCloth(ShopType::Trail, std::int32_t(TrailType::Trail_None));
    EXPECT_TRUE(skin->currentTrails.empty());
}

TEST_F(Dressing, TheWeaponSlotChangesNothingButStillTellsListeners) {
    Wear(SkinType::get_character1, PetType::get_pet1, BaloType::get_wing1, TrailType::get_trail1);
    SkinCharacter* model = skin->currentskinCharacter.get();
    Pet* pet = skin->currentPet.get();
    changed = 0;
    skin->TryCloth(ShopType::Weapon, std::int32_t(WeaponType::W_Hammer_1));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(skin->currentskinCharacter.get(), model);
    EXPECT_EQ(skin->currentPet.get(), pet);
    EXPECT_EQ(skin->currentTrails.size(), 2u);
    EXPECT_EQ(skin->weaponType, WeaponType::W_Candy_1);
}

TEST_F(Dressing, TakingOffReturnsEveryModel) {
    Wear(SkinType::get_character1, PetType::get_pet1, BaloType::get_wing1, TrailType::get_trail1);
    // Taken before TakeOffClothes, which clears the slots that lead to these objects. The check
    // below reads activeSelf, so each object must have been switched off itself and not merely sit
    // under an inactive parent.
    std::vector<GameObject*> worn = {skin->currentskinCharacter->gameObject(), skin->currentPet->gameObject(),
                                     skin->currentbalos->gameObject(), skin->currentTrails[0]->gameObject(),
                                     skin->currentTrails[1]->gameObject()};
    skin->TakeOffClothes();
    for (GameObject* go : worn) EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_EQ(skin->currentskinCharacter.get(), nullptr);
    EXPECT_EQ(skin->currentPet.get(), nullptr);
    EXPECT_EQ(skin->currentbalos.get(), nullptr);
    EXPECT_TRUE(skin->currentTrails.empty());
}

TEST_F(Dressing, OnInitWearsThePlayersStoredOutfit) {
    // The preference store and the resource root are set up before UserData is first asked for.
    // Both are undone at the end, since they are reached through static calls and would otherwise
    // carry over into later tests.
    PlayerPrefs::OpenTemporary();
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    UserData* data = UserData::Ins();
    ASSERT_NE(data, nullptr);
    data->OnInitData();
    // Both items have templates from SetUp, so OnInit can spawn them. No trail is stored here,
    // which leaves Trail_None and an empty trail list.
    data->SetEnumData(UserData::Key_Player_Skin, data->playerSkin, SkinType::get_character28);
    data->SetEnumData(UserData::Key_Player_Pet, data->playerPet, PetType::get_pet32);

    skin->OnInit();
    EXPECT_EQ(skin->currentskinCharacter->poolType, Key(SkinType::get_character28));
    EXPECT_EQ(skin->currentPet->poolType, Key(PetType::get_pet32));
    EXPECT_EQ(skin->trailType, TrailType::Trail_None);
    EXPECT_TRUE(skin->currentTrails.empty());

    Resources::SetRoot(oldRoot);
    PlayerPrefs::Close();
}

// The character's animator and a model animator that may carry an avatar and a controller.
class AnimatorTakeOver : public Dressing {
protected:
    void SetUp() override {
        Dressing::SetUp();
        // Dressing::SetUp must have run by now, since the animator goes on the object that carries
        // the Skin. Skin hands a model's avatar and controller to the animator named in
        // rootAnimator, so the tests watch this one.
        root = skin->gameObject()->AddComponent<Animator>();
        skin->rootAnimator = root;
        rootController = Controller("Root");
        root->set_runtimeAnimatorController(rootController);
        rootAvatar = std::make_shared<Avatar>("RootAvatar");
        assets.Write("Avatars/Model.json", R"({"name": "Model", "bones": {"Hips": "Hips"}})");
        assets.Write("Controllers/Model.json",
                     R"({"name": "Model", "clips": {"Idle": {}, "Run": {}}, "layers": [{"name": "Base Layer",
                         "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}]}]})");
        root->set_avatar(rootAvatar);
    }
    static std::shared_ptr<const AnimatorController> Controller(const char* name) {
        AnimatorControllerBuilder builder(name);
        auto& layer = builder.AddLayer("Base Layer");
        layer.AddState("Idle").Clip(std::make_shared<AnimationClip>("Idle", 1.f));
        layer.AddState("Run").Clip(std::make_shared<AnimationClip>("Run", 1.f));
        return builder.Build();
    }
    // Pooled copies load the animator's files when they wake, as a model from data does.
    SkinCharacter* ModelWith(SkinType type, bool avatar, bool controller) {
        SkinCharacter* model = SkinModel(type, true);
        auto* anim = model->gameObject()->AddComponent<Animator>();
        if (avatar) anim->avatarPath = "Avatars/Model";
        if (controller) anim->controllerPath = "Controllers/Model";
        return model;
    }

    vl::test::TempAssets assets;
    Animator* root = nullptr;
    std::shared_ptr<const AnimatorController> rootController;
    std::shared_ptr<const Avatar> rootAvatar;
};

TEST_F(AnimatorTakeOver, TakesTheModelsAvatarAndControllerAndRebindsNextFrame) {
    ModelWith(SkinType::get_character3, true, true);
    skin->TryCloth(ShopType::Skin, std::int32_t(SkinType::get_character3));
    Animator* own = skin->currentskinCharacter->gameObject()->GetComponent<Animator>();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->avatar(), nullptr);
    EXPECT_EQ(root->avatar(), own->avatar());
    EXPECT_EQ(root->runtimeAnimatorController(), own->runtimeAnimatorController());
    EXPECT_NE(root->runtimeAnimatorController(), rootController);

    // Moves off the default state first, otherwise finding Idle later would prove nothing.
    // Update(0.f) applies the change of state without advancing time.
    root->Play("Run");
    root->Update(0.f);
    ASSERT_TRUE(root->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    Frame();  // the rebind starts the controller over from its default state
    EXPECT_TRUE(root->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTakeOver, KeepsItsOwnControllerWhenToldTo) {
    ModelWith(SkinType::get_character3, true, true);
    // The flag holds back the controller only; the model's avatar is taken over either way.
    skin->useAnimatorController = false;
    skin->TryCloth(ShopType::Skin, std::int32_t(SkinType::get_character3));
    EXPECT_NE(root->avatar(), rootAvatar);
    EXPECT_EQ(root->runtimeAnimatorController(), rootController);
}

struct ModelAnimator {
    const char* name;
    bool animator;
    bool avatar;
};
void PrintTo(const ModelAnimator& c, std::ostream* os) { *os << c.name; }

class ModelWithoutAvatar : public AnimatorTakeOver, public ::testing::WithParamInterface<ModelAnimator> {};

TEST_P(ModelWithoutAvatar, LeavesTheCharactersAnimatorAloneAndSkipsTheRebind) {
    if (GetParam().animator) {
        // The controller is present here, so the missing avatar alone decides that nothing is
        // taken over.
        ModelWith(SkinType::get_character3, GetParam().avatar, true);
    } else {
        SkinModel(SkinType::get_character3, true);
    }
    root->Play("Run");
    root->Update(0.f);
    skin->TryCloth(ShopType::Skin, std::int32_t(SkinType::get_character3));
    Frame();
    EXPECT_EQ(root->avatar(), rootAvatar);
    EXPECT_EQ(root->runtimeAnimatorController(), rootController);
    EXPECT_TRUE(root->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelWithoutAvatar,
                         ::testing::Values(ModelAnimator{"no_animator", false, false},
                                           ModelAnimator{"animator_without_avatar", true, false}),
                         vl::test::CaseName{});

// `materials` is the count expected after one frame: 2 when the outline has been appended behind
// the body material, 1 when the renderer is left as it was.
struct OutlineScene {
    const char* name;
    const char* scene;
    int materials;
};
void PrintTo(const OutlineScene& c, std::ostream* os) { *os << c.name; }

class Outline : public FoundationTest, public ::testing::WithParamInterface<OutlineScene> {};

TEST_P(Outline, IsAddedOnlyInTheSceneNamedInGame) {
    SwitchScene(GetParam().scene);
    GameObject* go = GameObject::Create("Body");
    auto* renderer = go->AddComponent<SkinnedMeshRenderer>();
    auto body = std::make_shared<Material>();
    body->name = "Body";
    renderer->set_sharedMaterial(body);
    auto* outline = go->AddComponent<OutlineControl>();
    auto outlineMat = std::make_shared<Material>();
    outlineMat->name = "Outline";
    outline->skinRenderer = renderer;
    outline->outlineMaterial = outlineMat;
    Frame();
    ASSERT_EQ(renderer->sharedMaterialCount(), GetParam().materials);
    EXPECT_EQ(renderer->GetSharedMaterial(0)->name, "Body");
    if (GetParam().materials == 2) {
        EXPECT_EQ(renderer->GetSharedMaterial(1)->name, "Outline");
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Outline,
                         ::testing::Values(OutlineScene{"in_game", "InGame", 2},
                                           OutlineScene{"lobby", "Lobby", 1},
                                           OutlineScene{"a_map", "Level 1", 1}),
                         vl::test::CaseName{});

// A press at startX followed by a move of dx pixels. The turn is -dx * 5 * kDt degrees, so 60
// pixels to the right give -60 * 5 / 60 = -5 degrees. The band runs from a tenth to nine tenths of
// the screen width.
struct Drag {
    const char* name;
    float startX;  // pixels on a 2400-pixel-wide screen; the band is 240..2160
    float dx;
    float turn;  // degrees about world up after the move frame
};
void PrintTo(const Drag& c, std::ostream* os) { *os << c.name; }

class LobbyRotation : public FoundationTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(LobbyRotation, TurnsAgainstTheDragOnlyFromTheCentreBand) {
    auto* rotator = GameObject::Create("LobbyCharacter")->AddComponent<LobbyCharacterRotator>();
    const Drag& d = GetParam();
    InputSimulator::PointerDown(MousePointer::kLeft, {d.startX, 500.f});
    // The press gets a frame of its own, so the move is measured from startX in the next one.
    Frame();
    InputSimulator::PointerMove(MousePointer::kLeft, {d.startX + d.dx, 500.f});
    Frame();
    const float yaw = rotator->transform()->eulerAngles().y;
    // eulerAngles reports 0 to 360, so a turn of -5 reads as 355; subtracting 360 brings it back
    // to -5 for the comparison.
    const float signedYaw = yaw > 180.f ? yaw - 360.f : yaw;
    EXPECT_NEAR(signedYaw, d.turn, 1e-3f);
    EXPECT_EQ(rotator->isDragging, d.turn != 0.f);

    InputSimulator::PointerUp(MousePointer::kLeft);
    Frame();
    EXPECT_FALSE(rotator->isDragging);
}

// Where the press began decides, not where the pointer goes: left_of_band moves from 200 to 260
// and right_of_band from 2200 to 2140, both ending inside the band without a turn. band_edge
// starts on 240 itself, so the limit belongs to the band.
INSTANTIATE_TEST_SUITE_P(Presses, LobbyRotation,
                         ::testing::Values(Drag{"centre_right", 1200.f, 60.f, -60.f * 5.f * kDt},
                                           Drag{"centre_left", 1200.f, -30.f, 30.f * 5.f * kDt},
                                           Drag{"band_edge", 240.f, 60.f, -60.f * 5.f * kDt},
                                           Drag{"left_of_band", 200.f, 60.f, 0.f},
                                           Drag{"right_of_band", 2200.f, -60.f, 0.f}),
                         vl::test::CaseName{});

class Followers : public FoundationTest {};

TEST_F(Followers, PetHoversBehindAtAWorldOffsetAndTrailCircles) {
    GameObject* player = GameObject::Create("Player");
    player->transform()->set_position({1.f, 0.f, 2.f});
    player->transform()->set_eulerAngles({0.f, 90.f, 0.f});  // the offset does not turn with the player
    auto* pet = GameObject::Create("Pet")->AddComponent<PetFollower>();
    pet->player = player->transform();
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailFollow>();
    trail->center = player->transform();
    Frame();

    // A height of 1.5 with a swing of 0.2, read one frame in: 0.2 * sin(2 / 60) is about 0.0067,
    // so y is near 1.5067. The player stands at y = 0, so nothing is added to it.
    const float bob = 1.5f + 0.2f * std::sin(kDt * 2.f);
    const Vector3 p = pet->transform()->position();
    EXPECT_NEAR(p.x, 1.f, 1e-4f);  // sin(180 degrees) = 0
    EXPECT_NEAR(p.y, bob, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);  // 2 m along -z
    const Vector3 t = trail->transform()->position();
    // The trail circles the centre at radius 2 in the x-y plane, with the elapsed seconds as the
    // angle in radians. After one frame that is 1/60, giving x of about 2.9997 and y of about
    // 0.0333, while z keeps the centre's 2.
    EXPECT_NEAR(t.x, 1.f + 2.f * std::cos(kDt), 1e-4f);
    EXPECT_NEAR(t.y, 2.f * std::sin(kDt), 1e-4f);
    EXPECT_NEAR(t.z, 2.f, 1e-4f);
}

}  // namespace
}  // namespace foundation_test

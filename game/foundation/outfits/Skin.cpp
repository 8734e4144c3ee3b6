/*
 * Turns outfit values into pooled models and keeps a reference to what it spawned, so that each
 * piece can go back to its pool before another takes its place. The values come either from the
 * player data or one at a time through TryCloth. The skin model is the base: wings and trails hang
 * on its points, so changing it puts them on again from balosType and trailType. The pet hangs on
 * the character itself and is independent of the skin.
 */
#include "game/foundation/outfits/Skin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/player/UserData.h"
#include "game/foundation/pools/SimplePool.h"
#include "game/foundation/tools/EnumNames.h"

VL_COMPONENT(Skin, fields.Base<GameUnit>()
                       .Add("skinType", &Skin::skinType)
                       .Add("weaponType", &Skin::weaponType)
                       .Add("petType", &Skin::petType)
                       .Add("trailType", &Skin::trailType)
                       .Add("balosType", &Skin::balosType)
                       .Add("pet", &Skin::pet)
                       .Add("rightHand", &Skin::rightHand)
                       .Add("rootAnimator", &Skin::rootAnimator)
                       .Add("useAnimatorController", &Skin::useAnimatorController));

namespace {

// The item's number passes through unchanged and unchecked: get_pet1 is 39 and becomes the pool
// key 39. An item enumeration and PoolType must therefore keep the same numbers.
template <class T>
PoolType KeyOf(T item) {
    return static_cast<PoolType>(static_cast<std::int32_t>(item));
}

}  // namespace

// When there is no player data the fields keep their values, so a following WearClothes dresses
// the outfit they already held. The weapon is not read.
void Skin::OnTakeClothsData() {
    UserData* data = UserData::Ins();
    if (!data) return;  // Ins() has logged why
    skinType = data->playerSkin;
    petType = data->playerPet;
    trailType = data->playerTrail;
    balosType = data->playerBalo;
}

void Skin::WearClothes() {
    // The skin comes first because it supplies the points on which trails and wings are spawned.
    ChangeSkin(skinType);
    ChangePet(petType);
    ChangeTrail(trailType);
    ChangeBalos(balosType);
    // Raised last, so listeners find every slot already dressed.
    OnChangeCloth.Invoke();
}

void Skin::OnInit() {
    OnTakeClothsData();
    WearClothes();
}

// Each dressing case empties its slot itself, because the Change methods for pet, wings and trail
// return at once on a "none" value and would leave the old item showing. The field is set before
// the change. The number is cast without a check, so the caller must pass one that belongs to the
// slot's enumeration.
void Skin::TryCloth(ShopType slot, std::int32_t item) {
    switch (slot) {
        case ShopType::Pet:
            DespawnPet();
            petType = static_cast<PetType>(item);
            ChangePet(petType);
            break;
        case ShopType::Balo:
            DespawnBalos();
            balosType = static_cast<BaloType>(item);
            ChangeBalos(balosType);
            break;
        case ShopType::Trail:
            DespawnTrails();
            trailType = static_cast<TrailType>(item);
            ChangeTrail(trailType);
            break;
        case ShopType::Skin:
            DespawnSkinModel();
            skinType = static_cast<SkinType>(item);
            ChangeSkin(skinType);
            break;
        case ShopType::Weapon:
            break;
    }
    OnChangeCloth.Invoke();
}

void Skin::TakeOffClothes() {
    DespawnPet();
    DespawnTrails();
    DespawnBalos();
    DespawnSkinModel();
}

void Skin::DespawnAccessory() {
    if (Trail* trail = currentTrail.get()) SimplePool::Despawn(trail);
    currentTrail = nullptr;
}

// The old model goes back before the new one is spawned. If the spawn gives nothing, the wings
// point and trail points are emptied, so no later call spawns onto the returned model's points.
void Skin::ChangeSkin(SkinType skin) {
    DespawnSkinModel();
    SkinCharacter* model = SimplePool::Spawn<SkinCharacter>(KeyOf(skin), TF());
    currentskinCharacter = model;
    // Without a model (no pool for that skin, logged by the pool) wings and trails have no points.
    wings = model ? model->WingsPoint.get() : nullptr;
    trailPoints = model ? model->TrailPoints : std::vector<vl::Ref<vl::Transform>>{};

    vl::Animator* root = rootAnimator.get();
    vl::Animator* own = model ? model->gameObject()->GetComponent<vl::Animator>() : nullptr;
    // The controller is taken only together with an avatar. A model without its own animator or
    // avatar leaves the character's animator as it was.
    if (root && own && own->avatar()) {
        root->set_avatar(own->avatar());
        if (useAnimatorController && own->runtimeAnimatorController())
            root->set_runtimeAnimatorController(own->runtimeAnimatorController());
        vl::StartCoroutine(this, RebindNextFrame());
    }

    // These read the fields, not a parameter, so balosType and trailType must already hold the
    // wanted outfit.
    ChangeBalos(balosType);
    ChangeTrail(trailType);
}

void Skin::ChangePet(PetType petT) {
    if (petT == PetType::Pet_None) return;
    DespawnPet();
    // A character without a pet point keeps the pet at its own origin rather than at the scene's.
    vl::Transform* at = pet.get() ? pet.get() : TF();
    currentPet = SimplePool::Spawn<Pet>(KeyOf(petT), at);
}

// Spawns one trail per usable point: with three points of which one is empty, currentTrails ends
// with at most two entries. A spawn that returns null is not recorded.
void Skin::ChangeTrail(TrailType trail) {
    if (trail == TrailType::Trail_None) return;
    DespawnTrails();
    for (const vl::Ref<vl::Transform>& point : trailPoints) {
        vl::Transform* at = point.get();
        if (!at) continue;
        if (Trail* spawned = SimplePool::Spawn<Trail>(KeyOf(trail), at)) currentTrails.emplace_back(spawned);
    }
}

void Skin::ChangeBalos(BaloType balos) {
    if (balos == BaloType::WingsNone) return;
    // The old wings go before the point is looked up, so a model without a wings point does not
    // keep the previous pair.
    DespawnBalos();
    vl::Transform* at = wings.get();
    if (!at) {
        // Wings belong on the model's back; a model without a wings point shows none.
        vl::LogWarningFormat("Skin {}: the skin model has no WingsPoint; wings {} not shown.",
                             gameObject()->name(), MainGame::EnumName(balos));
        return;
    }
    currentbalos = SimplePool::Spawn<Balo>(KeyOf(balos), at);
}

void Skin::DespawnPet() {
    // The reference is tested because it may be empty, and cleared afterwards so that a second
    // call does not return the same pet twice.
    if (Pet* p = currentPet.get()) SimplePool::Despawn(p);
    currentPet = nullptr;
}

void Skin::DespawnTrails() {
    for (const vl::Ref<Trail>& trail : currentTrails) {
        if (Trail* t = trail.get()) SimplePool::Despawn(t);
    }
    // Without this the next call would return the same trails to the pool again.
    currentTrails.clear();
}

void Skin::DespawnBalos() {
    if (Balo* b = currentbalos.get()) SimplePool::Despawn(b);
    currentbalos = nullptr;
}

void Skin::DespawnSkinModel() {
    if (SkinCharacter* model = currentskinCharacter.get()) SimplePool::Despawn(model);
    currentskinCharacter = nullptr;
}

vl::Routine Skin::RebindNextFrame() {
    co_await vl::NextFrame{};
    // Read again after the wait, since the animator may have gone during that frame.
    if (vl::Animator* root = rootAnimator.get()) {
        root->Rebind();
        // A zero time step evaluates the animator at once without advancing the animation.
        root->Update(0.f);
    }
}

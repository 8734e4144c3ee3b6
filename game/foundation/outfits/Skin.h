#pragma once
// Dresses a character from pooled models: a skin model under its own transform, a pet under `pet`, wings
// and trails on the skin model's attachment points. Every item's number is its pool key. The outfit it
// shows is in its fields; the equipped outfit is the player data's, read by OnTakeClothsData. Listeners
// that depend on the dressed model re-read it when OnChangeCloth is raised.
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/async/Event.h"
#include "engine/async/Routine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/foundation/outfits/Balo.h"
#include "game/foundation/outfits/Pet.h"
#include "game/foundation/outfits/SkinCharacter.h"
#include "game/foundation/outfits/Trail.h"
#include "game/foundation/player/BaloType.h"
#include "game/foundation/player/PetType.h"
#include "game/foundation/player/ShopType.h"
#include "game/foundation/player/SkinType.h"
#include "game/foundation/player/TrailType.h"
#include "game/foundation/player/WeaponType.h"
#include "game/foundation/pools/GameUnit.h"
#include "game/foundation/ports/ISkin.h"

class Skin : public GameUnit, public ISkin {
public:
    // The outfit shown, or about to be shown by WearClothes.
    SkinType skinType = SkinType::get_character1;
    WeaponType weaponType = WeaponType::W_Candy_1;  // kept for the editor; no dressing reads it
    PetType petType = PetType::get_pet1;
    TrailType trailType = TrailType::Trail_None;
    BaloType balosType = BaloType::WingsNone;

    vl::Ref<vl::Transform> pet;                       // editor-set: where the pet is spawned
    vl::Ref<vl::Transform> rightHand;                 // editor-set; nothing reads it
    std::vector<vl::Ref<vl::Transform>> trailPoints;  // the dressed model's trail points
    std::vector<vl::Ref<Trail>> currentTrails;        // one per non-empty trail point
    vl::Ref<vl::Transform> wings;                     // the dressed model's wings point
    vl::Ref<Trail> currentTrail;                      // only DespawnAccessory reads it
    vl::Ref<Pet> currentPet;
    vl::Ref<SkinCharacter> currentskinCharacter;
    vl::Ref<Balo> currentbalos;
    vl::Ref<vl::Animator> rootAnimator;  // editor-set: the character's animator that drives the model
    bool useAnimatorController = true;   // also take the model's controller, not only its avatar

    vl::Event<> OnChangeCloth;  // raised after every dressing

    // Copies the player data's equipped outfit into the fields; changes nothing visible.
    void OnTakeClothsData() override;
    // Skin, pet, trail, wings from the fields, in that order; a "none" value leaves its slot as it is.
    void WearClothes() override;
    void OnInit();  // OnTakeClothsData, then WearClothes
    // Empties the slot, then dresses it with `item` (so a "none" item leaves it empty). Stores nothing.
    // The weapon slot changes nothing; OnChangeCloth is raised in every case.
    void TryCloth(ShopType slot, std::int32_t item) override;
    // Pet, every trail, wings, then the skin model go back to their pools.
    void TakeOffClothes();
    void DespawnAccessory();

    // Returns the current model, spawns the new one, takes its attachment points and animator, then
    // moves wings and trails onto it. Does not set skinType.
    void ChangeSkin(SkinType skin);
    void ChangePet(PetType petT);       // Pet_None: nothing
    void ChangeTrail(TrailType trail);  // Trail_None: nothing
    void ChangeBalos(BaloType balos);   // WingsNone: nothing

private:
    void DespawnPet();
    void DespawnTrails();
    void DespawnBalos();
    void DespawnSkinModel();
    // The character's animator binds the avatar it was given one frame after the model came.
    vl::Routine RebindNextFrame();
};

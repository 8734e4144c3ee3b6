/*
 * Awake looks up the animator and starts a coroutine, which rechecks the reference after its
 * one-frame wait before rebinding.
 */
#include "game/foundation/outfits/Anim.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(Anim);

void Anim::Awake() {
    animator = gameObject()->GetComponent<vl::Animator>();
    vl::StartCoroutine(this, RebindLater());
}

vl::Routine Anim::RebindLater() {
    co_await vl::NextFrame{};
    if (vl::Animator* a = animator.get()) a->Rebind();
}

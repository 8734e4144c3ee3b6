/*
 * Awake settles which audio source to use and registers the footstep receiver, which plays it.
 */
#include "game/character/companions/SimpleFootstep.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace Tarvick::Components {

VL_COMPONENT(SimpleFootstep, fields.Add("audioSource", &SimpleFootstep::audioSource));

void SimpleFootstep::Awake() {
    if (!audioSource) audioSource = GetComponent<vl::AudioSource>();
    RegisterReceiver("OnFootstep", &SimpleFootstep::OnFootstep);
}

void SimpleFootstep::OnFootstep(const vl::AnimationEvent& event) {
    // Exactly 0.5 is rejected too: an even blend of two clips is silent, while 0.7 against 0.3
    // steps once.
    if (event.animatorClipInfo.weight <= kMinClipWeight) return;
    if (vl::AudioSource* source = audioSource.get()) source->Play();
}

}  // namespace Tarvick::Components

#pragma once
// SimpleFootstep: plays its audio source on the animation's footstep events ("OnFootstep"), only for
// the clip that dominates the blend (weight above 0.5), so blended walk and run clips do not both step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vl {
class AudioSource;
struct AnimationEvent;
}  // namespace vl

namespace Tarvick::Components {

class SimpleFootstep : public vl::Component {
public:
    static constexpr float kMinClipWeight = 0.5f;

    void Awake() override;
    void OnFootstep(const vl::AnimationEvent& event);

    vl::Ref<vl::AudioSource> audioSource;  // editor-set; the object's own when not set
};

}  // namespace Tarvick::Components

#pragma once
// CharacterAudioPlayer: the character's voice. Plays a clip, or one of its list at random, through the
// audio service's sound playback (at the effects volume). Animation events reach it by name:
// "PlayAudio" plays the first clip of the list, "PlayRandomAudio" a random one.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Tarvick::Components {

class CharacterAudioPlayer : public vl::Component {
public:
    void Awake() override;

    void PlayAudio(const vl::AudioClipRef& clip);
    // One clip of `clips` at random; nothing for an empty list.
    void PlayRandomAudio(const std::vector<vl::AudioClipRef>& clips);

    std::vector<vl::AudioClipRef> audioClips;  // editor-set
};

}  // namespace Tarvick::Components

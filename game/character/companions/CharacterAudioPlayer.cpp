/*
 * Both message receivers end in PlayAudio, which looks up the audio service at each call and hands
 * it the clip. An unset clip or an empty list is passed over in silence.
 */
#include "game/character/companions/CharacterAudioPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/audio/IAudioService.h"

namespace Tarvick::Components {

VL_COMPONENT(CharacterAudioPlayer, fields.Add("audioClips", &CharacterAudioPlayer::audioClips));

void CharacterAudioPlayer::Awake() {
    RegisterReceiver("PlayAudio", [this](const vl::MessageArg&) {
        // front() on an empty vector is undefined, hence the check.
        if (!audioClips.empty()) PlayAudio(audioClips.front());
    });
    RegisterReceiver("PlayRandomAudio", [this](const vl::MessageArg&) { PlayRandomAudio(audioClips); });
}

void CharacterAudioPlayer::PlayAudio(const vl::AudioClipRef& clip) {
    if (!clip) return;
    auto* audio = MainGame::Services::Interfaces::IAudioService::instance.get();
    if (!audio) {
        vl::LogWarning(gameObject()->name() + ": no audio service; the voice is not played", this);
        return;
    }
    audio->PlaySound(clip);
}

void CharacterAudioPlayer::PlayRandomAudio(const std::vector<vl::AudioClipRef>& clips) {
    if (clips.empty()) return;
    // Relies on Range leaving out its upper bound: three clips must give an index of 0 to 2.
    PlayAudio(clips[static_cast<std::size_t>(vl::Random::Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace Tarvick::Components

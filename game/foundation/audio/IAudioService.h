#pragma once
// IAudioService: the game's music and sound effects. Music plays on its own source at half of the stored
// music level; effects play as overlapping one-shots at the stored effects level. Levels are 0..1.
//
// `instance` lives on the interface so callers need this header alone; AudioService sets it when it
// starts and inherits the slot, so `AudioService::instance` is this same slot. Empty until the boot
// scene's loader has started the audio service.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/foundation/audio/MusicClipData.h"
#include "game/foundation/audio/SoundFXData.h"

namespace MainGame::Services::Interfaces {

class IAudioService {
public:
    inline static vl::Ref<IAudioService> instance;

    virtual ~IAudioService() = default;

    // An index outside its list, or an empty list, is an error logged; nothing changes then.
    virtual void PlayMusic(MusicClipData clip) = 0;  // from its start; ends a special track
    virtual void PauseMusic() = 0;
    virtual void PlayMusic() = 0;  // the music source's current clip
    virtual void NextMusic() = 0;  // the next numbered track; nothing during a special track
    virtual void SetMuteMusic(bool mute) = 0;
    virtual void PlaySfx(SoundFXData data) = 0;  // once, over whatever plays
    virtual void PlaySound(const vl::AudioClipRef& clip) = 0;
    virtual void SetMuteSfx(bool mute) = 0;
    virtual void StopMusic() = 0;
    virtual void ChangedSound(float level) = 0;             // effects volume = level; the level is stored
    virtual void ChangedMusic(float level) = 0;             // music volume = level / 2; the level is stored
    virtual float GetSound() = 0;                           // the stored effects level (1 when never set)
    virtual float GetMusic() = 0;                           // the stored music level (1 when never set)
    virtual void PlaySpecialMusic(std::int32_t index) = 0;  // from its start; NextMusic then does nothing
    // Ends a special track; a track that is already the music source's clip goes on without a restart.
    virtual void PlayMusic(std::int32_t index) = 0;
};

}  // namespace MainGame::Services::Interfaces

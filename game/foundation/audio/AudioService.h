#pragma once
// AudioService: the persistent service that plays the game's music and sound effects (see
// IAudioService). It starts with the saved volumes applied and music track 0 playing; the music goes on
// across scene loads. Tracks are counted by NextMusic from `indexMusic`, which only NextMusic moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/framework/Singleton.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class AudioSource;
}

namespace MainGame::Services {

class AudioService final : public Utils::Singleton<AudioService>, public Interfaces::IAudioService {
public:
    AudioService();

    // Publishes `instance`, applies and stores again the saved levels, starts music track 0.
    void Initial() override;

    void PlayMusic(MusicClipData clip) override;
    void PauseMusic() override;
    void PlayMusic() override;
    void NextMusic() override;
    void SetMuteMusic(bool mute) override;
    void PlaySfx(SoundFXData data) override;
    void PlaySound(const vl::AudioClipRef& clip) override;
    void SetMuteSfx(bool mute) override;
    void StopMusic() override;
    // A level outside 0..1 is clamped to it; a level that is not a number is refused with an error and
    // nothing is stored.
    void ChangedSound(float level) override;
    void ChangedMusic(float level) override;
    float GetSound() override;
    float GetMusic() override;
    void PlaySpecialMusic(std::int32_t index) override;
    void PlayMusic(std::int32_t index) override;

    bool isPlayingSpecialMusic() const { return isPlayingSpecialMusic_; }
    std::int32_t indexMusic() const { return indexMusic_; }

    static constexpr const char* keyMusic = "musicVolume";  // stored as "user_volume_" + name
    static constexpr const char* keySound = "soundVolume";
    static constexpr float kMusicBase = 0.5f;  // music plays at half of its level
    static constexpr float kSoundBase = 1.f;

    vl::Ref<vl::AudioSource> bgMusic;                 // the music; loops
    vl::Ref<vl::AudioSource> soundFX;                 // the effects, as one-shots
    std::vector<vl::AudioClipRef> soundClips;         // by SoundFXData
    std::vector<vl::AudioClipRef> musicClips;         // by track number
    std::vector<vl::AudioClipRef> musicSpecialClips;  // by special track number

private:
    void ChangeVolume(vl::AudioSource* source, const char* name, float base, float level);
    // The clip at `index` of `list`, or null with an error naming the operation and the list.
    const vl::AudioClipRef* ClipAt(const std::vector<vl::AudioClipRef>& list, std::int32_t index,
                                   const char* listName, const char* operation);
    // The source, or null with an error naming the operation.
    vl::AudioSource* Source(const vl::Ref<vl::AudioSource>& source, const char* fieldName,
                            const char* operation);
    float StoredLevel(const char* name);  // 1 in place of a damaged stored level
    void PlayFromStart(vl::AudioSource* source, const vl::AudioClipRef& clip);

    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;
    bool isPlayingSpecialMusic_ = false;
    std::int32_t indexMusic_ = 0;
};

}  // namespace MainGame::Services

/*
 * Plays music and effects through two separate audio sources and keeps their volume levels in the
 * preference store. Initial has to run first: it publishes the shared instance, applies the stored
 * levels and starts the first track. Later calls look up a source and, where needed, a clip
 * through helpers that log and return null, so a failed lookup ends in a skipped action. The
 * special-music flag and the track counter are the only playback state kept here, and NextMusic
 * depends on both.
 */
#include "game/foundation/audio/AudioService.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "game/foundation/prefs/GamePreference.h"

namespace MainGame::Services {

VL_COMPONENT(AudioService, fields.Add("bgMusic", &AudioService::bgMusic)
                               .Add("soundFX", &AudioService::soundFX)
                               .Add("soundClips", &AudioService::soundClips)
                               .Add("musicClips", &AudioService::musicClips)
                               .Add("musicSpecialClips", &AudioService::musicSpecialClips));

// The preference store is fetched at construction because Initial already reads and writes levels
// through it.
AudioService::AudioService()
    : preferenceService(Scripts::GameService::Preference::GamePreference::Instance()) {}

void AudioService::Initial() {
    instance = vl::Ref<IAudioService>(this);
    vl::AudioSource* music = Source(bgMusic, "bgMusic", "start-up");
    vl::AudioSource* fx = Source(soundFX, "soundFX", "start-up");
    // Levels are applied before the first track starts, so it is heard at the saved volume from
    // the beginning. A stored music level of 0.8 sets the source to 0.5 * 0.8 = 0.4.
    ChangeVolume(music, keyMusic, kMusicBase, StoredLevel(keyMusic));
    ChangeVolume(fx, keySound, kSoundBase, StoredLevel(keySound));
    const vl::AudioClipRef* first = ClipAt(musicClips, 0, "musicClips", "start-up");
    if (music && first) PlayFromStart(music, *first);
}

// ---- helpers ----

vl::AudioSource* AudioService::Source(const vl::Ref<vl::AudioSource>& source, const char* fieldName,
                                      const char* operation) {
    vl::AudioSource* s = source.get();
    if (!s) {
        vl::LogError(vl::Format("AudioService on '{0}': {1} is not set; {2} cannot reach it",
                                gameObject()->name(), fieldName, operation),
                     this);
    }
    return s;
}

const vl::AudioClipRef* AudioService::ClipAt(const std::vector<vl::AudioClipRef>& list, std::int32_t index,
                                             const char* listName, const char* operation) {
    const auto count = static_cast<std::int32_t>(list.size());
    // An empty list gets its own message, since the range text below would otherwise read "0 to
    // -1".
    if (count == 0) {
        vl::LogError(vl::Format("AudioService on '{0}': {1} is empty; {2} does nothing", gameObject()->name(),
                                listName, operation),
                     this);
        return nullptr;
    }
    // The count is signed so that a negative index compares correctly here. With three clips, 0 to
    // 2 pass while -1 and 3 are refused; enum values cast by the callers go through the same test.
    if (index < 0 || index >= count) {
        vl::LogError(vl::Format("AudioService on '{0}': {1}({2}) is outside {3} (0 to {4}); nothing played",
                                gameObject()->name(), operation, index, listName, count - 1),
                     this);
        return nullptr;
    }
    // This points into the caller's vector, so it must be used before that list is changed.
    return &list[static_cast<std::size_t>(index)];
}

// Replaces only NaN and infinity. A finite level outside 0..1 passes through and is clamped later
// by ChangeVolume.
float AudioService::StoredLevel(const char* name) {
    const float level = preferenceService->GetVolumeSound(name);
    if (std::isfinite(level)) return level;
    // Stored back as the default by the start-up step, so the damage does not outlive this session.
    vl::LogError(vl::Format("AudioService: the stored {0} level is not a number; using 1", name), this);
    return 1.f;
}

// The source must not be null; callers check it first.
void AudioService::PlayFromStart(vl::AudioSource* source, const vl::AudioClipRef& clip) {
    source->set_clip(clip);
    // Play on a paused source would resume where it was held.
    if (source->isPaused()) source->Stop();
    source->Play();
}

void AudioService::ChangeVolume(vl::AudioSource* source, const char* name, float base, float level) {
    // Tested before the clamp because NaN compares false with both bounds, and because infinity is
    // to be refused, not turned into 1.
    if (!std::isfinite(level)) {
        vl::LogError(
            vl::Format("AudioService: the {0} level {1} is not a number; volume and stored level kept", name,
                       level),
            this);
        return;
    }
    level = vl::Mathf::Clamp01(level);
    // Only the source gets the scaled volume; the plain level is what is stored. Storing the
    // scaled one would halve the music at every start: 0.8, then 0.4, then 0.2. A missing source
    // does not stop the level from being stored.
    if (source) source->set_volume(base * level);
    preferenceService->SetVolumeSound(name, level);
}

// ---- music ----

void AudioService::PlayMusic(MusicClipData clip) {
    vl::AudioSource* music = Source(bgMusic, "bgMusic", "PlayMusic");
    const vl::AudioClipRef* c =
        ClipAt(musicClips, static_cast<std::int32_t>(clip), "musicClips", "PlayMusic");
    // Both lookups have already run, so a missing source and a bad index are each logged. Leaving
    // before the flag changes keeps a special track's state intact when the request fails.
    if (!music || !c) return;
    isPlayingSpecialMusic_ = false;
    PlayFromStart(music, *c);
}

void AudioService::PauseMusic() {
    if (vl::AudioSource* music = Source(bgMusic, "bgMusic", "PauseMusic")) music->Pause();
}

void AudioService::PlayMusic() {
    // Resumes a paused clip where it was held, and leaves the special-music flag and the track
    // counter alone.
    if (vl::AudioSource* music = Source(bgMusic, "bgMusic", "PlayMusic")) music->Play();
}

void AudioService::NextMusic() {
    // Asked before the source lookup, so a call during a special track is silent and logs nothing.
    if (isPlayingSpecialMusic_) return;
    vl::AudioSource* music = Source(bgMusic, "bgMusic", "NextMusic");
    if (!music) return;
    if (musicClips.empty()) {
        ClipAt(musicClips, 0, "musicClips", "NextMusic");  // logs the empty list
        return;
    }
    // The counter starts at 0, the track Initial plays, so with three tracks successive calls give
    // 1, 2, 0. PlayMusic does not move it: after PlayMusic(2) with the counter at 0, the next
    // track is 1.
    ++indexMusic_;
    if (indexMusic_ >= static_cast<std::int32_t>(musicClips.size())) indexMusic_ = 0;
    PlayFromStart(music, musicClips[static_cast<std::size_t>(indexMusic_)]);
}

void AudioService::SetMuteMusic(bool mute) {
    if (vl::AudioSource* music = Source(bgMusic, "bgMusic", "SetMuteMusic")) music->mute = mute;
}

void AudioService::StopMusic() {
    // The special-music flag stays as it is, so NextMusic still does nothing after a special track
    // is stopped, until a PlayMusic call with a track clears it.
    if (vl::AudioSource* music = Source(bgMusic, "bgMusic", "StopMusic")) music->Stop();
}

void AudioService::PlaySpecialMusic(std::int32_t index) {
    vl::AudioSource* music = Source(bgMusic, "bgMusic", "PlaySpecialMusic");
    const vl::AudioClipRef* c = ClipAt(musicSpecialClips, index, "musicSpecialClips", "PlaySpecialMusic");
    if (!music || !c) return;
    isPlayingSpecialMusic_ = true;
    PlayFromStart(music, *c);
}

void AudioService::PlayMusic(std::int32_t index) {
    vl::AudioSource* music = Source(bgMusic, "bgMusic", "PlayMusic");
    const vl::AudioClipRef* c = ClipAt(musicClips, index, "musicClips", "PlayMusic");
    if (!music || !c) return;
    isPlayingSpecialMusic_ = false;
    // The flag is cleared before this return, so NextMusic works again even when the clip is
    // unchanged. Only the clips are compared: a paused or stopped source with this clip is not
    // started here, which is what PlayMusic() without a track is for.
    if (music->clip() == *c) return;  // the same track goes on, across scene loads too
    PlayFromStart(music, *c);
}

// ---- effects ----

void AudioService::PlaySfx(SoundFXData data) {
    vl::AudioSource* fx = Source(soundFX, "soundFX", "PlaySfx");
    const vl::AudioClipRef* c = ClipAt(soundClips, static_cast<std::int32_t>(data), "soundClips", "PlaySfx");
    if (fx && c) fx->PlayOneShot(*c);
}

void AudioService::PlaySound(const vl::AudioClipRef& clip) {
    if (vl::AudioSource* fx = Source(soundFX, "soundFX", "PlaySound")) fx->PlayOneShot(clip);
}

void AudioService::SetMuteSfx(bool mute) {
    // Muting is separate from volume, so the stored level survives and applies again once unmuted.
    if (vl::AudioSource* fx = Source(soundFX, "soundFX", "SetMuteSfx")) fx->mute = mute;
}

// ---- volumes ----

void AudioService::ChangedSound(float level) {
    ChangeVolume(Source(soundFX, "soundFX", "ChangedSound"), keySound, kSoundBase, level);
}

void AudioService::ChangedMusic(float level) {
    ChangeVolume(Source(bgMusic, "bgMusic", "ChangedMusic"), keyMusic, kMusicBase, level);
}

// Returns the stored level, not the source's scaled volume, and without the finite check that
// StoredLevel makes.
float AudioService::GetSound() { return preferenceService->GetVolumeSound(keySound); }
float AudioService::GetMusic() { return preferenceService->GetVolumeSound(keyMusic); }

}  // namespace MainGame::Services

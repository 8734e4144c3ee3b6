#pragma once
// Plays clips headless: a source knows what it plays, where in the clip it is and when the clip ends,
// and records every call it accepts in the AudioLog. Playback runs on unscaled time (as a sound card
// does): pausing the game's time scale does not stretch a sound.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace vl {

template <class T>
class FieldList;
enum class AudioEvent : std::uint8_t;

class AudioSource final : public Component {
public:
    const AudioClipRef& clip() const { return clip_; }
    // Another clip stops what the source's own voice plays (one-shots go on); not recorded as a Stop.
    void set_clip(AudioClipRef clip);

    float volume() const { return volume_; }
    void set_volume(float v);  // clamped to 0..1; non-finite is refused with an error

    bool mute = false;        // still "playing", only silent
    bool loop = false;        // the own voice restarts at the clip's end; one-shots never loop
    bool playOnAwake = true;  // plays the clip whenever the source becomes active and enabled

    // Plays the clip from its start; on a paused source it resumes instead. No clip, or a source that
    // is not active and enabled, is refused with a log line naming the object.
    void Play();
    // Plays `clip` once on top of whatever plays, without changing `clip()`; volumeScale is clamped to 0..1.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.f);
    // Holds every voice (own and one-shots) where it is.
    void Pause();
    void UnPause();
    // Ends every voice; the position goes back to 0.
    void Stop();

    // True while the own voice or a one-shot plays and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip of the own voice (0 when stopped).
    float time() const;
    void set_time(float seconds);  // clamped to the clip's length

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void VlDescribeFields(AudioSource*, FieldList<AudioSource>&);

    struct Voice {
        float length = 0.f;      // seconds
        double offset = 0.0;     // seconds into the clip at `startedAt`
        double startedAt = 0.0;  // unscaled time the voice last (re)started running
        bool active = false;
    };
    double Position(const Voice& v) const;  // seconds into the clip, unwrapped
    bool Ended(const Voice& v, bool looping) const;
    float ClipLength(const AudioClip* c) const;  // non-finite or negative lengths count as 0, with an error
    void Note(AudioEvent event, const AudioClip* c, float scale);
    void StopVoices();

    AudioClipRef clip_;
    float volume_ = 1.f;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;  // ended ones are reused
};

}  // namespace vl

/*
 * Models playback as arithmetic on unscaled time: a voice stores its clip length, an offset and
 * the moment it started, and its position is worked out on demand. Nothing runs per frame, so a
 * voice that has run out keeps its active flag until it is reused or stopped, and callers must ask
 * Ended instead of reading the flag. Pausing folds the elapsed time into the offsets and resuming
 * stamps a new start, so one paused flag serves the own voice and the one-shots alike. Accepted
 * play, pause and stop calls finish in Note, which writes the log entry.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace vl {

namespace {
double Now() { return Time::unscaledTimeAsDouble(); }
std::string Where(const AudioSource* s) { return "AudioSource on '" + s->gameObject()->name() + "'"; }
}  // namespace

float AudioSource::ClipLength(const AudioClip* c) const {
    if (!c) return 0.f;
    if (!std::isfinite(c->length) || c->length < 0.f) {
        LogErrorFormat(this, "{}: clip '{}' has an invalid length {}; played as length 0", Where(this),
                       c->name, c->length);
        return 0.f;
    }
    return c->length;
}

// A paused voice already has its elapsed time in offset, so startedAt is ignored. Running with
// offset 1.5, started at 10 and now 12, the result is 3.5; a looping voice runs past its length
// here and time() wraps it.
double AudioSource::Position(const Voice& v) const {
    if (!v.active) return 0.0;
    return paused_ ? v.offset : v.offset + (Now() - v.startedAt);
}

bool AudioSource::Ended(const Voice& v, bool looping) const {
    if (!v.active) return true;
    // A looping voice of length 0 falls through and ends at once; without the length test it would
    // count as playing forever.
    if (looping && v.length > 0.f) return false;
    return Position(v) >= v.length;
}

// The logged volume is the product, so volume 0.5 with scale 0.4 records 0.2; mute is logged
// beside it and does not zero it.
void AudioSource::Note(AudioEvent event, const AudioClip* c, float scale) {
    AudioLog::Record(AudioLogEntry{event, GetInstanceID(), gameObject()->name(), c ? c->name : std::string(),
                                   volume_ * scale, mute, loop, Now(), Time::frameCount()});
}

void AudioSource::set_clip(AudioClipRef clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    main_.active = false;
}

void AudioSource::set_volume(float v) {
    if (!std::isfinite(v)) {
        LogErrorFormat(this, "{}: volume {} is not a number; kept {}", Where(this), v, volume_);
        return;
    }
    volume_ = Mathf::Clamp01(v);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        LogWarningFormat(this, "{}: cannot play a disabled audio source", Where(this));
        return;
    }
    if (!clip_) {
        LogErrorFormat(this, "{}: Play with no clip", Where(this));
        return;
    }
    const double now = Now();
    if (paused_) {
        // Resumes every voice; the own voice restarts only when it had already ended.
        paused_ = false;
        // One-shots need the new start whether or not the own voice resumes below, or the time
        // spent paused would count as played.
        for (Voice& v : oneShots_) v.startedAt = now;
        if (main_.active && !Ended(main_, loop)) {
            main_.startedAt = now;
            Note(AudioEvent::Play, clip_.get(), 1.f);
            return;
        }
    }
    main_.active = true;
    main_.length = ClipLength(clip_.get());
    main_.offset = 0.0;
    main_.startedAt = now;
    Note(AudioEvent::Play, clip_.get(), 1.f);
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        LogWarningFormat(this, "{}: cannot play a disabled audio source", Where(this));
        return;
    }
    if (!clip) {
        LogErrorFormat(this, "{}: PlayOneShot with no clip", Where(this));
        return;
    }
    if (!std::isfinite(volumeScale)) volumeScale = 1.f;
    volumeScale = Mathf::Clamp01(volumeScale);
    // The vector grows only when no voice has ended. While paused, Ended looks at the held offset
    // alone, so a held voice is not taken over.
    Voice* slot = nullptr;
    for (Voice& v : oneShots_) {
        if (Ended(v, false)) {
            slot = &v;
            break;
        }
    }
    if (!slot) slot = &oneShots_.emplace_back();
    slot->active = true;
    slot->length = ClipLength(clip.get());
    slot->offset = 0.0;
    slot->startedAt = Now();
    Note(AudioEvent::PlayOneShot, clip.get(), volumeScale);
}

void AudioSource::Pause() {
    if (paused_) return;
    const double now = Now();
    auto hold = [&](Voice& v) {
        // A voice that has already run out gains offset too, which leaves it past its length and
        // so still ended.
        if (v.active) v.offset += now - v.startedAt;
    };
    hold(main_);
    for (Voice& v : oneShots_) hold(v);
    paused_ = true;
    Note(AudioEvent::Pause, clip_.get(), 1.f);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    const double now = Now();
    paused_ = false;
    main_.startedAt = now;
    for (Voice& v : oneShots_) v.startedAt = now;
    Note(AudioEvent::UnPause, clip_.get(), 1.f);
}

void AudioSource::StopVoices() {
    main_.active = false;
    for (Voice& v : oneShots_) v.active = false;
    paused_ = false;
}

void AudioSource::Stop() {
    StopVoices();
    Note(AudioEvent::Stop, clip_.get(), 1.f);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (!Ended(main_, loop)) return true;
    for (const Voice& v : oneShots_) {
        if (!Ended(v, false)) return true;
    }
    return false;
}

float AudioSource::time() const {
    if (!main_.active || Ended(main_, loop)) return 0.f;
    double p = Position(main_);
    // With length 2, a looping voice at 5.5 reports 1.5.
    if (loop && main_.length > 0.f) p = std::fmod(p, static_cast<double>(main_.length));
    return static_cast<float>(p);
}

void AudioSource::set_time(float seconds) {
    if (!std::isfinite(seconds)) return;
    const float length = main_.active ? main_.length : ClipLength(clip_.get());
    const double t = Mathf::Clamp(seconds, 0.f, length);
    if (!main_.active) return;  // a stopped source starts from 0 at its next Play
    main_.offset = t;
    main_.startedAt = Now();
}

void AudioSource::Awake() {
    // The registered field points straight at volume_ and bypasses set_volume, so the range is
    // enforced here: 1.7 becomes 1, -0.2 becomes 0 and a non-finite value becomes 1.
    if (!std::isfinite(volume_) || volume_ < 0.f || volume_ > 1.f) {
        const float v = std::isfinite(volume_) ? Mathf::Clamp01(volume_) : 1.f;
        LogWarningFormat(this, "{}: volume {} outside 0..1; using {}", Where(this), volume_, v);
        volume_ = v;
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Only a source that was playing or held logs a Stop; otherwise the flags of voices that ran
    // out are cleared silently.
    if (isPlaying() || paused_)
        Stop();
    else
        StopVoices();
}

VL_COMPONENT(AudioSource, fields.Add("clip", &AudioSource::clip_)
                              .Add("volume", &AudioSource::volume_)
                              .Add("mute", &AudioSource::mute)
                              .Add("loop", &AudioSource::loop)
                              .Add("playOnAwake", &AudioSource::playOnAwake));

}  // namespace vl

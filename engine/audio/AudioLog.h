#pragma once
// Headless audio: every accepted play, one-shot, pause and stop of any AudioSource is written here, so
// tests and the runner can see what the game would have sounded like.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

enum class AudioEvent : std::uint8_t { Play, PlayOneShot, Pause, UnPause, Stop };

const char* AudioEventName(AudioEvent e);  // "Play", "PlayOneShot", ...

struct AudioLogEntry {
    AudioEvent event;
    std::uint64_t sourceId;  // the AudioSource's instance id: tells two sources of one object apart
    std::string source;      // the source's object name
    std::string clip;        // the clip played (the one-shot's for PlayOneShot); "" when none
    float volume;            // source volume x one-shot scale, before mute
    bool mute;
    bool loop;
    double time;  // unscaled seconds
    int frame;
};

namespace AudioLog {
// Oldest first. Holds at least the latest 10000 entries; older ones are dropped in blocks.
const std::vector<AudioLogEntry>& Entries();
void Clear();  // Engine::Reset clears it too
// Entries of that event, and of that clip name when one is given.
int Count(AudioEvent event, std::string_view clip = {});
// The latest entry of that event (and clip), or null.
const AudioLogEntry* Last(AudioEvent event, std::string_view clip = {});

void Record(AudioLogEntry entry);  // for AudioSource
}  // namespace AudioLog

}  // namespace vl

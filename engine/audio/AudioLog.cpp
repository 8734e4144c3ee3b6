/*
 * Keeps audio events in one process-wide vector in the order they were recorded. Record appends,
 * Count and Last scan through the same filter, and Clear or an engine reset empties it.
 */
#include "engine/audio/AudioLog.h"

#include "engine/core/Engine.h"

namespace vl {

namespace {
constexpr std::size_t kKeep = 10000;

std::vector<AudioLogEntry>& Store() {
    static std::vector<AudioLogEntry> entries;
    return entries;
}

const bool kResetHook = [] {
    Engine::AddResetHook([] { Store().clear(); });
    return true;
}();

bool Matches(const AudioLogEntry& e, AudioEvent event, std::string_view clip) {
    // An empty clip name matches any clip, so entries recorded without one cannot be counted
    // separately.
    return e.event == event && (clip.empty() || e.clip == clip);
}
}  // namespace

const char* AudioEventName(AudioEvent e) {
    switch (e) {
        case AudioEvent::Play:
            return "Play";
        case AudioEvent::PlayOneShot:
            return "PlayOneShot";
        case AudioEvent::Pause:
            return "Pause";
        case AudioEvent::UnPause:
            return "UnPause";
        case AudioEvent::Stop:
            return "Stop";
    }
    return "?";
}

namespace AudioLog {

const std::vector<AudioLogEntry>& Entries() { return Store(); }

void Clear() { Store().clear(); }

int Count(AudioEvent event, std::string_view clip) {
    int n = 0;
    for (const auto& e : Store()) n += Matches(e, event, clip) ? 1 : 0;
    return n;
}

// Scans from the newest end. The pointer refers into the store, so use it before the next Record
// or Clear.
const AudioLogEntry* Last(AudioEvent event, std::string_view clip) {
    const auto& s = Store();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (Matches(*it, event, clip)) return &*it;
    }
    return nullptr;
}

// At 20000 entries the oldest 10000 go and this one becomes number 10001, so the costly front
// erase comes once per 10000 records.
void Record(AudioLogEntry entry) {
    auto& s = Store();
    // A long run keeps playing sounds: drop the oldest block instead of growing without bound.
    if (s.size() >= 2 * kKeep) s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() - kKeep));
    s.push_back(std::move(entry));
}

}  // namespace AudioLog
}  // namespace vl

#pragma once
// A sound asset as a record: headless there are no samples, only what playback needs to know.
#include <memory>
#include <string>

namespace vl {

struct AudioClip {
    std::string name;
    float length = 0.f;  // seconds; a clip of length 0 ends in the frame it starts
};

// Clips are shared records: every holder of one path holds the same clip.
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace vl

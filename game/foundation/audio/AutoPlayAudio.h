#pragma once
// AutoPlayAudio: picks the scene's music when the scene starts. A numbered track that already plays goes
// on without a restart across the scene change; a special track always starts from its beginning.
#include <cstdint>

#include "engine/core/Component.h"

class AutoPlayAudio final : public vl::Component {
public:
    bool isPlayingSpecialMusic = false;  // indexMusic names a special track
    std::int32_t indexMusic = 0;         // the track (or special track) number

    void Start() override;
};

/*
 * Hands the scene's chosen track to the shared audio service when the scene starts. One flag
 * decides whether the number refers to the special list or the numbered one; the service itself
 * checks the range, logs a bad number and leaves the music unchanged.
 */
#include "game/foundation/audio/AutoPlayAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/audio/IAudioService.h"

VL_COMPONENT(AutoPlayAudio, fields.Add("isPlayingSpecialMusic", &AutoPlayAudio::isPlayingSpecialMusic)
                                .Add("indexMusic", &AutoPlayAudio::indexMusic));

void AutoPlayAudio::Start() {
    auto* audio = MainGame::Services::Interfaces::IAudioService::instance.get();
    if (!audio) {
        // A scene started on its own, without the boot scene's services.
        vl::LogWarningFormat(this,
                             "AutoPlayAudio on '{}': no audio service; the scene's music is not started",
                             gameObject()->name());
        return;
    }
    if (isPlayingSpecialMusic)
        audio->PlaySpecialMusic(indexMusic);
    else
        audio->PlayMusic(indexMusic);
}

#pragma once
// An empty sound manager, found or created on first use; the game's sound goes through the audio service.
#include "game/foundation/framework/SingletonGame.h"

class SoundManager final : public SingletonGame<SoundManager> {};

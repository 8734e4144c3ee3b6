#pragma once
// Animation state and tag names of the game's first characters; kept for data that names them.

namespace MainGame {

struct Constant {
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_DIE = "die";
    static constexpr const char* ANIM_DANCE = "dance";
    static constexpr const char* ANIM_ATTACK = "attack";
    static constexpr const char* ANIM_WIN = "win";
    static constexpr const char* TAG_CHARACTER = "Character";
    static constexpr const char* TAG_BLOCK = "Block";
};

}  // namespace MainGame

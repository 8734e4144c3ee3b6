#pragma once
// CharacterActions: what a character is asked to do this frame. The controller (or a bot) writes it, every
// ability and combat of the character reads the same record; nothing here reads an input device.
// Which flags are one-frame requests and which are held is up to the writer that clears them.
#include "engine/math/Vector2.h"

namespace Tarvick {

class CharacterActions {
public:
    vl::Vector2 move;          // stick direction: x right, y forward, each in [-1, 1]
    bool jump = false;         // request
    bool walk = false;         // held
    bool roll = false;         // request
    bool crouch = false;       // held
    bool drop = false;         // request: let go of a ledge or ladder
    bool crawl = false;        // request
    bool interact = false;     // request: push or use
    bool slide = false;        // in force while a trap or slide zone says so
    bool dance = false;        // request (bots)
    bool spawn = true;         // a new character plays its spawn animation once
    bool zoom = false;         // held: aim / strafe
    bool fire = false;         // combat; never set
    bool reload = false;       // combat; never set
    bool toggle = false;       // never set
    float switchWeapon = 0.f;  // combat; never set
};

}  // namespace Tarvick

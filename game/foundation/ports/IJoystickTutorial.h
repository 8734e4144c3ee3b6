#pragma once
// IJoystickTutorial: the in-game hint that shows the player where to put a thumb to steer. The touch
// controls of the character package show and hide it; the interface library's hint widget implements it.
// Unlinked (a null handle), nothing is shown.
namespace MainGame::UI {

class IJoystickTutorial {
public:
    virtual ~IJoystickTutorial() = default;

    virtual void ShowTutorial() = 0;
    virtual void HideTutorial() = 0;
};

}  // namespace MainGame::UI

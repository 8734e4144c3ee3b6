#pragma once
// IPingPongMoveUI: the look-zone hint, a small widget that slides to and fro to show that dragging there
// turns the camera. The look zone of the character package shows it after a while untouched and hides it
// at a touch; the interface library's widget implements it.
namespace MainGame::UI {

class IPingPongMoveUI {
public:
    virtual ~IPingPongMoveUI() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool shown() const = 0;
};

}  // namespace MainGame::UI

#pragma once
// INoteBadge: a lobby panel that keeps a badge on its lobby button up to date (the spin wheel's "you have
// a spin", the daily reward's "a reward is due"). The lobby calls it every frame.
namespace MainGame::UI {

class INoteBadge {
public:
    virtual ~INoteBadge() = default;
    virtual void UpdateNote() = 0;
};

}  // namespace MainGame::UI

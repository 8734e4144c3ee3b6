#pragma once
// IUIEffect: a panel's show and hide effect. The course holds one to announce a newly unlocked map; the
// interface library's UIEffect implements it. A show or hide cancels the other's running effect, whose
// completion then never runs.
#include <functional>

namespace MainGame::UI {

class IUIEffect {
public:
    virtual ~IUIEffect() = default;

    // `completion` runs once, when the effect has played to its end.
    virtual void Show(std::function<void()> completion = {}) = 0;
    virtual void Hide(std::function<void()> completion = {}) = 0;
};

}  // namespace MainGame::UI

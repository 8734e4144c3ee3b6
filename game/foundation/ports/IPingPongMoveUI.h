#pragma once
// IPingPongMoveUI: the look-zone hint, a small widget that slides to and fro to show that dragging there
// turns the camera. The look zone of the character package shows it after a while untouched and hides it
// at a touch; the interface library's widget implements it.
//
// `Instance` is the scene's hint, published by the widget when it wakes and empty once it is gone;
// callers test it.
#include "engine/core/Object.h"

namespace MainGame::UI {

class IPingPongMoveUI {
public:
    inline static vl::Ref<IPingPongMoveUI> Instance;

    virtual ~IPingPongMoveUI() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool shown() const = 0;
};

}  // namespace MainGame::UI

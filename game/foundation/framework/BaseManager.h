#pragma once
// BaseManager<T>: a per-scene manager. Each scene brings its own instance, recorded when it wakes; it runs
// Initial with the recorded instance and goes away with its scene.
//
//     class TimerManager final : public BaseManager<TimerManager>, public ITimerManager {
//     public:
//         void Initial(TimerManager* instanceObject) override;   // sets TimerManager::Instance
//     };
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace MainGame::Controllers {

template <class T>
class BaseManager : public vl::Component {
public:
    // The manager of the current scene; empty once its scene was unloaded, until the next one wakes.
    inline static vl::Ref<T> InstanceObject;

    // The per-scene rule. A second manager of T while the first is live removes its object at the end
    // of the frame, yet still runs Initial once, given the first manager.
    void Awake() final {
        if (!InstanceObject) {
            InstanceObject = static_cast<T*>(this);
        } else if (InstanceObject.get() != static_cast<T*>(this)) {
            vl::Objects::Destroy(gameObject());
        }
        Initial(InstanceObject.get());
    }

    // The manager's start-up step for its scene, given the recorded instance.
    virtual void Initial(T* /*instanceObject*/) {}
};

}  // namespace MainGame::Controllers

#pragma once
// Singleton<T>: a persistent service. The first instance of each service type wins, survives every scene
// load and runs Initial() once; any later instance destroys its object without starting.
//
//     class AudioService final : public Singleton<AudioService>, public IAudioService {
//     public:
//         void Initial() override;   // publishes AudioService::instance, applies the saved volumes
//     };
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace MainGame::Services::Utils {

template <class T>
class Singleton : public vl::Component {
public:
    // The surviving instance of T; empty before the first one woke and once it was destroyed.
    inline static vl::Ref<T> InstancePrivate;

    // The first-instance rule. A service that overrides Awake calls this first and returns when its
    // object is being destroyed (IsDuplicate()).
    void Awake() override {
        if (InstancePrivate) {
            duplicate_ = true;
            vl::Objects::Destroy(gameObject());
            return;
        }
        InstancePrivate = static_cast<T*>(this);
        vl::Objects::DontDestroyOnLoad(gameObject());
        Initial();
    }

    // The service's start-up step, run once on the first instance.
    virtual void Initial() {}

    // True on an instance that lost to an earlier one and is going away.
    bool IsDuplicate() const { return duplicate_; }

private:
    bool duplicate_ = false;
};

}  // namespace MainGame::Services::Utils

#pragma once
// ITransitionManager: scene changes behind a full-screen loading picture (fade in, load with held
// activation, a minimum loading time, fade out). Both calls start the transition and return at once.
//
// `instance` lives on the interface so callers need this header alone; the persistent TransitionManager
// publishes itself there and inherits the slot, so `TransitionManager::instance` is this same slot.
// Empty until the transition manager has started; callers log and go on.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

class ITransitionManager {
public:
    inline static vl::Ref<ITransitionManager> instance;

    virtual ~ITransitionManager() = default;

    // The scene of that name (the active scene's name for a reload).
    virtual void TransitionToScene(const std::string& sceneName) = 0;
    // The scene at that build index.
    virtual void TransitionToScene(std::int32_t index) = 0;
};

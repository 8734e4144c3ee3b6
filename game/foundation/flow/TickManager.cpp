#include "game/foundation/flow/TickManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/tools/Elapsed.h"

VL_COMPONENT(TickManager, fields.Add("timeInterval", &TickManager::timeInterval));

void TickManager::Awake() {
    if (Instance && Instance.get() != this) {
        vl::Objects::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void TickManager::Update() {
    // A duplicate lives on until the end of its first frame; only the recorded manager ticks.
    if (Instance.get() != this) return;
    const float dt = vl::Time::deltaTime();
    OnTickUpdate.Invoke(dt);
    timer_ += dt;
    if (MainGame::HasElapsed(timer_, timeInterval)) {
        timer_ = 0.f;
        OnTick.Invoke();
    }
}

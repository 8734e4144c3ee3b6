#pragma once
// TickManager: one per scene. It raises OnTickUpdate every frame with the frame time and OnTick once per
// `timeInterval`, so moving props, distance culling and the previous-map button need no frame hook of
// their own. The events are static: a subscriber keeps its subscription across scene loads until its
// connection goes (tie it to the subscriber with Subscribe(owner, ...) or keep the Connection).
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TickManager final : public vl::Component {
public:
    // The first live tick manager; a second one while it lives removes its own object.
    inline static vl::Ref<TickManager> Instance;
    inline static vl::Event<float> OnTickUpdate;  // every frame; the frame time in seconds (scaled)
    inline static vl::Event<> OnTick;             // on the first frame at or after each interval

    float timeInterval = 1.f;  // seconds; the remainder past it is dropped at each tick

    void Awake() override;
    void Update() override;

    float timer() const { return timer_; }  // seconds since the last interval tick

private:
    float timer_ = 0.f;
};
